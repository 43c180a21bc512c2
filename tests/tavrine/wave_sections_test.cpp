/*
 * Checks that reading a sound window by window gives the same wave spectra as transforming the
 * whole sound in memory. Seeded noise feeds both paths: one transforms a padded copy in place,
 * while the other's reader serves the untouched sound and records which windows it is asked for.
 * Further tests cover a failing reader and progress text captured in memory streams.
 */
#include "analysis/wave_sections.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/resynthesis.h"

namespace resynth {
namespace {

// A fixed seed gives the same samples on each run. The upper 16 bits are used because the low bits
// of such a generator repeat after short periods. Values run from -20000 to 19999: a remainder of
// 0 wraps in unsigned arithmetic, and the cast turns it into -20000.
std::vector<std::int16_t> Noise(std::size_t count, unsigned seed) {
  std::vector<std::int16_t> s(count);
  std::uint32_t x = seed;
  for (auto& v : s) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<std::int16_t>((x >> 16) % 40000 - 20000);
  }
  return s;
}

struct SectionCase {
  std::size_t samples;
  int wave_count;
  int avrg;
};

// The whole-sound path (every window transformed in place, then the
// sections summed) against the streamed one, which reads only what it uses.
TEST(StreamWaveSpectra, GivesTheWholeSoundPathsRowsToTheLastBit) {
  const SectionCase cases[] = {
      {65 * 1024, 64, 0},       {65 * 1024, 64, 1},      {300 * 1024 + 17, 64, 0},
      {300 * 1024 + 17, 64, 1}, {1000 * 1024 + 1, 7, 1}, {3 * 1024 + 5, 1, 1},
      {200 * 1024 - 1, 61, 1},  {130 * 1024, 2, 0},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.samples << " samples, " << c.wave_count << " waves, avrg " << c.avrg);
    const std::vector<std::int16_t> sound = Noise(c.samples, static_cast<unsigned>(c.samples));
    const std::size_t windows = WindowCount(c.samples);
    // One window is held back and the remainder goes to no wave: 10 windows for 4 waves give 2 per
    // wave, leaving windows 8 and 9 unused.
    const int windows_per_wave = static_cast<int>((windows - 1) / c.wave_count);
    ASSERT_GT(windows_per_wave, 0);
    Settings settings;
    settings.wave_count = c.wave_count;
    settings.avrg = c.avrg;

    std::vector<std::int16_t> whole(windows * kWindow, 0);
    std::copy(sound.begin(), sound.end(), whole.begin());
    corvex::Corvex whole_fft;
    const base::Result<std::size_t> done =
        ComputeWindowSpectra(whole_fft, whole.data(), c.samples, nullptr);
    ASSERT_TRUE(done);
    ASSERT_EQ(*done, windows);
    // Static storage starts both as zero bytes, padding included, which matters because the memcmp
    // below compares whole objects rather than fields.
    static WaveSpectra want, got;
    BuildWaveSpectra(reinterpret_cast<const std::uint16_t*>(whole.data()), windows_per_wave,
                     settings, want);

    std::vector<std::size_t> read_windows;
    const WindowReader read = [&](std::size_t first, std::size_t count, std::int16_t* out) {
      for (std::size_t b = first; b < first + count; ++b) {
        read_windows.push_back(b);
        for (std::size_t n = 0; n < kWindow; ++n) {
          // Past the end of the sound the reader delivers zeros, like the padded tail of the whole
          // buffer.
          const std::size_t at = b * kWindow + n;
          out[(b - first) * kWindow + n] = at < sound.size() ? sound[at] : 0;
        }
      }
      return base::Result<>();
    };
    corvex::Corvex fft;
    ASSERT_TRUE(StreamWaveSpectra(fft, read, windows_per_wave, settings, got));
    ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0);

    // Only the windows the waves use, each once, in increasing order.
    std::vector<std::size_t> used;
    // With 3 windows per wave, wave 2 uses windows 6, 7 and 8 when averaging and window 6 alone
    // otherwise.
    for (int w = 0; w < std::min(c.wave_count, kSectionWaves); ++w) {
      const std::size_t first = static_cast<std::size_t>(w) * windows_per_wave;
      for (std::size_t b = first; b < first + (c.avrg ? windows_per_wave : 1); ++b) {
        used.push_back(b);
      }
    }
    EXPECT_EQ(read_windows, used);
  }
}

TEST(StreamWaveSpectra, StopsAtTheFirstReadErrorAndPassesItOn) {
  int calls = 0;
  const WindowReader read = [&](std::size_t, std::size_t, std::int16_t*) -> base::Result<> {
    ++calls;
    return base::Error{base::Code::kSystem, "'in.snd': cannot read the sample data: I/O error", 5};
  };
  static WaveSpectra out;
  corvex::Corvex fft;
  const base::Result<> r = StreamWaveSpectra(fft, read, 3, Settings{}, out);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text, "'in.snd': cannot read the sample data: I/O error");
  EXPECT_EQ(calls, 1);
}

TEST(PrintProgress, PrintsWhatTheWindowByWindowPathPrints) {
  for (std::size_t samples : {0u, 1u, 1024u, 2500u, 70u * 1024u + 3u}) {
    const std::size_t windows = WindowCount(samples);
    std::vector<std::int16_t> buffer(windows * kWindow, 1);
    char* a = nullptr;
    char* b = nullptr;
    std::size_t a_len = 0, b_len = 0;
    std::FILE* whole = open_memstream(&a, &a_len);
    std::FILE* at_once = open_memstream(&b, &b_len);
    corvex::Corvex fft;
    ASSERT_TRUE(ComputeWindowSpectra(fft, buffer.data(), samples, whole));
    PrintProgress(at_once, windows, samples);
    // A memory stream's pointer and length are valid only after a flush or close, so both are
    // closed before the compare. The buffers are then the test's to free.
    std::fclose(whole);
    std::fclose(at_once);
    EXPECT_EQ(std::string(a, a_len), std::string(b, b_len)) << samples;
    std::free(a);
    std::free(b);
  }
}

}  // namespace
}  // namespace resynth
