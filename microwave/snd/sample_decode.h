// Turning the sample encodings of a .snd file into 16-bit linear samples,
// and mixing frames of several channels down to one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace snd {

// The encoding codes of the format's `dataformat` field that we decode.
enum Encoding : std::uint32_t {
  kMuLaw8 = 1,
  kLinear8 = 2,
  kLinear16 = 3,
  kLinear24 = 4,
  kLinear32 = 5,
  kFloat32 = 6,
  kFloat64 = 7,
};

// Bytes of one sample of `encoding`; 0 for an encoding we do not decode.
int BytesPerSample(std::uint32_t encoding);

// G.711 mu-law to linear (-32124..32124).
std::int16_t MuLawToLinear(std::uint8_t code);

// A full-scale-1.0 value to a sample: x * 32768, rounded to nearest with
// halves to even, clamped to -32768..32767; NaN gives 0.
std::int16_t UnitToSample(double x);

// One big-endian sample of a supported `encoding` at `p`, as 16 bits:
// wider integers keep their top 16 bits, 8-bit values move to the top byte.
std::int16_t DecodeSample(std::uint32_t encoding, const unsigned char* p);

// sum / count rounded to nearest, halves to even. count > 0.
std::int16_t RoundedMean(std::int64_t sum, std::int64_t count);

// Decodes `frames` frames of `channels` interleaved samples each into one
// mono sample per frame (the mean of its channels).
void DecodeFrames(std::uint32_t encoding, std::uint32_t channels, const unsigned char* in,
                  std::size_t frames, std::int16_t* out);

}  // namespace snd
