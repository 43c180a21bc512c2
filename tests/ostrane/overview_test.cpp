// The table overview under the designer's window: it shows every wave of
// the design as played, in step with the mouse, and a click on a wave shows
// it in the wave display.
#include <gtest/gtest.h>

#include <QImage>

#include "designer/core/synthesis.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

using winparts::CycleWaterfall;

// The 128 samples the instrument plays for stored wave `s`, around 0 at full
// scale 1: the stored half, then the same backwards and negated.
std::array<float, 128> Played(const ostrane::Samples& s) {
  std::array<float, 128> cycle{};
  for (int n = 0; n < 64; ++n) {
    cycle[static_cast<std::size_t>(n)] =
        static_cast<float>(s[static_cast<std::size_t>(n)] - 128) / 128;
    cycle[static_cast<std::size_t>(64 + n)] =
        static_cast<float>(128 - s[static_cast<std::size_t>(63 - n)]) / 128;
  }
  return cycle;
}

// Whether a pixel within one of (x, y) has `colour`.
bool PaintedNear(const QImage& image, double x, double y, QRgb colour) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const QPoint p(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy);
      if (image.rect().contains(p) && image.pixel(p) == colour) return true;
    }
  }
  return false;
}

void ExpectOverviewOfDesign(WindowFixture& f, const char* when) {
  const ostrane::LevelTable& levels = f.Core().harmonicLevels();
  CycleWaterfall* waterfall = f.window->overview().waterfall();
  ASSERT_EQ(waterfall->cycles().size(), 61u) << when;
  for (int w = 1; w <= 61; ++w) {
    const ostrane::Samples wave = ostrane::SynthesiseWave(levels, w);
    ASSERT_EQ(waterfall->cycles()[static_cast<std::size_t>(w - 1)], Played(wave))
        << when << ", wave " << w;
  }
  // The front row hides nothing behind it: every sample of wave 61 is
  // painted where its value puts it.
  const winparts::WaterfallLayout l = waterfall->Layout();
  const auto front = Played(ostrane::SynthesiseWave(levels, 61));
  const QRgb colour =
      waterfall->picked() == 60 ? winparts::kWaterfallPicked : winparts::kWaterfallTrace;
  for (int k = 0; k < 128; ++k) {
    EXPECT_TRUE(PaintedNear(waterfall->image(), l.X(60, k, 128),
                            l.Y(60, front[static_cast<std::size_t>(k)]), colour))
        << when << ", sample " << k;
  }
}

TEST(TableOverview, ShowsTheSynthesisOfADrawnDesignOnEveryMove) {
  WindowFixture f;
  ExpectOverviewOfDesign(f, "at start-up");
  // Strokes over every wave with three harmonics, from top to bottom and
  // back, so the levels vary along each.
  const int inner = f.Editor()->contentsRect().height();
  for (int h : {1, 4, 9}) {
    f.SelectHarmonic(h);
    f.Press(Qt::LeftButton, f.Inside(f.Editor(), f.ColumnOf(1), inner / 3));
    for (int w = 1; w <= 61; ++w) {
      const int row = (w * (h + 5) * 7) % inner;
      f.Move(f.Inside(f.Editor(), f.ColumnOf(w), row));
      if (w == 30 && h == 4) ExpectOverviewOfDesign(f, "in the middle of a stroke");
    }
    f.Release(Qt::LeftButton, f.Inside(f.Editor(), f.ColumnOf(61), 0));
  }
  ExpectOverviewOfDesign(f, "after three strokes");
  // The buttons that rewrite a whole curve keep it in step too.
  f.Click(f.Button("CmdInvert"));
  ExpectOverviewOfDesign(f, "after Invert");
  f.Amplitude()->setValue(-60);
  ExpectOverviewOfDesign(f, "after the amplitude slider");
  f.Click(f.Button("CmdWipeAll"));
  ExpectOverviewOfDesign(f, "after Wipe All");
}

TEST(TableOverview, AClickOnAWaveShowsItInTheWaveDisplay) {
  WindowFixture f;
  f.DrawTop(2, 30);
  f.DrawTop(5, 30);
  CycleWaterfall* waterfall = f.window->overview().waterfall();
  const winparts::WaterfallLayout l = waterfall->Layout();
  QTest::mouseClick(waterfall, Qt::LeftButton, {},
                    QPoint(waterfall->width() / 2, static_cast<int>(std::lround(l.Baseline(29)))));
  EXPECT_EQ(f.LabelText("lblInfo"), "Wave 30");
  const ostrane::Samples expected = ostrane::SynthesiseWave(f.Core().harmonicLevels(), 30);
  EXPECT_EQ(ShownSamples(f.Display()), std::vector<int>(expected.begin(), expected.end()));
  EXPECT_EQ(waterfall->picked(), 29);
  // A right click in the editor on another wave moves the mark with it.
  f.Press(Qt::RightButton, f.WaveTop(12));
  f.Release(Qt::RightButton, f.WaveTop(12));
  EXPECT_EQ(waterfall->picked(), 11);
}

TEST(TableOverview, LiesOutsideTheDesignedArea) {
  WindowFixture f;
  QWidget* client = f.Find<QWidget>("client");
  QWidget* overview = &f.window->overview();
  EXPECT_EQ(client->size(), QSize(643, 371));
  EXPECT_FALSE(client->geometry().intersects(overview->geometry()));
  EXPECT_TRUE(overview->isVisible());
}

}  // namespace
}  // namespace ostrane_test
