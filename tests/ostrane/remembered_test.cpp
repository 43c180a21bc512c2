// What Ostrane remembers between runs: port, model, device; the numbers come
// with a design, not with the settings.
#include <gtest/gtest.h>

#include <QSettings>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

TEST(Remembered, PortModelAndDeviceComeBack) {
  testsupport::TempFolder tmp;
  QSettings settings(QString::fromStdString((tmp / "ostrane.conf").string()), QSettings::IniFormat);
  testsupport::RecordingOutput output({"Own port", "Synth A"});
  RecordingDesignerDialogs dialogs;
  dialogs.saveAnswer = ostrane::SaveAnswer::Discard;
  {
    DesignerWindow first({tmp.path(), false, &settings}, output, dialogs);
    first.parts().midi().PortItems()[1]->trigger();
    first.findChild<QAction*>("mnuEquipMWII")->trigger();
    first.findChild<QAction*>("mnuDevice03")->trigger();
    first.parts().numbers().startWave()->SetValue(1200);
    EXPECT_TRUE(first.close());
  }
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

}  // namespace
}  // namespace ostrane_test
