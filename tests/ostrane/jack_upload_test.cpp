// One upload from the real window through the real MIDI library to a client
// of a private JACK server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "jack_receiver.h"
#include "jack_server.h"
#include "midiout/create_output.h"
#include "support/port_menu.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

using namespace std::chrono_literals;

// Uploads a generated design through the MIDI library to a JACK client and compares the messages
// that arrive with the files in the folder. The first test sets everything up by hand; the others
// use JackDesigner, which picks the receiver's port and generates in its constructor. One test
// cancels a slowed upload, and the DesignerJackLoss tests pause or kill the server before, during
// or without an upload and expect one box and a closed port. MWT_REQUIRE_JACK comes before any use
// of the window, and the server is made the default before the window looks for ports.
TEST(DesignerJackUpload, TheDesignArrivesWholeAndInOrder) {
  testjack::JackServer server;
  MWT_REQUIRE_JACK(server);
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
    // This number must come back as the ninth byte of the last message expected below.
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
  // The upload closes with an 11-byte message that is in no file; it selects table 35, set above.
  sent.push_back({0xF0, 0x3E, 0x00, 0x00, 0x60, 0x00, 0x01, 0x07, 35, 0x7F, 0xF7});
  std::vector<std::uint8_t> all;
  for (const auto& m : sent) all.insert(all.end(), m.begin(), m.end());
  // 61 * 139 + 264 + 11 = 8754 bytes. This stops the test early if a file was missing or short,
  // before it waits for bytes that cannot come.
  ASSERT_EQ(all.size(), 61u * 139 + 264 + 11);

  // A generous limit for a slow machine, not a claim about timing.
  ASSERT_TRUE(receiver.WaitForBytes(all.size(), 60s))
      << receiver.Bytes().size() << " of " << all.size() << " bytes arrived";
  EXPECT_EQ(receiver.Bytes(), all);
  const auto events = receiver.Events();
  // Equal byte streams could still be cut at the wrong places; comparing the events one by one
  // checks that each message arrived as a unit.
  ASSERT_EQ(events.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(events[i].bytes, sent[i]) << "message " << i;
  }
}

// The designer on a private JACK server, its port chosen and a design
// generated: ready for "Upload Sysex".
struct JackDesigner {
  JackDesigner() {
    // Without a server the window stays null. A test must therefore pass MWT_REQUIRE_JACK before
    // it calls Ready() or any other method here that uses the window.
    if (!server.Running()) return;
    server.UseAsDefault();
    window = std::make_unique<DesignerWindow>(ostrane::DesignerWindowOptions{folder.path(), false},
                                              *output, dialogs);
    window->titleArea().timer()->stop();
    window->show();
    window->titleArea().Tick();
    window->Generate();
    // If the port is not listed nothing is chosen, the title does not match, and Ready() reports
    // it.
    if (QAction* item = testsupport::PortItemNamed(window->parts().midi(), receiver.PortName())) {
      item->trigger();
    }
  }
  // The output goes before the server it may still wait for.
  ~JackDesigner() {
    // The window was built on *output, so it has to go before the output does.
    window.reset();
    output.reset();
  }

  bool Ready() const {
    return receiver.Ok() && window->parts().midi().Title().toStdString() == receiver.PortName();
  }
  QString Title() const { return window->parts().midi().Title(); }
  void ClickUpload() const { window->findChild<QPushButton*>("UploadCmd")->click(); }
  QString StatusLine() const { return window->findChild<QPlainTextEdit*>("Text2")->toPlainText(); }

  // The order of these members matters: the receiver's initialiser asks the server for its name,
  // so the server must be constructed first.
  testjack::JackServer server;
  testjack::JackReceiver receiver{server.Name()};
  testsupport::TempFolder folder;
  RecordingDesignerDialogs dialogs;
  std::unique_ptr<midiout::Output> output =
      midiout::CreateOutput(testjack::UniqueClientName("ostrane"));
  std::unique_ptr<DesignerWindow> window;
};

// The design's messages as "Upload Sysex" sends them: 61 waves, the table,
// then the table select.
std::vector<std::vector<std::uint8_t>> DesignMessages(const testsupport::TempFolder& folder,
                                                      int table) {
  // The position in this list is the place in the upload, so the first n entries are what a
  // receiver should hold after n messages.
  std::vector<std::vector<std::uint8_t>> sent;
  for (int w = 1; w <= 61; ++w) sent.push_back(folder.Read("wavd" + std::to_string(w) + ".syx"));
  sent.push_back(folder.Read("WCOD.syx"));
  sent.push_back({0xF0, 0x3E, 0x00, 0x00, 0x60, 0x00, 0x01, 0x07, static_cast<std::uint8_t>(table),
                  0x7F, 0xF7});
  return sent;
}

TEST(DesignerJackUpload, APacedUploadShowsItsProgressAndCancelStopsBetweenMessages) {
  JackDesigner d;
  MWT_REQUIRE_JACK(d.server);
  ASSERT_TRUE(d.Ready()) << d.receiver.Error() << d.Title().toStdString();
  d.dialogs.numberAnswer = 100;
  d.window->parts().sysexPauseItem()->trigger();
  ASSERT_EQ(d.window->designer().session().sysexPause(), 100ms);

  // Once a few messages have arrived, press Cancel in the progress dialog.
  int valueAtCancel = -1;
  QTimer watch;
  watch.setInterval(10);
  // ClickUpload() returns only when the upload is over, so Cancel has to be pressed from a timer
  // that fires while the upload keeps events running.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* progress = d.window->findChild<QProgressDialog*>();
    if (progress == nullptr || !progress->isVisible() || d.receiver.Events().size() < 3) return;
    // Stopped before the click, so a later tick cannot press Cancel again or overwrite the value
    // noted.
    watch.stop();
    valueAtCancel = progress->value();
    progress->findChild<QPushButton*>()->click();
  });
  watch.start();
  d.ClickUpload();
  watch.stop();

  ASSERT_GE(valueAtCancel, 3) << "the progress counts the messages sent";
  const QString status = d.StatusLine();
  ASSERT_TRUE(status.startsWith("Cancelled after ")) << status.toStdString();
  // The third word of the line: "Cancelled after 7 of 63 messages" gives 7.
  const int sent = status.section(' ', 2, 2).toInt();
  // The count may be higher than the value noted at the click, as a message already under way can
  // still be finished.
  EXPECT_GE(sent, valueAtCancel);
  EXPECT_LT(sent, 63);
  EXPECT_TRUE(status.contains(QStringLiteral(" of 63 messages ("))) << status.toStdString();
  // Sent and unsent messages must add up to 63: after 7 sent, the line ends in "; 56 not sent".
  EXPECT_TRUE(status.endsWith(QStringLiteral("; %1 not sent").arg(63 - sent)))
      << status.toStdString();
  EXPECT_EQ(d.window->findChild<QPushButton*>("UploadCmd")->text(), "Upload Sysex");
  EXPECT_TRUE(d.dialogs.shown.empty()) << d.dialogs.Texts().join("\n").toStdString();

  // Exactly the messages counted arrive, each whole, and nothing after them.
  const auto all = DesignMessages(d.folder, 32);
  std::size_t bytes = 0;
  // Messages differ in length, so the number of bytes to wait for is summed over the first sent
  // entries.
  for (int i = 0; i < sent; ++i) bytes += all[static_cast<std::size_t>(i)].size();
  ASSERT_TRUE(d.receiver.WaitForBytes(bytes, 10s)) << d.receiver.Bytes().size();
  // Three more pauses' worth of waiting: a message that still went out after Cancel would arrive
  // now and spoil the count.
  QTest::qWait(300);
  const auto events = d.receiver.Events();
  ASSERT_EQ(events.size(), static_cast<std::size_t>(sent));
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].bytes, all[i]) << i;
}

// How long the window gets to notice a loss by itself: a generous limit for
// a slow machine, not a timing claim.
constexpr int kNoticeLimit = 10000;

TEST(DesignerJackLoss, AStalledServerFailsTheUploadWithTheCountOfLostMessages) {
  JackDesigner d;
  MWT_REQUIRE_JACK(d.server);
  ASSERT_TRUE(d.Ready()) << d.receiver.Error() << d.Title().toStdString();
  // A paused server still exists but no longer runs its cycles, so the messages handed over go
  // nowhere and the upload has to give up by itself.
  d.server.Pause();
  d.ClickUpload();

  ASSERT_EQ(d.dialogs.shown.size(), 1u) << d.dialogs.Texts().join("\n").toStdString();
  const QString text = d.dialogs.shown[0].text;
  EXPECT_TRUE(text.contains("SysEx message not sent")) << text.toStdString();
  EXPECT_TRUE(text.contains("stopped running its cycles")) << text.toStdString();
  const QString status = d.StatusLine();
  // Messages are counted only if they really went out, so none of the 63 may appear as sent.
  EXPECT_TRUE(status.startsWith("Sent 0 of 63 messages (0 bytes) to ")) << status.toStdString();
  EXPECT_TRUE(status.endsWith("; 63 not sent")) << status.toStdString();
  EXPECT_EQ(d.Title(), "MidiOff");
  EXPECT_EQ(d.window->findChild<QPushButton*>("UploadCmd")->text(), "Upload Sysex");

  // The server then dies: that port was already reported.
  d.server.Kill();
  d.receiver.Leave();
  // Four watch intervals give the port several chances to notice the dead server; the number of
  // boxes must still be one.
  QTest::qWait(4 * static_cast<int>(winparts::MidiPort::kWatchInterval.count()));
  EXPECT_EQ(d.dialogs.shown.size(), 1u) << d.dialogs.Texts().join("\n").toStdString();
  EXPECT_TRUE(d.receiver.Bytes().empty()) << "nothing left the frozen server";
}

TEST(DesignerJackLoss, AServerKilledWhileTheUploadWaitsFailsIt) {
  JackDesigner d;
  MWT_REQUIRE_JACK(d.server);
  ASSERT_TRUE(d.Ready()) << d.receiver.Error() << d.Title().toStdString();
  d.server.Pause();
  // The upload holds this thread until it fails, so the kill comes from another one. The half
  // second lets the upload begin waiting on the paused server first.
  std::thread killer([&] {
    std::this_thread::sleep_for(500ms);
    d.server.Kill();
  });
  d.ClickUpload();
  // The thread uses d by reference and must have ended before d is used further or destroyed.
  killer.join();
  d.receiver.Leave();

  ASSERT_EQ(d.dialogs.shown.size(), 1u) << d.dialogs.Texts().join("\n").toStdString();
  const QString text = d.dialogs.shown[0].text;
  EXPECT_TRUE(text.contains("SysEx message not sent")) << text.toStdString();
  EXPECT_TRUE(text.contains("JACK server")) << text.toStdString();
  EXPECT_TRUE(d.StatusLine().endsWith("; 63 not sent")) << d.StatusLine().toStdString();
  EXPECT_EQ(d.Title(), "MidiOff");
  QTest::qWait(4 * static_cast<int>(winparts::MidiPort::kWatchInterval.count()));
  EXPECT_EQ(d.dialogs.shown.size(), 1u) << "shown once";
}

TEST(DesignerJackLoss, AServerDyingWhileIdleIsShownAtOnceAndOnce) {
  JackDesigner d;
  MWT_REQUIRE_JACK(d.server);
  ASSERT_TRUE(d.Ready()) << d.receiver.Error() << d.Title().toStdString();
  d.server.Kill();
  d.receiver.Leave();

  // No send, no click: the window finds out by itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.Title() == "MidiOff"; }, kNoticeLimit));
  ASSERT_EQ(d.dialogs.shown.size(), 1u) << d.dialogs.Texts().join("\n").toStdString();
  const QString text = d.dialogs.shown[0].text;
  EXPECT_TRUE(text.startsWith(QString::fromStdString("MIDI port \"" + d.receiver.PortName())))
      << text.toStdString();
  EXPECT_TRUE(text.contains("stopped")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("the port is closed")) << text.toStdString();
  // Several more watch intervals pass, to show that the closed port is not reported a second time.
  QTest::qWait(4 * static_cast<int>(winparts::MidiPort::kWatchInterval.count()));
  EXPECT_EQ(d.dialogs.shown.size(), 1u) << "shown once";
}

}  // namespace
}  // namespace ostrane_test
