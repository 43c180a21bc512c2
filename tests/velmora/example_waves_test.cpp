// The example waves: valid 8-bit mono PCM .wav files of four whole cycles,
// whose cycle the loader reads whole, from its first sample to its last.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "velmora_fixture.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(MWT_SOURCE_DIR) / "examples" / "waves";

// Rounds in the current floating-point mode, which by default sends 15.5 up to 16 and 30.5 down to
// 30; both values occur in the triangle, at samples 1 and 3.
int Nearest(double v) {
  return static_cast<int>(std::nearbyint(v));  // an exact half to the even neighbour
}

struct ExampleCase {
  const char* file;
  int (*sample)(int k);  // the intended cycle, sample k of 64
};

// GoogleTest finds this overload by argument lookup and prints the file name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const ExampleCase& c, std::ostream* os) {
  *os << c.file;
}

// Reads a little-endian value; the caller must make sure that at + 3 is inside b. The top byte is
// widened to unsigned first, because a promoted int could not hold a byte of 0x80 or more shifted
// by 24.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Le16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

class ExampleWave : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleWave, IsAValidWaveFileOfFourWholeCycles) {
  std::ifstream in(kExamples / GetParam().file, std::ios::binary);
  const Bytes b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened leaves b empty and ends the test here, so the fixed offsets below
  // stay in range. The expected size is 300 bytes: a 44-byte header and 256 samples.
  ASSERT_EQ(b.size(), 44u + 4 * 64);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le32(b, 16), 16u);
  EXPECT_EQ(Le16(b, 20), 1) << "PCM";
  EXPECT_EQ(Le16(b, 22), 1) << "mono";
  EXPECT_EQ(Le32(b, 28), Le32(b, 24)) << "one byte per frame";
  EXPECT_EQ(Le16(b, 32), 1);
  EXPECT_EQ(Le16(b, 34), 8);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(Le32(b, 40), b.size() - 44);
  // Comparing each sample with the one 64 earlier chains cycles two to four back to the first.
  for (std::size_t i = 44 + 64; i < b.size(); ++i) ASSERT_EQ(b[i], b[i - 64]) << "offset " << i;
}

TEST_P(ExampleWave, LoadsAsOneWholeCycle) {
  Velmora v;
  wavloader::WaveSide& side = v.w().side(Side::Start);
  side.ShowFolder(QString::fromStdString(kExamples.string()));
  ASSERT_TRUE(v.ClickFile(Side::Start, QString::fromLatin1(GetParam().file)));
  ASSERT_TRUE(v.dialogs.shown.empty()) << v.dialogs.Texts().join("\n").toStdString();
  const wavloader::WaveArray& wave = v.state(Side::Start).waves.wave;
  for (int k = 0; k < 64; ++k) EXPECT_EQ(wave[k], GetParam().sample(k)) << "sample " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExampleWave,
    ::testing::Values(ExampleCase{"sine.wav",
                                  [](int k) {
                                    return Nearest(128 +
                                                   120 * std::sin(2 * std::numbers::pi * k / 64));
                                  }},
                      ExampleCase{"saw.wav", [](int k) { return Nearest(8 + 240.0 * k / 63); }},
                      ExampleCase{"triangle.wav",
                                  [](int k) {
                                    // Both arms meet at the peak: sample 32 gives 248, and sample
                                    // 63 gives 15.5, rounded to 16.
                                    return k <= 32 ? Nearest(8 + 7.5 * k)
                                                   : Nearest(248 - 7.5 * (k - 32));
                                  }},
                      ExampleCase{"square.wav", [](int k) { return k < 32 ? 248 : 8; }},
                      ExampleCase{"pulse25.wav", [](int k) { return k < 16 ? 248 : 8; }}),
    [](const auto& info) {
      // Test names may not contain a dot, so "sine.wav" becomes "sine".
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace velmora_test
