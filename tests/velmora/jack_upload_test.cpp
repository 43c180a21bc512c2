// Velmora end to end: the real window uploads through the real MIDI output
// library to a receiving client on a private JACK server.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <chrono>

#include "jack_receiver.h"
#include "jack_server.h"
#include "midiout/create_output.h"
#include "support/port_menu.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

using namespace std::chrono_literals;
constexpr auto kArrival = 30s;  // a generous limit, not a timing claim

TEST(VelmoraOverJack, UploadAndAuditionArriveWholeAndInOrder) {
  // Locals are destroyed in reverse order, so the server, declared first, outlives the receiver,
  // the output and the window that depend on it.
  testjack::JackServer server;
  MWT_REQUIRE_JACK(server);
  // Must come before CreateOutput, so that the output's client finds this private server and not
  // another one on the machine.
  server.UseAsDefault();
  testjack::JackReceiver receiver(server.Name());
  ASSERT_TRUE(receiver.Ok()) << receiver.Error();

  testsupport::TempFolder folder;
  folder.Write("saw.wav", WavOfSamples(Ramp(0, 4)));
  testsupport::RecordingDialogs dialogs;
  auto output = midiout::CreateOutput(testjack::UniqueClientName("velmora-e2e"));
  {
    wavloader::FrmMain window(*output, dialogs, folder.path());
    window.show();
    winparts::MidiPort& port = window.parts().midi();
    QAction* item = testsupport::PortItemNamed(port, receiver.PortName());
    // Checked before the trigger, which would otherwise go through a null pointer when the
    // receiver's port is not listed.
    ASSERT_NE(item, nullptr) << receiver.PortName() << " is not in the MidiOut menu";
    item->trigger();
    ASSERT_EQ(port.Title().toStdString(), receiver.PortName());

    window.parts().menus().ChooseEquipment(winparts::EquipmentItem::MicrowaveII);
    window.side(Side::Start).LoadFile("saw.wav");
    window.side(Side::End).LoadFile("saw.wav");
    // Both sides load the same file. Inverting the end side makes the two dumps carry different
    // samples, so sending them in the wrong order would be noticed.
    window.side(Side::End).invert()->click();
    // Generating comes before the upload because the upload sends the .syx files that this step
    // writes.
    QTest::mouseClick(window.generateButton(), Qt::LeftButton);
    QTest::mouseClick(window.uploadButton(), Qt::LeftButton);
    QTest::mousePress(window.parts().audition().button(), Qt::RightButton);

    // The three dumps are read back from the files on disk. The SysEx message after them is
    // spelled out byte by byte, so it does not depend on the program's own code. The last entry is
    // a note-on for key 58 at velocity 127, which the right-button press on the audition button
    // must send after the upload.
    std::vector<std::vector<std::uint8_t>> expected{
        folder.Read("WAVD1.syx"),
        folder.Read("WAVD2.syx"),
        folder.Read("WCOD.syx"),
        {0xF0, 0x3E, 0x0E, 0x00, 0x20, 0x00, 0x00, 0x19, 0x60, 0xF7},
        {0x90, 58, 127}};
    std::size_t total = 0;
    for (const auto& m : expected) total += m.size();
    // The expected dumps come from the program itself, so a dump of the wrong size would still
    // match what was received. The fixed 137 catches that.
    ASSERT_EQ(expected[0].size(), 137u);
    ASSERT_TRUE(receiver.WaitForBytes(total, kArrival))
        << receiver.Bytes().size() << " of " << total << " bytes arrived";
    const auto events = receiver.Events();
    // The wait above counts bytes only. Comparing the number of events, and then each event, also
    // catches messages that were joined, split or reordered on the way.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(events[i].bytes, expected[i]) << "message " << i;
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join("\n").toStdString();
    window.close();
    EXPECT_FALSE(output->IsOpen()) << "shut-down closes the port";
  }
}

// A generous limit for a slow machine, not a timing claim.
constexpr int kNoticeLimit = 10000;

// The receiver leaves while nothing is being sent, so only the window's own port watch can notice.
// The port must go back to "MidiOff", the output must be closed, and one box must name the port
// that was lost.
TEST(VelmoraOverJack, APortVanishingWhileIdleIsShownAtOnceAndOnce) {
  testjack::JackServer server;
  MWT_REQUIRE_JACK(server);
  server.UseAsDefault();
  testjack::JackReceiver receiver(server.Name());
  ASSERT_TRUE(receiver.Ok()) << receiver.Error();
  testsupport::TempFolder folder;
  testsupport::RecordingDialogs dialogs;
  auto output = midiout::CreateOutput(testjack::UniqueClientName("velmora-loss"));
  {
    wavloader::FrmMain window(*output, dialogs, folder.path());
    window.show();
    winparts::MidiPort& port = window.parts().midi();
    QAction* item = testsupport::PortItemNamed(port, receiver.PortName());
    ASSERT_NE(item, nullptr) << receiver.PortName() << " is not in the MidiOut menu";
    item->trigger();
    ASSERT_EQ(port.Title().toStdString(), receiver.PortName());

    receiver.Leave();
    // No send, no click: the window finds out by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.Title() == "MidiOff"; }, kNoticeLimit));
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.Texts().join("\n").toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromStdString(receiver.PortName())));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QRegularExpression("vanished|disconnected")))
        << dialogs.shown[0].text.toStdString();
    // Gives the watch several more intervals in which it could report the same loss again. Without
    // this wait, the check for a single box would prove little.
    QTest::qWait(4 * static_cast<int>(winparts::MidiPort::kWatchInterval.count()));
    EXPECT_EQ(dialogs.shown.size(), 1u) << "shown once";
    EXPECT_FALSE(output->IsOpen());
  }
}

}  // namespace
}  // namespace velmora_test
