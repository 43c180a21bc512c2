// A side's wave picture looks pixel for pixel as the reference images taken
// of it: a loaded wave (trace, then the centre line over it) and the
// harmonic editor's plot (centre line first, 0 on the bottom edge).
#include <gtest/gtest.h>

#include <cmath>

#include "support/picture_compare.h"
#include "velmora_fixture.h"
#include "wavloader/frm_add.h"

namespace velmora_test {
namespace {

QString Reference(const char* name) {
  return QStringLiteral(MWT_TEST_PICTURES "/") + QString::fromLatin1(name);
}

// A wave that crosses the centre line twice and touches both limits.
wavloader::WaveArray Crossing() {
  wavloader::WaveArray w{};
  for (int k = 0; k < 64; ++k) {
    w[k] = static_cast<std::int16_t>(std::lround(127.5 + 127.5 * std::sin(k * 0.1)));
  }
  return w;
}

TEST(PicturePixels, LoadedWave) {
  Velmora v;
  v.AddFile("crossing.wav", WavOfSamples(Crossing()));
  ASSERT_TRUE(v.ClickFile(Side::Start, "crossing.wav"));
  EXPECT_TRUE(
      testsupport::LooksLikeReference(v.w().side(Side::Start).picture(), Reference("loaded.png")));
}

TEST(PicturePixels, EditorPlot) {
  Velmora v;
  wavloader::FrmAdd* e = v.ShowEditor(Side::End);
  v.Click(e->exclusive());
  e->slider(1)->SetValue(200);
  e->slider(4)->SetValue(90);
  EXPECT_TRUE(
      testsupport::LooksLikeReference(v.w().side(Side::End).picture(), Reference("edited.png")));
}

}  // namespace
}  // namespace velmora_test
