// Velmora at every zoom on a screen with room for it: the main window and
// the harmonic editors grow, captions still fit, and the sliders give the
// same value for the same relative drag as at 100 %.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QStatusBar>

#include "support/scroll_bar_points.h"
#include "velmora_fixture.h"
#include "wavloader/folder_list.h"

namespace velmora_test {
namespace {

// The ASSERT leaves this helper alone, so a caller carries on after a failed zoom. The temporary
// holding the action's name lives until the whole statement ends, which is long enough for Find.
void ZoomTo(Velmora& v, int percent) {
  v.Find<QAction>(QStringLiteral("mnuZoom%1").arg(percent).toLatin1().constData())->trigger();
  ASSERT_EQ(v.parts().shownZoom().percent(), percent);
}

int DragThumb(winparts::NumberScrollBar* bar, int pixels) {
  testsupport::DragThumb(bar, pixels);
  return bar->Value();
}

TEST(Zoom, TheMainWindowAndItsEditorGrow) {
  Velmora v;
  const QSize window100 = v.w().size();
  wavloader::FrmAdd* before = v.ShowEditor(Side::Start);
  ASSERT_NE(before, nullptr);
  const QSize editor100 = before->size();
  const QRect slider100 = before->slider(5)->geometry();
  const double status100 = v.w().statusBar()->font().pointSizeF();
  const double preview100 = v.parts().previewControls()->position()->font().pointSizeF();
  ZoomTo(v, 200);
  EXPECT_EQ(v.w().statusBar()->font().pointSizeF(), 2 * status100);
  EXPECT_EQ(v.parts().previewControls()->position()->font().pointSizeF(), 2 * preview100)
      << "the views under the designed area grow with it";
  // This is 530 x 483 doubled; at 125 % the same base rounds to the 663 x 604 expected in the last
  // test.
  EXPECT_EQ(v.w().centralWidget()->size(), QSize(1060, 966));
  EXPECT_EQ(before->size(), editor100 * 2) << "an open editor follows";
  EXPECT_EQ(before->slider(5)->geometry(), QRect(slider100.topLeft() * 2, slider100.size() * 2));
  // An editor opened while zoomed opens zoomed.
  v.Click(v.w().side(Side::End).additive());
  ASSERT_NE(v.w().editor(Side::End), nullptr);
  // At 15 twips to the pixel the editor is 513 x 118 at 100 %, and twice that here.
  EXPECT_EQ(v.w().editor(Side::End)->size(), QSize(1026, 236)) << "7695 x 1770 twips at 200 %";
  EXPECT_EQ(v.w().editor(Side::End)->harmonicLabel()->font().pointSizeF(), 24);
  // 200 is chosen again while already in force, which must not scale anything twice.
  for (const int percent : {200, 125}) {
    SCOPED_TRACE(percent);
    ZoomTo(v, percent);
    const wavloader::FolderList* folders = v.w().side(Side::Start).folders();
    const QListWidgetItem* current = folders->currentItem();
    ASSERT_NE(current, nullptr);
    // An item's own font is stored with the item and does not follow the list's font, so the bold
    // entry has to be given its new size on every zoom.
    EXPECT_TRUE(current->font().bold());
    EXPECT_EQ(current->font().pointSizeF(), folders->font().pointSizeF())
        << "the current folder's bold item grows with the list";
  }
  // Coming back by way of 125 %, where sizes are rounded, must still give the exact starting
  // sizes.
  ZoomTo(v, 100);
  EXPECT_EQ(v.w().size(), window100);
  EXPECT_EQ(before->size(), editor100);
  EXPECT_EQ(v.w().statusBar()->font().pointSizeF(), status100);
}

// Doubling the zoom doubles the track, so a drag of -40 pixels at 100 % matches one of -80 at 200
// %. Each drag uses new windows, so the thumb starts from its initial place.
TEST(Zoom, AnEditorSliderGivesTheSameValueForTheSameRelativeDrag) {
  for (const int drag : {-40, -95, -150}) {
    SCOPED_TRACE(drag);
    Velmora at100;
    const int value = DragThumb(at100.ShowEditor(Side::Start)->slider(3), drag);
    // Without this, two thumbs that did not move would compare equal and the test would pass.
    ASSERT_NE(value, 0) << "the drag moved the thumb";
    Velmora at200;
    ZoomTo(at200, 200);
    EXPECT_EQ(DragThumb(at200.ShowEditor(Side::Start)->slider(3), 2 * drag), value);
    EXPECT_EQ(at200.w().velmora().side(Side::Start).editor->amplitudes[3],
              at100.w().velmora().side(Side::Start).editor->amplitudes[3]);
  }
}

TEST(Zoom, NoCaptionIsCutAt200) {
  Velmora v;
  v.ShowEditor(Side::Start);
  ZoomTo(v, 200);
  int measured = 0;
  // The cast gives both list entries one pointer type, which the braced list needs.
  for (QWidget* area : {v.w().centralWidget(), static_cast<QWidget*>(v.w().editor(Side::Start))}) {
    for (QWidget* w : area->findChildren<QWidget*>()) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) {
        // A wrapping label may break its text over several lines, so its full length on one line
        // says nothing about the fit.
        if (label->wordWrap()) continue;
        text = label->text();
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
      }
      if (text.isEmpty() || !w->isVisible()) continue;
      ++measured;
      int room = w->contentsRect().width();
      if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        // A check box also draws its indicator, so the style is asked for the part left to the
        // caption.
        room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
      }
      EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), room)
          << w->objectName().toStdString() << ": '" << text.toStdString() << "' is cut";
    }
  }
  // Guards against a pass in which the loops found hardly any captions to measure.
  EXPECT_GE(measured, 15);
}

TEST(Zoom, TheChoiceIsRememberedAndComesBack) {
  testsupport::TempFolder tmp;
  QSettings settings(QString::fromStdString((tmp / "velmora.conf").string()), QSettings::IniFormat);
  {
    // The block destroys the first window before the second is made, so the zoom can come back
    // through `settings` alone.
    Velmora first({"Own port"}, &settings);
    ZoomTo(first, 125);
    first.w().close();
  }
  EXPECT_EQ(settings.value("window/zoomPercent").toInt(), 125);
  Velmora second({"Own port"}, &settings);
  // The fixture just creates and shows the window; the saved zoom is brought back by this call.
  second.w().RestoreSession();
  EXPECT_EQ(second.parts().shownZoom().percent(), 125);
  EXPECT_EQ(second.w().centralWidget()->size(), QSize(663, 604));
  EXPECT_EQ(second.w().statusBar()->currentMessage(), "") << "nothing to say when it fits";
}

}  // namespace
}  // namespace velmora_test
