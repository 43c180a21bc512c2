/*
 * Checks how a wave is read from a file, inverted and turned into plot lines. The reading tests
 * write real files into a temporary folder, either with a known ramp at the sample offsets or
 * broken in some way, and compare the samples or the error that comes back. The inversion and
 * plotting tests work on arrays in memory. Plot sizes are mostly chosen so that the expected
 * coordinates are whole numbers.
 */
#include "wavloader/core/wav_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "support/temp_folder.h"
#include "wavloader/core/wave_plot.h"

namespace wavloader {
namespace {

using testsupport::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// A file whose bytes 45..108 run 0..63, with `marker` at offset 44.
Bytes RampFile(std::size_t length, std::uint8_t marker) {
  // The header area is filler, so a successful read shows that no RIFF header is demanded. Both
  // bounds checks let a short length cut the ramp off: at 108 bytes the last sample, 63, is
  // missing.
  Bytes b(length, 0xAA);
  if (length > 44) b[44] = marker;
  for (std::size_t k = 0; k < 64 && 45 + k < length; ++k) b[45 + k] = static_cast<std::uint8_t>(k);
  return b;
}

TEST(WaveFile, SamplesAreTheBytesAt45To108) {
  TempFolder tmp;
  // 109 is the shortest length that holds the whole wave, 45 + 64.
  tmp.Write("ramp.wav", RampFile(109, 0x11));
  tmp.Write("other44.wav", RampFile(500, 0xEE));
  const auto a = ReadWaveFile(tmp / "ramp.wav");
  const auto b = ReadWaveFile(tmp / "other44.wav");
  ASSERT_TRUE(a) << a.error().text;
  ASSERT_TRUE(b) << b.error().text;
  EXPECT_EQ((*a)[0], 0);
  EXPECT_EQ((*a)[63], 63);
  for (int k = 0; k < 64; ++k) EXPECT_EQ((*a)[k], k);
  EXPECT_EQ(*a, *b) << "byte 44 and bytes after 108 have no effect";
}

// Read as signed bytes these would be -1 and -128.
TEST(WaveFile, BytesAreUnsigned) {
  Bytes b(109, 0);
  b[45] = 0xFF;
  b[108] = 0x80;
  const WaveArray wave = WaveFromBytes(b);
  EXPECT_EQ(wave[0], 255);
  EXPECT_EQ(wave[63], 128);
}

// `make` puts something unusable at x.wav, or leaves it missing. `reason` may stand anywhere in
// the message after the path.
struct BadFileCase {
  const char* name;
  std::function<void(const TempFolder&)> make;
  const char* reason;
  base::Code code;
};

class BadWaveFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadWaveFile, IsAnErrorNamingTheFile) {
  TempFolder tmp;
  GetParam().make(tmp);
  const auto read = ReadWaveFile(tmp / "x.wav");
  ASSERT_FALSE(read);
  const std::string& text = read.error().text;
  // rfind with position 0 can match at the start alone, so this tests that the text begins with
  // the path.
  EXPECT_EQ(text.rfind((tmp / "x.wav").string() + ": ", 0), 0u) << text;
  EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
  EXPECT_EQ(read.error().code, GetParam().code);
}

// 108 bytes is one short of the minimum. Opening a FIFO that has no writer normally blocks, so the
// file type has to be checked without such an open, or this case would hang.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWaveFile,
    ::testing::Values(
        BadFileCase{"Missing", [](const TempFolder&) {}, "cannot be opened: No such file",
                    base::Code::kSystem},
        BadFileCase{"Short",
                    [](const TempFolder& folder) { folder.Write("x.wav", RampFile(108, 0)); },
                    "holds only 108 bytes; a wave needs 109", base::Code::kBadInput},
        BadFileCase{"Empty", [](const TempFolder& folder) { folder.Write("x.wav", {}); },
                    "holds only 0 bytes", base::Code::kBadInput},
        BadFileCase{
            "Folder",
            [](const TempFolder& folder) { std::filesystem::create_directory(folder / "x.wav"); },
            "not a regular file", base::Code::kBadInput},
        BadFileCase{"Fifo",
                    [](const TempFolder& folder) { ::mkfifo((folder / "x.wav").c_str(), 0644); },
                    "not a regular file", base::Code::kBadInput}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// 255 - (255 - v) is v, so a second inversion restores the wave. Sample 1 holds 4 and becomes 251.
TEST(Invert, TwiceGivesTheWaveBackAndZeroBecomesFull) {
  WaveArray wave{};
  const WaveArray full = Inverted(wave);
  EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](int v) { return v == 255; }));
  for (int k = 0; k < 64; ++k) wave[k] = static_cast<std::int16_t>(k * 4);
  EXPECT_EQ(Inverted(wave)[1], 251);
  EXPECT_EQ(Inverted(Inverted(wave)), wave);
}

// 64 samples give 63 trace lines, 630 / 63 = 10 apart, and the centre line makes 64. At height 259
// a sample v lies at y = 255 - v, so 128 lands on 127.
TEST(WavePlot, TraceSpansTheWidthThenTheCentreLineOnTop) {
  WaveArray wave{};
  wave[0] = 255;
  wave[1] = 0;
  wave[63] = 128;
  const auto lines = WavePlot(wave, 630, 259);
  ASSERT_EQ(lines.size(), 64u);
  const winparts::Line& first = lines[0];
  EXPECT_EQ(first.colour, winparts::kTraceColour);
  EXPECT_DOUBLE_EQ(first.x1, 0);
  EXPECT_DOUBLE_EQ(first.y1, 0);  // 255 on the top edge
  EXPECT_DOUBLE_EQ(first.x2, 10);
  EXPECT_DOUBLE_EQ(first.y2, 255);  // 0 at 255/259 of the height
  EXPECT_DOUBLE_EQ(lines[62].x2, 630);
  EXPECT_DOUBLE_EQ(lines[62].y2, 127);
  const winparts::Line& centre = lines[63];
  EXPECT_EQ(centre.colour, winparts::kCentreLineColour);
  EXPECT_DOUBLE_EQ(centre.x1, 0);
  EXPECT_DOUBLE_EQ(centre.y1, 129.5);
  EXPECT_DOUBLE_EQ(centre.x2, 630);
  EXPECT_DOUBLE_EQ(centre.y2, 129.5);
}

// This plot scales by 255 where WavePlot uses 259, so 0 reaches the bottom edge. With the centre
// line first, the trace takes indexes 1 to 63, in steps of 126 / 63 = 2.
TEST(WavePlot, EditorPlotDrawsTheCentreFirstAndZeroOnTheBottom) {
  WaveArray wave{};
  wave[0] = 0;
  wave[1] = 255;
  const auto lines = EditorPlot(wave, 126, 100);
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[0].colour, winparts::kCentreLineColour);
  EXPECT_DOUBLE_EQ(lines[0].y1, 50);
  const winparts::Line& first = lines[1];
  EXPECT_EQ(first.colour, winparts::kTraceColour);
  EXPECT_DOUBLE_EQ(first.y1, 100);
  EXPECT_DOUBLE_EQ(first.x2, 2);
  EXPECT_DOUBLE_EQ(first.y2, 0);
  EXPECT_DOUBLE_EQ(lines[63].x2, 126);
}

TEST(WavePlot, CoordinatesAreNotRounded) {
  WaveArray wave{};
  wave.fill(100);
  const auto lines = WavePlot(wave, 100, 100);
  EXPECT_DOUBLE_EQ(lines[0].x2, 100.0 / 63);
  EXPECT_DOUBLE_EQ(lines[0].y1, 155.0 / 259 * 100);
}

}  // namespace
}  // namespace wavloader
