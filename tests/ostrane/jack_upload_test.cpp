// One upload from the real window through the real MIDI library to a client
// of a private JACK server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "jack_receiver.h"
#include "jack_server.h"
#include "midiout/create_output.h"
#include "support/port_menu.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

using namespace std::chrono_literals;

TEST(DesignerJackUpload, TheDesignArrivesWholeAndInOrder) {
  testjack::JackServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  server.UseAsDefault();
  testjack::JackReceiver receiver(server.Name());
  ASSERT_TRUE(receiver.Ok()) << receiver.Error();

  testsupport::TempFolder folder;
  RecordingDesignerDialogs dialogs;
  auto output = midiout::CreateOutput(testjack::UniqueClientName("ostrane"));
  {
    DesignerWindow window({folder.path(), false}, *output, dialogs);
    window.titleArea().timer()->stop();
    window.show();
    window.titleArea().Tick();
    window.harmonicButtons().button(0)->click();
    window.parts().numbers().waveTable()->SetValue(35);
    window.Generate();

    winparts::MidiPort& port = window.parts().midi();
    QAction* item = testsupport::PortItemNamed(port, receiver.PortName());
    ASSERT_NE(item, nullptr) << receiver.PortName() << " is not in the MidiOut menu";
    item->trigger();
    ASSERT_EQ(port.Title(), QString::fromStdString(receiver.PortName()));
    window.findChild<QPushButton*>("UploadCmd")->click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join("\n").toStdString();
  }

  std::vector<std::vector<std::uint8_t>> sent;
  for (int w = 1; w <= 61; ++w) sent.push_back(folder.Read("wavd" + std::to_string(w) + ".syx"));
  sent.push_back(folder.Read("WCOD.syx"));
  sent.push_back({0xF0, 0x3E, 0x00, 0x00, 0x60, 0x00, 0x01, 0x07, 35, 0x7F, 0xF7});
  std::vector<std::uint8_t> all;
  for (const auto& m : sent) all.insert(all.end(), m.begin(), m.end());
  ASSERT_EQ(all.size(), 61u * 139 + 264 + 11);

  // A generous limit for a slow machine, not a claim about timing.
  ASSERT_TRUE(receiver.WaitForBytes(all.size(), 60s))
      << receiver.Bytes().size() << " of " << all.size() << " bytes arrived";
  EXPECT_EQ(receiver.Bytes(), all);
  const auto events = receiver.Events();
  ASSERT_EQ(events.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(events[i].bytes, sent[i]) << "message " << i;
  }
}

}  // namespace
}  // namespace ostrane_test
