// What Ostrane remembers between runs: port, model, device; the numbers come
// with a design, not with the settings.
#include <gtest/gtest.h>

#include <QScreen>
#include <QSettings>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

TEST(Remembered, PortModelAndDeviceComeBack) {
  testsupport::TempFolder tmp;
  // An INI file in the temporary folder keeps the test away from the settings of the user who runs
  // it.
  QSettings settings(QString::fromStdString((tmp / "ostrane.conf").string()), QSettings::IniFormat);
  testsupport::RecordingOutput output({"Own port", "Synth A"});
  RecordingDesignerDialogs dialogs;
  // Lets close() go through without saving if the window asks about unsaved work.
  dialogs.saveAnswer = ostrane::SaveAnswer::Discard;
  {
    // The first window lives in a scope of its own, so it is closed and destroyed before the
    // second one reads the same settings.
    DesignerWindow first({tmp.path(), false, &settings}, output, dialogs);
    first.parts().midi().PortItems()[1]->trigger();
    first.findChild<QAction*>("mnuEquipMWII")->trigger();
    first.findChild<QAction*>("mnuDevice03")->trigger();
    // Set after the model is chosen, and different from the 1000 that the Microwave II brings. The
    // second window showing 1000 therefore proves that 1200 was not stored.
    first.parts().numbers().startWave()->SetValue(1200);
    EXPECT_TRUE(first.close());
  }
  // A fresh output that no window has used: if it is open afterwards, the second window opened it
  // while restoring the port.
  testsupport::RecordingOutput again({"Own port", "Synth A"});
  DesignerWindow second({tmp.path(), false, &settings}, again, dialogs);
  EXPECT_EQ(second.parts().midi().Title(), "Synth A");
  EXPECT_TRUE(again.IsOpen());
  EXPECT_EQ(second.designer().session().model(), mw::Model::MicrowaveII);
  EXPECT_EQ(second.findChild<QMenu*>("mnuDeviceNumber")->title(), "03");
  EXPECT_EQ(second.parts().numbers().startWave()->Value(), 1000) << "not a remembered value";
  EXPECT_TRUE(dialogs.shown.empty());
  // Nothing restored counts as unsaved work.
  EXPECT_FALSE(second.isWindowModified());
}

// The backup setting comes back as it was left; a value changed by hand to
// anything but "true" leaves it off.
TEST(Remembered, TheBackupSettingComesBack) {
  testsupport::TempFolder tmp;
  QSettings settings(QString::fromStdString((tmp / "ostrane.conf").string()), QSettings::IniFormat);
  testsupport::RecordingOutput output({"Own port", "Synth A"});
  RecordingDesignerDialogs dialogs;
  {
    DesignerWindow first({tmp.path(), false, &settings}, output, dialogs);
    first.findChild<QAction*>("mnuEquipMWII")->trigger();
    first.parts().backUpFirstItem()->trigger();
    // Asserted before closing, so that a later failure points at storing or restoring and not at
    // the menu item.
    ASSERT_TRUE(first.designer().session().backUpFirst());
    EXPECT_TRUE(first.close());
  }
  {
    DesignerWindow second({tmp.path(), false, &settings}, output, dialogs);
    // The session and the menu item are both checked, because a value restored into only one of
    // them would leave the tick and the upload at odds.
    EXPECT_TRUE(second.designer().session().BacksUpBeforeUpload());
    EXPECT_TRUE(second.parts().backUpFirstItem()->isChecked());
    EXPECT_TRUE(second.parts().backUpFirstItem()->isEnabled());
  }
  // Written once the second window is gone, so that nothing it stores on closing can replace the
  // value.
  settings.setValue("session/backUpBeforeUpload", "yes please");
  DesignerWindow third({tmp.path(), false, &settings}, output, dialogs);
  EXPECT_FALSE(third.designer().session().backUpFirst());
  EXPECT_FALSE(third.parts().backUpFirstItem()->isChecked());
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join("\n").toStdString();
}

// The pause between SysEx messages comes back as it was set in the menu.
TEST(Remembered, TheSysexPauseComesBack) {
  testsupport::TempFolder tmp;
  QSettings settings(QString::fromStdString((tmp / "ostrane.conf").string()), QSettings::IniFormat);
  testsupport::RecordingOutput output({"Own port", "Synth A"});
  RecordingDesignerDialogs dialogs;
  {
    DesignerWindow first({tmp.path(), false, &settings}, output, dialogs);
    // The answer the number dialog will give; it must be in place before the menu item is
    // triggered, because the item asks at once.
    dialogs.numberAnswer = 250;
    first.findChild<QAction*>("mnuSysexPause")->trigger();
    ASSERT_EQ(first.designer().session().sysexPause().count(), 250);
    EXPECT_TRUE(first.close());
  }
  DesignerWindow second({tmp.path(), false, &settings}, output, dialogs);
  // The second window asks for nothing, so 250 can only have come from the settings.
  EXPECT_EQ(second.designer().session().sysexPause().count(), 250);
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join("\n").toStdString();
}

TEST(Remembered, AZoomTooLargeForTheScreenOpensSmallerAndSaysSo) {
  testsupport::TempFolder tmp;
  QSettings settings(QString::fromStdString((tmp / "ostrane.conf").string()), QSettings::IniFormat);
  // Stored before the window is built, as if an earlier run on a larger screen had left it.
  settings.setValue("window/zoomPercent", 200);
  testsupport::RecordingOutput output({"Own port"});
  RecordingDesignerDialogs dialogs;
  dialogs.saveAnswer = ostrane::SaveAnswer::Discard;
  DesignerWindow window({tmp.path(), false, &settings}, output, dialogs);
  // The test screen is 800 x 600: the 1286 pixels of the client at 200 %
  // cannot fit.
  ASSERT_LT(window.screen()->availableGeometry().width(), 1286);
  // Two zooms are kept apart: the session holds the one chosen, and the parts hold the one in use.
  // The client is 643 pixels wide at 100 %, which doubles to 1286 at 200 %.
  const int shown = window.parts().shownZoom().percent();
  EXPECT_LT(shown, 200);
  EXPECT_EQ(window.designer().session().zoom().percent(), 200) << "the choice itself stays";
  EXPECT_EQ(window.findChild<QPlainTextEdit*>("Text2")->toPlainText(),
            QStringLiteral("Zoom 200 % does not fit this screen; shown at %1 %").arg(shown));
  // The menu ticks the zoom that is shown, not the 200 that was chosen.
  EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("mnuZoom%1").arg(shown))->isChecked());
  // The fit is demanded only above 100 %. At 100 % the test accepts a window that is larger than
  // the screen.
  if (shown > 100) {
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
  }
  EXPECT_TRUE(window.close());
  // Closing must store the session's choice. Storing the reduced zoom would make one run on a
  // small screen shrink the window for good.
  EXPECT_EQ(settings.value("window/zoomPercent").toInt(), 200)
      << "a larger screen next time shows the zoom chosen";
}

}  // namespace
}  // namespace ostrane_test
