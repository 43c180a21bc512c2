// The table Velmora writes, as the instrument plays it position by position.
#include "wavloader/core/morph.h"

#include <gtest/gtest.h>

namespace wavloader {
namespace {

using Cycle = std::array<float, 128>;

// Sample k is first + step * k with no clamping, so the caller keeps the whole ramp within 0 to
// 255: Ramp(250, -3) ends at 250 - 189 = 61.
WaveArray Ramp(int first, int step) {
  WaveArray w{};
  for (int k = 0; k < 64; ++k)
    w[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(first + step * k);
  return w;
}

// The 128 samples the instrument plays for a stored wave, full scale 1.
Cycle Played(const WaveArray& s) {
  Cycle c{};
  for (std::size_t n = 0; n < 64; ++n) {
    c[n] = static_cast<float>(s[n] - 128) / 128;
    // The second half is the first read backwards with its sign turned: a stored 40 gives -0.6875
    // at sample 0 and +0.6875 at sample 127.
    c[64 + n] = static_cast<float>(128 - s[63 - n]) / 128;
  }
  return c;
}

Cycle Blend(const Cycle& a, const Cycle& b, double t) {
  Cycle c{};
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = static_cast<float>((1 - t) * a[k] + t * b[k]);
  return c;
}

void ExpectNear(const Cycle& seen, const Cycle& expected, const std::string& where) {
  for (std::size_t k = 0; k < seen.size(); ++k) {
    // ASSERT_NEAR leaves this helper alone, so one bad position reports a single sample and the
    // calling test goes on to the next position.
    ASSERT_NEAR(seen[k], expected[k], 1e-6) << where << ", sample " << k;
  }
}

TEST(MorphCycles, StartWaveBlendsIntoTheEndWaveAtPosition60AndHolds) {
  Velmora v;
  const WaveArray start = Ramp(40, 2);
  const WaveArray end = Ramp(250, -3);
  v.LoadWave(Side::Start, "/start.wav", start);
  v.LoadWave(Side::End, "/end.wav", end);
  const audio::TableCycles cycles = MorphCycles(v);
  const Cycle a = Played(start), b = Played(end);
  // 59 and 60 stand on either side of the point where the blend ends; 45 gives t = 0.75.
  for (int p : {0, 1, 30, 45, 59, 60, 61, 63}) {
    const Cycle expected = p >= 60 ? b : Blend(a, b, p / 60.0);
    ExpectNear(cycles[static_cast<std::size_t>(p)], expected, "position " + std::to_string(p));
  }
}

TEST(MorphCycles, ASideWithoutAWavePlaysSilence) {
  Velmora v;
  const WaveArray end = Ramp(0, 4);
  v.LoadWave(Side::End, "/end.wav", end);
  const audio::TableCycles cycles = MorphCycles(v);
  // Silence is 0 throughout. An all-zero WaveArray put through Played would give -1 and then +1,
  // so the empty side can't be treated as a stored wave.
  ExpectNear(cycles[0], Cycle{}, "position 0");
  ExpectNear(cycles[30], Blend(Cycle{}, Played(end), 0.5), "position 30");
  ExpectNear(cycles[63], Played(end), "position 63");
}

TEST(MorphCycles, OneSlotForBothHoldsTheEndWaveWrittenLast) {
  Velmora v;
  v.LoadWave(Side::Start, "/start.wav", Ramp(40, 2));
  const WaveArray end = Ramp(200, -1);
  v.LoadWave(Side::End, "/end.wav", end);
  // With both waves in one slot there is nothing left to blend, so even position 0 must play the
  // end wave.
  v.session().SetEndWave(v.session().startWave());
  const audio::TableCycles cycles = MorphCycles(v);
  for (int p : {0, 30, 63})
    ExpectNear(cycles[static_cast<std::size_t>(p)], Played(end), std::to_string(p));
}

}  // namespace
}  // namespace wavloader
