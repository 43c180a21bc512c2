/*
 * Turns big-endian sample bytes into 16-bit values and averages interleaved channels into one.
 * DecodeFrames takes its stride from BytesPerSample, sends each sample through DecodeSample and
 * the sum of a frame with several channels through RoundedMean. Callers must rule out unknown
 * encodings first, as their stride is 0.
 */
#include "sample_decode.h"

#include <bit>
#include <cmath>

#include "base/big_endian.h"

namespace snd {

using base::Big32;

int BytesPerSample(std::uint32_t encoding) {
  switch (encoding) {
    case kMuLaw8:
    case kLinear8:
      return 1;
    case kLinear16:
      return 2;
    case kLinear24:
      return 3;
    case kLinear32:
    case kFloat32:
      return 4;
    case kFloat64:
      return 8;
    default:
      return 0;
  }
}

// Mu-law bytes are stored inverted. 0xFF becomes 0 and decodes to 0; 0x00 becomes 0xFF, whose
// magnitude 252 << 7 = 32256 less the bias 0x84 gives -32124.
std::int16_t MuLawToLinear(std::uint8_t code) {
  const unsigned u = static_cast<std::uint8_t>(~code);
  const int exponent = static_cast<int>((u >> 4) & 0x07);
  const int magnitude = ((static_cast<int>(u & 0x0F) << 3) + 0x84) << exponent;
  return static_cast<std::int16_t>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

std::int16_t UnitToSample(double x) {
  if (std::isnan(x)) return 0;
  const double v = std::nearbyint(x * 32768.0);
  // Clamping comes before the cast, since converting an out-of-range double to an integer is
  // undefined.
  if (v <= -32768.0) return -32768;
  if (v >= 32767.0) return 32767;
  return static_cast<std::int16_t>(v);
}

std::int16_t DecodeSample(std::uint32_t encoding, const unsigned char* p) {
  switch (encoding) {
    case kMuLaw8:
      return MuLawToLinear(p[0]);
    case kLinear8:
      return static_cast<std::int16_t>(static_cast<std::int8_t>(p[0]) * 256);
    case kFloat32:
      return UnitToSample(std::bit_cast<float>(Big32(p)));
    case kFloat64:
      return UnitToSample(
          std::bit_cast<double>((std::uint64_t{Big32(p)} << 32) | std::uint64_t{Big32(p + 4)}));
    default:  // linear 16, 24 and 32 bits
      return static_cast<std::int16_t>(base::Big16(p));
  }
}

std::int16_t RoundedMean(std::int64_t sum, std::int64_t count) {
  std::int64_t q = sum / count;
  std::int64_t r = sum % count;
  // Division truncates toward zero, so -3 / 2 gives q -1, r -1; this makes it q -2, r 1, a tie
  // that stays at the even -2.
  if (r < 0) {  // floor division
    q -= 1;
    r += count;
  }
  if (2 * r > count || (2 * r == count && (q & 1) != 0)) q += 1;
  return static_cast<std::int16_t>(q);
}

void DecodeFrames(std::uint32_t encoding, std::uint32_t channels, const unsigned char* in,
                  std::size_t frames, std::int16_t* out) {
  const auto bytes = static_cast<std::size_t>(BytesPerSample(encoding));
  for (std::size_t f = 0; f < frames; ++f) {
    std::int64_t sum = 0;
    for (std::uint32_t c = 0; c < channels; ++c) {
      sum += DecodeSample(encoding, in);
      in += bytes;
    }
    out[f] = channels == 1 ? static_cast<std::int16_t>(sum) : RoundedMean(sum, channels);
  }
}

}  // namespace snd
