/*
 * Pins down how big-endian sample bytes turn into signed 16-bit values and how the channels of a
 * frame become one value. One table pairs an encoding and the bytes of a single sample with the
 * expected result, a second covers the rounded mean, and the frame tests decode small buffers.
 * Means and floating-point samples round to nearest with halves to even, while wider integers just
 * lose their low bytes.
 */
#include "snd/sample_decode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace snd {
namespace {

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores; bytes must hold exactly one sample.
struct DecodeCase {
  const char* name;
  std::uint32_t encoding;
  std::vector<unsigned char> bytes;
  std::int16_t want;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

// Shifts the bit pattern out from the top, which gives big-endian order on any host: 0.5f is
// 0x3F000000 and yields 3F 00 00 00.
std::vector<unsigned char> FloatBytes(float f) {
  const auto v = std::bit_cast<std::uint32_t>(f);
  return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
          static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

std::vector<unsigned char> DoubleBytes(double d) {
  const auto v = std::bit_cast<std::uint64_t>(d);
  std::vector<unsigned char> b;
  for (int shift = 56; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
  return b;
}

// One 16-bit step as a fraction of full scale. It is a power of two, so 0.5, 1.5 and 2.5 steps are
// exact in a float and the tie cases really are ties.
constexpr double kLsb = 1.0 / 32768.0;

// Worked values: mu-law 0xEF complements to 0x10, exponent 1 and mantissa 0, so (132 << 1) - 132 =
// 132. Linear 8-bit is scaled by 256, so 0x7F gives 32512. Float 1.0 scales to 32768, one too
// many, and clamps to 32767.
const DecodeCase kDecodeCases[] = {
    // G.711 mu-law: complemented sign, exponent and mantissa.
    {"mulaw_positive_zero", kMuLaw8, {0xFF}, 0},
    {"mulaw_negative_zero", kMuLaw8, {0x7F}, 0},
    {"mulaw_positive_full", kMuLaw8, {0x80}, 32124},
    {"mulaw_negative_full", kMuLaw8, {0x00}, -32124},
    {"mulaw_first_segment_top", kMuLaw8, {0xF0}, 120},
    {"mulaw_second_segment_bottom", kMuLaw8, {0xEF}, 132},
    {"mulaw_second_segment_negative", kMuLaw8, {0x6F}, -132},
    {"linear8_most_negative", kLinear8, {0x80}, -32768},
    {"linear8_most_positive", kLinear8, {0x7F}, 32512},
    {"linear8_one", kLinear8, {0x01}, 256},
    {"linear8_minus_one", kLinear8, {0xFF}, -256},
    {"linear16", kLinear16, {0x12, 0x34}, 0x1234},
    {"linear16_negative", kLinear16, {0xFF, 0xFE}, -2},
    {"linear24_keeps_top_bits", kLinear24, {0x12, 0x34, 0xFF}, 0x1234},
    {"linear24_minus_one", kLinear24, {0xFF, 0xFF, 0xFF}, -1},
    {"linear24_most_negative", kLinear24, {0x80, 0x00, 0x00}, -32768},
    {"linear32_keeps_top_bits", kLinear32, {0x7F, 0xFF, 0xFF, 0xFF}, 32767},
    {"linear32_negative", kLinear32, {0xC0, 0x00, 0x12, 0x34}, -16384},
    {"float_half", kFloat32, FloatBytes(0.5f), 16384},
    {"float_full_scale_clamps", kFloat32, FloatBytes(1.0f), 32767},
    {"float_minus_full_scale", kFloat32, FloatBytes(-1.0f), -32768},
    {"float_over_range_clamps", kFloat32, FloatBytes(-3.0f), -32768},
    {"float_half_lsb_rounds_to_even_zero", kFloat32, FloatBytes(0.5f * kLsb), 0},
    {"float_one_and_a_half_lsb_rounds_to_two", kFloat32, FloatBytes(1.5f * kLsb), 2},
    {"float_two_and_a_half_lsb_rounds_to_two", kFloat32, FloatBytes(2.5f * kLsb), 2},
    {"float_nan_is_silence", kFloat32, FloatBytes(std::numeric_limits<float>::quiet_NaN()), 0},
    {"float_infinity_clamps", kFloat32, FloatBytes(std::numeric_limits<float>::infinity()), 32767},
    {"double_quarter", kFloat64, DoubleBytes(-0.25), -8192},
    {"double_rounds_to_nearest", kFloat64, DoubleBytes(100.4 * kLsb), 100},
    {"double_over_range_clamps", kFloat64, DoubleBytes(7.0), 32767},
    {"double_nan_is_silence", kFloat64, DoubleBytes(std::nan("")), 0},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheSixteenBitSample) {
  const DecodeCase& c = GetParam();
  // Fatal, because decoding with a width larger than the vector would read past its end.
  ASSERT_EQ(static_cast<std::size_t>(BytesPerSample(c.encoding)), c.bytes.size());
  EXPECT_EQ(DecodeSample(c.encoding, c.bytes.data()), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Decode, MuLawIsSymmetricAndRisesWithTheCode) {
  // Bit 7 set marks the non-negative half, where the complemented bits make the value fall as the
  // code climbs. The loop stops at 0xFE so that code + 1 stays within a byte.
  for (int code = 0x80; code < 0xFF; ++code) {
    EXPECT_GT(MuLawToLinear(static_cast<std::uint8_t>(code)),
              MuLawToLinear(static_cast<std::uint8_t>(code + 1)))
        << code;
    // Clearing bit 7 only flips the sign: 0x80 gives 32124 and 0x00 gives -32124.
    EXPECT_EQ(MuLawToLinear(static_cast<std::uint8_t>(code)),
              -MuLawToLinear(static_cast<std::uint8_t>(code - 0x80)))
        << code;
  }
}

TEST(Decode, OtherEncodingsAreNotDecoded) {
  // A width of 0 reports an encoding that has no decoder.
  for (std::uint32_t code : {0u, 8u, 23u, 27u, 0xFFFFFFFFu}) EXPECT_EQ(BytesPerSample(code), 0);
}

struct MeanCase {
  std::int64_t sum;
  std::int64_t count;
  std::int16_t want;
};

void PrintTo(const MeanCase& c, std::ostream* os) {
  *os << c.sum << " / " << c.count;
}

class Mean : public ::testing::TestWithParam<MeanCase> {};

TEST_P(Mean, RoundsToNearestWithHalvesToEven) {
  EXPECT_EQ(RoundedMean(GetParam().sum, GetParam().count), GetParam().want)
      << GetParam().sum << " / " << GetParam().count;
}

// Ties go to the even neighbour on both sides of zero: 3 / 2 and 5 / 2 both give 2, and -65535 / 2
// = -32767.5 gives -32768, still in range.
INSTANTIATE_TEST_SUITE_P(Cases, Mean,
                         ::testing::Values(MeanCase{3, 2, 2}, MeanCase{5, 2, 2},
                                           MeanCase{-3, 2, -2}, MeanCase{-5, 2, -2},
                                           MeanCase{4, 3, 1}, MeanCase{5, 3, 2}, MeanCase{-1, 3, 0},
                                           MeanCase{-2, 3, -1}, MeanCase{7, 4, 2},
                                           MeanCase{10, 4, 2}, MeanCase{-65536, 2, -32768},
                                           MeanCase{65534, 2, 32767}, MeanCase{-65535, 2, -32768},
                                           MeanCase{0, 5, 0}));

TEST(Frames, SeveralChannelsBecomeOneSamplePerFrame) {
  // Two stereo frames of 16-bit samples, then three frames of 8-bit triples.
  const unsigned char stereo[] = {0x00, 100, 0x00, 201, 0xFF, 0x9C, 0xFF, 0x37};
  std::int16_t out[2] = {};
  // The second frame holds -100 and -201 (0xFF9C and 0xFF37), so the two sums are 301 and -301.
  DecodeFrames(kLinear16, 2, stereo, 2, out);
  EXPECT_EQ(out[0], 150);   // 150.5 to even
  EXPECT_EQ(out[1], -150);  // -150.5 to even

  const unsigned char triples[] = {0x01, 0x02, 0x03, 0x80, 0x80, 0x7F, 0x00, 0x00, 0x01};
  std::int16_t mono[3] = {};
  DecodeFrames(kLinear8, 3, triples, 3, mono);
  EXPECT_EQ(mono[0], 512);
  EXPECT_EQ(mono[1], -11008);  // (-32768 - 32768 + 32512) / 3 = -11008
  EXPECT_EQ(mono[2], 85);      // 256 / 3 = 85.3
}

TEST(Frames, OneChannelIsTakenAsItIs) {
  const unsigned char bytes[] = {0x80, 0x00, 0x7F, 0xFF, 0x00, 0x01};
  std::int16_t out[3] = {};
  DecodeFrames(kLinear16, 1, bytes, 3, out);
  EXPECT_EQ(out[0], -32768);
  EXPECT_EQ(out[1], 32767);
  EXPECT_EQ(out[2], 1);
}

}  // namespace
}  // namespace snd
