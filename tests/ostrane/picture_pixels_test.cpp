// The level editor and the wave display look pixel for pixel as the reference
// images taken of them (frame, green curve, blue centre line and the order in
// which they cover each other).
#include <gtest/gtest.h>

#include "support/picture_compare.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

QString Reference(const char* name) {
  return QStringLiteral(MWT_TEST_PICTURES "/") + QString::fromLatin1(name);
}

TEST(PicturePixels, LevelCurveAndSynthesisedWave) {
  WindowFixture f;
  f.DrawTop(1, 9);
  f.DrawTop(3, 9);
  f.DrawTop(3, 30);
  f.DrawTop(7, 9);
  f.SelectHarmonic(3);
  f.Press(Qt::RightButton, f.WaveTop(9));
  f.Release(Qt::RightButton, f.WaveTop(9));
  ASSERT_EQ(f.Core().displayLabel(), "Wave 9");
  EXPECT_TRUE(testsupport::LooksLikeReference(f.Editor(), Reference("level_editor.png")));
  EXPECT_TRUE(testsupport::LooksLikeReference(f.Display(), Reference("wave_display.png")));
}

TEST(PicturePixels, SinePreview) {
  WindowFixture f;
  f.SelectHarmonic(2);
  EXPECT_TRUE(testsupport::LooksLikeReference(f.Display(), Reference("sine_preview.png")));
}

}  // namespace
}  // namespace ostrane_test
