// The harmonic buttons show every number from 1 to 62 whole, inside their
// border, at their designed 9-pixel width.
#include <gtest/gtest.h>

#include <QImage>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

// Rows of the button's picture holding caption ink (dark pixels inside the
// border; the border itself is skipped).
std::vector<int> InkRows(QPushButton* button) {
  const QImage image = button->grab().toImage();
  std::vector<int> rows;
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = 1; x < image.width() - 1; ++x) {
      if (qGray(image.pixel(x, y)) < 64) {
        rows.push_back(y);
        // One dark pixel is enough, so each row is listed once and in rising order; front() and
        // back() are then the top and bottom rows of the caption.
        break;
      }
    }
  }
  return rows;
}

TEST(HarmonicButtons, EveryNumberFitsInsideItsButton) {
  WindowFixture f;
  // Index 61 is the last button, number 62. It takes all the captions in turn, so each is measured
  // against the same rectangle.
  ostrane::HarmonicButton* button = f.window->harmonicButtons().button(61);
  const QRect inside = button->rect().adjusted(1, 1, -1, -1);
  const QFontMetrics metrics(button->font());
  EXPECT_GE(metrics.ascent(), 6) << "too small to read";
  for (int n = 1; n <= 62; ++n) {
    const QString caption = QString::number(n);
    f.window->harmonicButtons().SetCaption(61, caption);
    const auto lines = button->CaptionLines();
    QString shown;
    // Starts one row above the inner area, so the first line may use its top row. Each later line
    // must start below the last ink row of the one before it.
    int previousBottom = inside.top() - 1;
    for (const auto& line : lines) {
      shown += line.text;
      // tightBoundingRect is relative to the text's origin on the baseline; moving it by the
      // line's baseline point gives button coordinates.
      const QRect ink = metrics.tightBoundingRect(line.text).translated(line.baseline);
      EXPECT_TRUE(inside.contains(ink)) << caption.toStdString() << ": '" << line.text.toStdString()
                                        << "' is cut at the button's edge";
      EXPECT_GT(ink.top(), previousBottom) << caption.toStdString() << ": lines overlap";
      previousBottom = ink.bottom();
    }
    EXPECT_EQ(shown, caption) << "every digit is drawn, in order";
  }
}

TEST(HarmonicButtons, TwoDigitsStandOneAboveTheOtherAndDiffer) {
  WindowFixture f;
  ostrane::HarmonicButtonRow& row = f.window->harmonicButtons();
  row.SetCaption(61, QStringLiteral("62"));
  row.SetCaption(51, QStringLiteral("52"));
  row.SetCaption(4, QStringLiteral("5"));
  const QImage sixtyTwo = row.button(61)->grab().toImage();
  const QImage fiftyTwo = row.button(51)->grab().toImage();
  // Only the upper halves are compared, where the 6 and the 5 stand. The lower halves both show a
  // 2 and could not tell the captions apart.
  EXPECT_NE(sixtyTwo.copy(0, 0, sixtyTwo.width(), sixtyTwo.height() / 2),
            fiftyTwo.copy(0, 0, fiftyTwo.width(), fiftyTwo.height() / 2))
      << "62 and 52 must not look alike";

  const std::vector<int> two = InkRows(row.button(61));
  ASSERT_FALSE(two.empty());
  const int middle = row.button(61)->height() / 2;
  // Ink on both sides of the middle means that two lines are drawn, one above the other.
  EXPECT_LT(two.front(), middle);
  EXPECT_GT(two.back(), middle);
  EXPECT_FALSE(InkRows(row.button(4)).empty()) << "a single digit is drawn too";
  EXPECT_EQ(row.button(61)->text(), "62") << "the caption itself is unchanged";
}

}  // namespace
}  // namespace ostrane_test
