// One sound file as one cycle the instrument can play, and the hint for
// files the raw reading does not suit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <random>

#include "audio/cycle_import.h"
#include "audio/played_cycle.h"
#include "temp_folder.h"

namespace {

using ::testing::HasSubstr;

// Draws from all 256 byte values, so the extremes 0 and 255 can occur. The caller's seeded
// generator makes each run use the same waves.
mw::Wave RandomWave(std::mt19937& rng) {
  mw::Wave w{};
  for (auto& s : w) s = static_cast<std::uint8_t>(rng() % 256);
  return w;
}

// Writes `frames` x `channels` samples of full scale 1.0 in `format`.
void WriteSound(const std::filesystem::path& path, const std::vector<double>& samples, int channels,
                int format) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // `samples` is interleaved, so 4096 values in 2 channels are 2048 frames. An empty vector gives
  // 0 frames and a file with a header alone.
  const auto frames = static_cast<sf_count_t>(samples.size()) / channels;
  EXPECT_EQ(sf_writef_double(f, samples.data(), frames), frames);
  sf_close(f);
}

TEST(PlayedCycle, SecondHalfIsTheFirstBackwardsAndNegated) {
  mw::Wave w{};
  // The largest value is 63 * 4 = 252, so nothing wraps in the byte.
  for (std::size_t k = 0; k < w.size(); ++k) w[k] = static_cast<std::uint8_t>(k * 4);
  // A stored byte v plays as v - 128, and sample 127 - k is sample k negated. That is why 63 and
  // 64, next to each other, differ only in sign.
  const audio::PlayedCycle c = audio::PlayedCycleOf(w);
  EXPECT_EQ(c[0], -128);
  EXPECT_EQ(c[63], 252 - 128);
  EXPECT_EQ(c[64], -(252 - 128));
  EXPECT_EQ(c[127], 128);  // sample 0 (value 0) mirrored: the one value past 127
}

TEST(PlayedCycle, StoredWaveOfAPlayedCycleIsTheWave) {
  std::mt19937 rng(7);
  for (int i = 0; i < 50; ++i) {
    const mw::Wave w = RandomWave(rng);
    const audio::PlayedCycle c = audio::PlayedCycleOf(w);
    std::array<float, audio::kPlayedSamples> x{};
    // Dividing by 128 maps -128..128 to -1..1, and a float holds each of these steps exactly. The
    // round trip can therefore be compared for equality, without a tolerance.
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = static_cast<float>(c[k]) / 128.0f;
    EXPECT_EQ(audio::StoredWaveOf(x), w);
  }
}

TEST(PlayedCycle, AnEvenCycleHasNothingToPlay) {
  std::array<float, audio::kPlayedSamples> x{};
  for (std::size_t k = 0; k < x.size(); ++k) {
    // The half-sample offset makes samples k and 127 - k equal. The stored wave keeps only the odd
    // part, which is zero here, so each byte is the middle value 128.
    x[k] = static_cast<float>(std::cos(2 * M_PI * (static_cast<double>(k) + 0.5) / 128.0));
  }
  for (std::uint8_t s : audio::StoredWaveOf(x)) EXPECT_EQ(s, 128);
}

// The even share of sin(2 pi h k / 128 + p), by hand: the played cycle is
// odd about the point between samples 63 and 64, so sin^2(p - pi h / 128)
// of the energy is even.
TEST(PlayedCycle, EvenShareOfASineDependsOnItsPhase) {
  // The third phase is chosen for harmonic 2: there p - pi h / 128 is exactly pi / 6, its sine 0.5
  // and the even share 0.25.
  const double phases[] = {0.0, M_PI / 2, M_PI / 6 + 2 * M_PI / 128, 1.0};
  for (int h : {1, 2, 5}) {
    for (double p : phases) {
      std::array<float, audio::kPlayedSamples> x{};
      for (std::size_t k = 0; k < x.size(); ++k) {
        // The level 0.7 must not show in the result, because the share is a ratio of energies.
        x[k] = static_cast<float>(0.7 * std::sin(2 * M_PI * h * static_cast<double>(k) / 128 + p));
      }
      const double s = std::sin(p - M_PI * h / 128);
      EXPECT_NEAR(audio::EvenEnergyShare(x), s * s, 1e-6) << "harmonic " << h << ", phase " << p;
    }
  }
  // Silence has no energy to divide by; its share is defined as 0.
  EXPECT_EQ(audio::EvenEnergyShare(std::array<float, audio::kPlayedSamples>{}), 0.0);
}

TEST(PlayedCycle, QuantisingCountsTheSamplesTheRangeCuts) {
  // A value x with gain g is stored as 128 + 128 * g * x, rounded and cut to 0..255. Entries left
  // at zero become 128.
  audio::OddHalf odd{};
  odd[0] = 1.5;    // 320: cut to 255
  odd[1] = -1.2;   // -25.6: cut to 0
  odd[2] = 0.99;   // 254.72: kept as 255
  odd[3] = -0.25;  // 96
  // Starts at a wrong count to show that the call sets it and does not add to it.
  std::size_t clipped = 99;
  const mw::Wave w = audio::QuantisedWave(odd, 1.0, &clipped);
  EXPECT_EQ(clipped, 2u);
  EXPECT_EQ(w[0], 255);
  EXPECT_EQ(w[1], 0);
  EXPECT_EQ(w[2], 255);
  EXPECT_EQ(w[3], 96);
  EXPECT_EQ(w[4], 128);
  // At gain 2 the 0.99 gives 381.44 and is cut as well, so three samples are clipped; -0.25 gives
  // 128 - 64 = 64. The count is 3 and not 5, since the second call starts afresh.
  const mw::Wave doubled = audio::QuantisedWave(odd, 2.0, &clipped);
  EXPECT_EQ(doubled[3], 64);
  EXPECT_EQ(clipped, 3u);
}

// GoogleTest makes a new fixture object for each test, so each one has its own `TempFolder`.
class CycleImport : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return (folder_ / name).string(); }
  testsupport::TempFolder folder_;
};

TEST_F(CycleImport, APlayedCycleFileComesBackAsItsFirstHalf) {
  struct Case {
    const char* file;
    int format;
  };
  // Covers unsigned, signed and floating-point samples in three containers, each of which can hold
  // steps of 1/128.
  const Case cases[] = {{"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
                        {"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                        {"s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                        {"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT}};
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    const mw::Wave w = RandomWave(rng);
    const audio::PlayedCycle played = audio::PlayedCycleOf(w);
    std::vector<double> samples;
    // 128 / 128 is past full scale; an 8-bit file cannot hold it.
    for (int v : played) samples.push_back(std::min(v, 127) / 128.0);
    WriteSound(Path(c.file), samples, 1, c.format);
    const base::Result<mw::Wave> got = audio::ImportCycle(Path(c.file));
    ASSERT_TRUE(got) << got.error().text;
    for (std::size_t k = 0; k < w.size(); ++k) {
      // The tolerance is for waves holding a 0. Its mirrored sample is cut from 128 to 127, so the
      // odd part is -127.5 / 128 and the stored value falls half way between 0 and 1.
      EXPECT_NEAR((*got)[k], w[k], 1) << c.file << " sample " << k;
    }
  }
}

TEST_F(CycleImport, ALongCycleIsResampledAndMixedDown) {
  // 2048 frames of one sine period, on the left channel only at twice the
  // level: the mono mix is the sine itself.
  std::vector<double> stereo;
  for (int n = 0; n < 2048; ++n) {
    const double x = 0.8 * std::sin(2 * M_PI * n / 2048.0);
    // Averaging 2x on the left with 0 on the right gives x again. The left channel peaks at 1.6,
    // past full scale, which is why the file is written as float.
    stereo.push_back(2 * x);
    stereo.push_back(0.0);
  }
  WriteSound(Path("cycle.wav"), stereo, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  const base::Result<mw::Wave> got = audio::ImportCycle(Path("cycle.wav"));
  ASSERT_TRUE(got) << got.error().text;
  // The odd part about the middle of sin(2 pi k / 128) is the sine at the
  // half-sample points, times cos(pi / 128).
  for (int k = 0; k < 64; ++k) {
    // At k = 0 this is about 130.5, since the sine is taken half a sample after its zero crossing.
    // A reading that just took every sixteenth frame would give 128 there.
    const double expected =
        128 + 128 * 0.8 * std::cos(M_PI / 128) * std::sin(2 * M_PI * (k + 0.5) / 128.0);
    EXPECT_NEAR((*got)[static_cast<std::size_t>(k)], expected, 1.0) << k;
  }
}

TEST_F(CycleImport, RefusalsNameTheFile) {
  folder_.Write("words.wav", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
  base::Result<mw::Wave> got = audio::ImportCycle(Path("words.wav"));
  ASSERT_FALSE(got);
  EXPECT_THAT(got.error().text, HasSubstr("words.wav': not a .snd file nor any other sound file"));

  // A valid sound file without frames has to be told apart from a file that is no sound file at
  // all.
  WriteSound(Path("empty.wav"), {}, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  got = audio::ImportCycle(Path("empty.wav"));
  ASSERT_FALSE(got);
  EXPECT_THAT(got.error().text, HasSubstr("empty.wav': holds no samples"));

  got = audio::ImportCycle(Path("missing.wav"));
  ASSERT_FALSE(got);
  EXPECT_THAT(got.error().text, HasSubstr("missing.wav"));
}

TEST_F(CycleImport, HintOnlyForWavsThatAreNotEightBitMono) {
  // Both buffers make 256 frames, so length cannot be what separates the mono from the stereo
  // files.
  const std::vector<double> mono(256, 0.25), stereo(512, 0.25);
  WriteSound(Path("u8.wav"), mono, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
  WriteSound(Path("s16.wav"), mono, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteSound(Path("u8s.wav"), stereo, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
  WriteSound(Path("s16.flac"), mono, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  // Bytes without a sound header: no WAV, so no hint.
  folder_.Write("raw.bin", std::vector<std::uint8_t>(200, 0x80));

  EXPECT_FALSE(audio::RawReadingHint(Path("u8.wav")));
  EXPECT_FALSE(audio::RawReadingHint(Path("s16.flac")));
  EXPECT_FALSE(audio::RawReadingHint(Path("raw.bin")));
  const auto s16 = audio::RawReadingHint(Path("s16.wav"));
  ASSERT_TRUE(s16);
  EXPECT_THAT(*s16, HasSubstr("16 bit"));
  EXPECT_THAT(*s16, HasSubstr("Import Wave"));
  // The hint has to fit on one line.
  EXPECT_EQ(s16->find('\n'), std::string::npos);
  // These samples are 8 bit already, so the number of channels alone has to bring up the hint.
  const auto u8s = audio::RawReadingHint(Path("u8s.wav"));
  ASSERT_TRUE(u8s);
  EXPECT_THAT(*u8s, HasSubstr("2 channels"));
}

}  // namespace
