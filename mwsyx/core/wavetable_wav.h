// A wavetable as a WAV file for software wavetable synthesizers: the frames
// one after the other, 32-bit float mono, with a `clm ` chunk that tells
// them the frame size ("<!>2048 ...").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/played_cycle.h"
#include "audio/wavetable_frames.h"
#include "base/result.h"

namespace mwsyx {

using audio::kDefaultFrame;
using audio::kMaxFrame;
using audio::kMinFrame;
inline constexpr int kExportRate = 44100;

// The text of the `clm ` chunk for `frame` samples per frame.
std::string ClmText(std::size_t frame);

enum class Normalize {
  None,       // the levels as they are, full scale 1.0 at the stored range
  TablePeak,  // every frame scaled by one factor, so that the highest peak is 1.0
};

// Every cycle resampled band-limited to `frame` samples, then the file's
// bytes, ready to be written. The same cycles always give the same bytes:
// no time stamp (no PEAK chunk), and an 18-byte `fmt ` chunk as readers
// expect for floating-point samples.
base::Result<std::vector<std::uint8_t>> WavetableWav(
    std::span<const std::array<float, audio::kPlayedSamples>> cycles, std::size_t frame,
    Normalize normalize = Normalize::None);

}  // namespace mwsyx
