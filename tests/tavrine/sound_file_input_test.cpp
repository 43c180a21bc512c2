// The generator on WAV, AIFF and FLAC files: the same samples give the same
// stream as the .snd file holding them, whatever the file is called.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>

#include "process.h"
#include "snd_fixture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr int kRate = 44100;
constexpr std::size_t kWindows = 80;

// Frames of `channels` samples whose harmonics change over time, so that
// every section of the sound makes a different wave; channels differ.
std::vector<std::int16_t> EvolvingSound(int channels) {
  const std::size_t frames = kWindows * 1024 + 333;
  std::vector<std::int16_t> s(frames * static_cast<std::size_t>(channels));
  for (std::size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / static_cast<double>(frames);
    for (int c = 0; c < channels; ++c) {
      const double f = 220.0 * (1 + 0.5 * c);
      double x = 0;
      for (int h = 1; h <= 6; ++h) {
        const double level = std::pow(t, h - 1) / h + (h == 1 ? 1 - t : 0);
        x += level * std::sin(2 * M_PI * f * h * static_cast<double>(n) / kRate);
      }
      s[n * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<std::int16_t>(std::lround(9000 * x));
    }
  }
  return s;
}

void WriteSnd(const fs::path& path, const std::vector<std::int16_t>& samples, int channels) {
  fixture::Snd snd;
  snd.channelcount = static_cast<std::uint32_t>(channels);
  snd.data = fixture::Pcm16(samples);
  snd.Write(path);
}

// The same samples through libsndfile, in `format`; float formats get them
// as sample / 32768, 24-bit ones shifted up by 8 bits.
void WriteSoundFile(const fs::path& path, const std::vector<std::int16_t>& samples, int channels,
                    int format) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) {
    std::vector<float> x(samples.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(samples[i] / 32768.0);
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    EXPECT_EQ(sf_writef_float(f, x.data(), frames), frames);
  } else {
    std::vector<int> x(samples.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = samples[i] * 65536;
    EXPECT_EQ(sf_writef_int(f, x.data(), frames), frames);
  }
  sf_close(f);
}

class SoundFileInput : public ::testing::Test {
 protected:
  process::Result Run(const std::vector<std::string>& args) {
    fs::create_directories(dir_ / "scratch");
    return process::Run(TAVRINE_PATH, args, dir_.path(), dir_ / "scratch");
  }

  // The stream made from `input` with `options`.
  std::string Stream(const std::string& input, const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = options;
    args.push_back("-oout.syx");
    args.push_back(input);
    const process::Result r = Run(args);
    EXPECT_EQ(r.status, 0) << input << ": " << r.err;
    std::string bytes = process::Slurp(dir_ / "out.syx");
    fs::remove(dir_ / "out.syx");
    return bytes;
  }

  TempDir dir_;
};

struct Format {
  const char* name;
  const char* file;
  int format;
};

TEST_F(SoundFileInput, TheSameSamplesGiveTheSameStreamAsTheSndFile) {
  const Format formats[] = {
      {"WAV 16-bit", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"FLAC 16-bit", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"AIFF 16-bit", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"WAV 24-bit", "in24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
      {"WAV float", "inf.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
  };
  for (int channels : {1, 2}) {
    const std::vector<std::int16_t> samples = EvolvingSound(channels);
    WriteSnd(dir_ / "in.snd", samples, channels);
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{}, {"-a"}, {"-a", "-pc", "-n40"}}) {
      const std::string expected = Stream("in.snd", options);
      ASSERT_EQ(expected.size(), 9160u);
      for (const Format& f : formats) {
        WriteSoundFile(dir_ / f.file, samples, channels, f.format);
        EXPECT_TRUE(Stream(f.file, options) == expected)
            << f.name << ", " << channels << " channel(s), " << options.size() << " options";
      }
    }
  }
}

// A file cut short is analysed as far as it goes, with the warning a .snd
// file gets: the file, the frames its header promised, the frames read.
TEST_F(SoundFileInput, ACutFileIsUsedAsFarAsItGoesWithAWarning) {
  const Format formats[] = {
      {"WAV 16-bit", "cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"WAV float", "cutf.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"AIFF 16-bit", "cut.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"WAV 24-bit", "cut24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
  };
  constexpr int kChannels = 2;
  const std::vector<std::int16_t> samples = EvolvingSound(kChannels);
  const std::size_t frames = samples.size() / kChannels;
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    const fs::path path = dir_ / f.file;
    WriteSoundFile(path, samples, kChannels, f.format);
    const process::Result whole = Run({"-owhole.syx", f.file});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.err, "") << "a whole file gets no warning";

    // Cut to two thirds (40 waves still fit); the header stays whole.
    const auto size = fs::file_size(path);
    const std::uintmax_t frame_bytes = size / frames;  // the header is smaller than a frame each
    const std::uintmax_t header = size - frames * frame_bytes;
    const std::uintmax_t cut = size * 2 / 3;
    fs::resize_file(path, cut);
    const std::size_t held = static_cast<std::size_t>((cut - header) / frame_bytes);
    WriteSnd(dir_ / "held.snd", {samples.begin(), samples.begin() + held * kChannels}, kChannels);

    const process::Result r = Run({"-n40", "-oout.syx", f.file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("tavrine: warning: '" + std::string(f.file) +
                                 "' is shorter than its header says: " + std::to_string(frames) +
                                 " frames promised, " + std::to_string(held) + " frames read"));
    const std::string stream = process::Slurp(dir_ / "out.syx");
    EXPECT_TRUE(stream == Stream("held.snd", {"-n40"}))
        << "the frames read, and only those, are analysed";
  }
}

// A FLAC stream promises its frame count in its stream header; cut short,
// it decodes only so far. What decodes is analysed, with the same warning.
TEST_F(SoundFileInput, ACutFlacStreamIsUsedAsFarAsItDecodesWithAWarning) {
  constexpr int kChannels = 1;
  const std::vector<std::int16_t> samples = EvolvingSound(kChannels);
  const fs::path path = dir_ / "cut.flac";
  WriteSoundFile(path, samples, kChannels, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  fs::resize_file(path, fs::file_size(path) * 2 / 3);

  // What libsndfile still decodes of it, counted here frame by frame.
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::size_t held = 0;
  std::int16_t frame = 0;
  while (sf_readf_short(f, &frame, 1) == 1) ++held;
  sf_close(f);
  ASSERT_GT(held, 0u);
  ASSERT_LT(held, samples.size());
  WriteSnd(dir_ / "held.snd", {samples.begin(), samples.begin() + held}, kChannels);

  const process::Result r = Run({"-n40", "-oout.syx", "cut.flac"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("tavrine: warning: 'cut.flac' is shorter than its header says: " +
                               std::to_string(samples.size()) + " frames promised, " +
                               std::to_string(held) + " frames read"));
  const std::string stream = process::Slurp(dir_ / "out.syx");
  EXPECT_TRUE(stream == Stream("held.snd", {"-n40"}));
}

TEST_F(SoundFileInput, RecognisedByContentNotByName) {
  const std::vector<std::int16_t> samples = EvolvingSound(1);
  WriteSnd(dir_ / "in.snd", samples, 1);
  const std::string expected = Stream("in.snd");
  WriteSoundFile(dir_ / "looks.snd", samples, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteSnd(dir_ / "looks.wav", samples, 1);
  EXPECT_TRUE(Stream("looks.snd") == expected);
  EXPECT_TRUE(Stream("looks.wav") == expected);
}

TEST_F(SoundFileInput, VerboseNamesTheFormat) {
  WriteSoundFile(dir_ / "in.flac", EvolvingSound(2), 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const process::Result r = Run({"-v", "in.flac"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("sr: ac44\ncc: 2\nformat: FLAC"));
  EXPECT_THAT(r.out, HasSubstr("sample is loaded."));
}

TEST_F(SoundFileInput, RefusalsNameTheFile) {
  std::ofstream(dir_ / "notes.txt") << "these are not samples at all, just some words\n";
  process::Result r = Run({"notes.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("'notes.txt': not a .snd file nor any other sound file"));
  EXPECT_FALSE(fs::exists(dir_ / "waves.syx"));

  // Too short for the waves asked for, as with a .snd file.
  WriteSoundFile(dir_ / "short.wav", fixture::Sine(8000, 8, 3000), 1,
                 SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  r = Run({"short.wav"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("'short.wav' is too short for 64 waves"));

  // The stream must not replace the sound.
  WriteSoundFile(dir_ / "in.wav", EvolvingSound(1), 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  r = Run({"-oin.wav", "in.wav"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("is the input sound"));
}

}  // namespace
