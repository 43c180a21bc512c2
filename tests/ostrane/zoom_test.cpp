// Ostrane at every zoom on a screen with room for it: the layout grows, the
// captions still fit, and the pointer sets the same levels and values as at
// 100 % for the same relative position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QSettings>

#include "support/scroll_bar_points.h"
#include "window_fixture.h"
#include "winparts/fonts.h"

namespace ostrane_test {
namespace {

// Builds the object name from the percentage, so 150 triggers mnuZoom150. A failed ASSERT leaves
// only this helper; the calling test goes on.
void ZoomTo(WindowFixture& f, int percent) {
  f.ChooseMenuItem(QStringLiteral("mnuZoom%1").arg(percent).toLatin1().constData());
  ASSERT_EQ(f.window->parts().shownZoom().percent(), percent);
}

// Entry w - 1 is the level of wave w in harmonic h.
std::vector<int> LevelsOf(const WindowFixture& f, int h) {
  std::vector<int> levels;
  for (int w = 1; w <= 61; ++w) levels.push_back(f.Level(h, w));
  return levels;
}

// A stroke across the level editor in 100 % pixels inside its border, drawn
// at `scale` times those positions.
void DrawStroke(WindowFixture& f, double scale) {
  std::vector<QPoint> points;
  // Even positions, whole pixels also at 150 %.
  for (int x = 2; x < 490; x += 6) points.emplace_back(x, 10 + (x * 7) % 120);
  // Even coordinates make the cast exact: the first point (2, 24) becomes (3, 36) at 1.5 and (4,
  // 48) at 2.
  const auto at = [&](QPoint p) {
    return WindowFixture::Inside(f.Editor(), static_cast<int>(p.x() * scale),
                                 static_cast<int>(p.y() * scale));
  };
  // The stroke goes to the selected harmonic, so callers read back harmonic 3.
  f.SelectHarmonic(3);
  f.Press(Qt::LeftButton, at(points.front()));
  for (const QPoint& p : points) f.Move(at(p));
  f.Release(Qt::LeftButton, at(points.back()));
}

TEST(Zoom, EveryStepLaysTheWindowOutLarger) {
  WindowFixture f;
  const QSize window100 = f.window->size();
  struct Case {
    int percent;
    QSize client;
    QRect editor;
    int harmonicWidth;
  };
  // Runs from 200 down to 100, so every layout but the first is reached from a larger one and the
  // last must match the starting size. Sizes are the 100 % ones scaled and rounded, halves
  // upwards: 643 * 1.5 = 964.5 gives 965, and 9 * 1.25 = 11.25 gives 11.
  for (const Case& c : {
           Case{200, {1286, 742}, {0, 398, 994, 274}, 18},
           Case{150, {965, 557}, {0, 299, 746, 206}, 14},
           Case{125, {804, 464}, {0, 249, 621, 171}, 11},
           Case{100, {643, 371}, {0, 199, 497, 137}, 9},
       }) {
    SCOPED_TRACE(c.percent);
    ZoomTo(f, c.percent);
    EXPECT_EQ(f.Find<QWidget>("client")->size(), c.client);
    EXPECT_EQ(f.Editor()->geometry(), c.editor);
    EXPECT_EQ(f.Harmonic(40)->width(), c.harmonicWidth);
    EXPECT_EQ(f.Find<QWidget>("client")->font().pointSizeF(), 8.25 * c.percent / 100);
    // A widget with a font of its own does not follow its parent's, so these are checked one by
    // one.
    for (const char* name : {"Text2", "lblInfo", "lblHarmonic"}) {
      EXPECT_EQ(f.Find<QWidget>(name)->font().pointSizeF(), 8.25 * c.percent / 100) << name;
    }
    EXPECT_EQ(f.Find<QAction>(QStringLiteral("mnuZoom%1").arg(c.percent).toLatin1().constData())
                  ->isChecked(),
              true);
    EXPECT_GE(f.window->width(), c.client.width());
  }
  EXPECT_EQ(f.window->size(), window100) << "back at 100 % the window is as built";
}

TEST(Zoom, ShortcutsStepThroughTheZooms) {
  WindowFixture f;
  // Window shortcuts act in the active window.
  QApplication::setActiveWindow(f.window.get());
  // Returns the zoom shown after the key, so each line below continues from the step before it.
  const auto press = [&](int key) {
    QTest::keyClick(f.window.get(), static_cast<Qt::Key>(key), Qt::ControlModifier);
    return f.window->parts().shownZoom().percent();
  };
  EXPECT_EQ(press(Qt::Key_Plus), 125);
  // Ctrl with the equals key zooms in as well, which serves keyboards where plus is the shifted
  // equals key.
  EXPECT_EQ(press(Qt::Key_Equal), 150);
  EXPECT_EQ(press(Qt::Key_Plus), 200);
  // At either end a further step stays put: 200 here, 100 for the last minus. Ctrl+0 jumps from
  // 150 straight to 100 without stopping at 125.
  EXPECT_EQ(press(Qt::Key_Plus), 200);
  EXPECT_EQ(press(Qt::Key_Minus), 150);
  EXPECT_EQ(press(Qt::Key_0), 100);
  EXPECT_EQ(press(Qt::Key_Minus), 100);
  EXPECT_EQ(f.Core().session().zoom().percent(), 100);
}

TEST(Zoom, AStrokeSetsTheSameLevelsAsTheSameStrokeAt100) {
  WindowFixture at100;
  DrawStroke(at100, 1);
  const std::vector<int> levels = LevelsOf(at100, 3);
  // Two empty rows would also be equal, so the reference stroke must have left something.
  ASSERT_NE(levels, std::vector<int>(61, 0)) << "the stroke drew something";
  // 125 is not in the list: the points would miss whole pixels there (2 * 1.25 = 2.5), so equal
  // levels could not be expected.
  for (const int percent : {200, 150}) {
    SCOPED_TRACE(percent);
    WindowFixture zoomed;
    ZoomTo(zoomed, percent);
    DrawStroke(zoomed, percent / 100.0);
    EXPECT_EQ(LevelsOf(zoomed, 3), levels);
    EXPECT_EQ(zoomed.StatusLine(), at100.StatusLine()) << "the last point reads the same";
    // The curve is drawn in the same units, only larger.
    EXPECT_EQ(LinesOf(zoomed.Editor()), LinesOf(at100.Editor()));
    // The inner width is in drawing units, not pixels, and must not change with the zoom;
    // otherwise the same line coordinates would mean another place.
    EXPECT_EQ(zoomed.Editor()->InnerWidth(), at100.Editor()->InnerWidth());
  }
}

// Drags the scroll bar's thumb by `pixels` and returns its value.
int DragThumb(winparts::NumberScrollBar* bar, int pixels) {
  testsupport::DragThumb(bar, pixels);
  return bar->Value();
}

TEST(Zoom, TheAmplitudeSliderGivesTheSameValueForTheSameRelativeDrag) {
  for (const int drag : {23, 57, 90}) {
    SCOPED_TRACE(drag);
    WindowFixture at100;
    at100.DrawTop(2, 10);
    const int value = DragThumb(at100.Amplitude(), drag);
    ASSERT_NE(value, 0) << "the drag moved the thumb";
    WindowFixture at200;
    ZoomTo(at200, 200);
    at200.DrawTop(2, 10);
    // At 200 % the same relative way is twice the pixels: 23 becomes 46. Both windows draw the
    // same level first, so both sliders start from the same curve.
    EXPECT_EQ(DragThumb(at200.Amplitude(), 2 * drag), value);
  }
}

// Where a control's caption may run: its inner box less what the style
// draws beside the text.
int RoomFor(QWidget* w) {
  // A check box paints its indicator inside its own box, so the style is asked for what is left
  // for the text. Other widgets use their plain contents rectangle.
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
  }
  return w->contentsRect().width();
}

TEST(Zoom, NoCaptionIsCutAt200) {
  WindowFixture f;
  ZoomTo(f, 200);
  QWidget* client = f.Find<QWidget>("client");
  // Counts the captions really measured. Without the lower bound after the loop, the test would
  // pass even if every widget were skipped.
  int measured = 0;
  for (QWidget* w : client->findChildren<QWidget*>()) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->wordWrap()) continue;  // the credits wrap on purpose
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (qobject_cast<ostrane::HarmonicButton*>(w) != nullptr) continue;  // below
      text = button->text();
    }
    // The text is still empty for widgets that are neither label nor button, so they drop out here
    // too.
    if (text.isEmpty() || !w->isVisible()) continue;
    ++measured;
    // A caption with line breaks needs room for its widest line, not for the sum of all lines.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(line), RoomFor(w))
          << w->objectName().toStdString() << ": '" << line.toStdString() << "' is cut";
    }
  }
  EXPECT_GE(measured, 15);

  // Index 61 is the last of the harmonic buttons. It takes every number in turn, so one- and
  // two-digit captions are all tried on one button.
  ostrane::HarmonicButton* button = f.window->harmonicButtons().button(61);
  const QRect inside = button->rect().adjusted(2, 2, -2, -2);
  const QFontMetrics metrics(button->font());
  for (int n = 1; n <= 62; ++n) {
    f.window->harmonicButtons().SetCaption(61, QString::number(n));
    for (const auto& line : button->CaptionLines()) {
      // The tight rectangle is relative to the start of the baseline, with y negative above it.
      // Moving it by the line's baseline puts it in button coordinates, where it can be compared
      // with the inside.
      const QRect ink = metrics.tightBoundingRect(line.text).translated(line.baseline);
      EXPECT_TRUE(inside.contains(ink)) << n << ": '" << line.text.toStdString() << "' is cut";
    }
  }
}

TEST(Zoom, TheTitleAreaGrowsWithItsAnimation) {
  WindowFixture at100;
  WindowFixture at200;
  ZoomTo(at200, 200);
  // The fixture already ticked once before the zoom. Starting over and ticking once puts both
  // windows at the same step of the animation, which the comparison of their lines needs.
  at200.window->titleArea().Reset();
  at200.window->titleArea().Tick();
  ostrane::TitlePicture& title = at200.window->titleArea();
  EXPECT_EQ(title.picture()->size(), at100.window->titleArea().picture()->size() * 2);
  EXPECT_EQ(title.picture()->lines(), at100.window->titleArea().picture()->lines())
      << "the same animation in the same units";
  // 1.8 is a lower bound that leaves some slack under the exact factor of 2.
  EXPECT_GT(title.title()->font().pointSizeF(),
            at100.window->titleArea().title()->font().pointSizeF() * 1.8);
  EXPECT_LE(QFontMetrics(title.title()->font()).horizontalAdvance(title.title()->text()),
            title.title()->contentsRect().width());
}

TEST(Zoom, TheChoiceIsRememberedAndComesBack) {
  testsupport::TempFolder tmp;
  // An INI file in the temporary folder keeps the test away from the user's own settings. It is
  // declared before the windows, which hold a pointer to it, so it outlives them.
  QSettings settings(QString::fromStdString((tmp / "ostrane.conf").string()), QSettings::IniFormat);
  testsupport::RecordingOutput output({"Own port"});
  RecordingDesignerDialogs dialogs;
  dialogs.saveAnswer = ostrane::SaveAnswer::Discard;
  {
    // Built directly because WindowFixture passes no settings. The inner scope destroys this
    // window before the second is made, so the zoom can only come back through the settings.
    DesignerWindow first({tmp.path(), false, &settings}, output, dialogs);
    first.findChild<QAction*>("mnuZoom150")->trigger();
    EXPECT_TRUE(first.close());
  }
  EXPECT_EQ(settings.value("window/zoomPercent").toInt(), 150);
  DesignerWindow second({tmp.path(), false, &settings}, output, dialogs);
  EXPECT_EQ(second.designer().session().zoom().percent(), 150);
  EXPECT_EQ(second.parts().shownZoom().percent(), 150);
  // 965 by 557 is the 150 % client size from the layout test, so the remembered zoom must be laid
  // out and not just stored.
  EXPECT_EQ(second.centralWidget()->size(), QSize(965, 557));
  EXPECT_TRUE(second.findChild<QAction*>("mnuZoom150")->isChecked());
  EXPECT_EQ(second.findChild<QPlainTextEdit*>("Text2")->toPlainText(), "")
      << "nothing to say when it fits";
}

}  // namespace
}  // namespace ostrane_test
