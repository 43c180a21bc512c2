#include "cycle_resample.h"

#include <samplerate.h>

#include <algorithm>
#include <string>

namespace audio {
namespace {

// Input samples on each side of the period; the best sinc filter reaches
// a few hundred input samples, more when it reduces the rate.
constexpr std::size_t kMinimumPadding = 2048;
constexpr std::size_t kMaxRatio = 256;

}  // namespace

base::Result<std::vector<float>> ResampleCycle(std::span<const float> cycle, std::size_t size) {
  if (cycle.empty() || size == 0) {
    return base::Error{base::Code::kBadInput, "a cycle of " + std::to_string(cycle.size()) +
                                                  " samples cannot become " + std::to_string(size) +
                                                  " samples"};
  }
  if (cycle.size() == size) return std::vector<float>(cycle.begin(), cycle.end());

  // The library changes the rate by at most kMaxRatio at once; larger
  // changes go through an intermediate length.
  const std::size_t length = cycle.size();
  if (size > length * kMaxRatio || size * kMaxRatio < length) {
    const std::size_t step =
        size > length ? length * kMaxRatio : (length + kMaxRatio - 1) / kMaxRatio;
    base::Result<std::vector<float>> between = ResampleCycle(cycle, step);
    if (!between) return between;
    return ResampleCycle(*between, size);
  }
  const double ratio = static_cast<double>(size) / static_cast<double>(length);
  // Enough whole periods on each side for the filter, scaled by how much
  // the rate drops.
  const std::size_t reach =
      static_cast<std::size_t>(static_cast<double>(kMinimumPadding) * std::max(1.0, 1.0 / ratio));
  const std::size_t pad_periods = std::max<std::size_t>(2, (reach + length - 1) / length);
  const std::size_t periods = 2 * pad_periods + 1;

  std::vector<float> in;
  in.reserve(periods * length);
  for (std::size_t p = 0; p < periods; ++p) in.insert(in.end(), cycle.begin(), cycle.end());
  std::vector<float> out(periods * size + 64);

  SRC_DATA data{};
  data.data_in = in.data();
  data.input_frames = static_cast<long>(in.size());
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size());
  data.src_ratio = ratio;
  if (const int err = src_simple(&data, SRC_SINC_BEST_QUALITY, 1); err != 0) {
    return base::Error{base::Code::kBadInput,
                       std::string("resampling failed: ") + src_strerror(err)};
  }
  const std::size_t first = pad_periods * size;
  if (static_cast<std::size_t>(data.output_frames_gen) < first + size) {
    return base::Error{base::Code::kBadInput, "resampling gave too few samples"};
  }
  return std::vector<float>(out.begin() + static_cast<std::ptrdiff_t>(first),
                            out.begin() + static_cast<std::ptrdiff_t>(first + size));
}

}  // namespace audio
