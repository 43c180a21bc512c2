// "Back up the slots this upload overwrites first" from the real window,
// through the real MIDI library, against a Microwave II in software on a
// private JACK server.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "jack_server.h"
#include "midiout/create_input.h"
#include "midiout/create_output.h"
#include "sendwt/control_table.h"
#include "sendwt/midi_messages.h"
#include "support/port_menu.h"
#include "test_instrument.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr mw::Model kMw2 = mw::Model::MicrowaveII;
constexpr int kFirstWave = 1000;  // the designer's slots on the Microwave II
constexpr int kTable = 96;

// What the instrument held before: a wave of its own in every slot the
// design overwrites, and a table.
mw::Wave HeldWave(int number) {
  mw::Wave wave;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    wave[i] = static_cast<std::uint8_t>((number * 7 + static_cast<int>(i) * 3) & 0xFF);
  }
  return wave;
}
const mw::ControlTable kHeldTable = mw::StartEndTable(1010, 1020);

// The designer on a private JACK server with a Microwave II in software
// behind its port, set to the Microwave II, a design generated and the
// backup setting on.
struct BackingUp {
  BackingUp() {
    if (!server.Running()) return;
    server.UseAsDefault();
    synth = std::make_unique<testjack::TestInstrument>(server.Name(), 0,
                                                       testjack::UniqueClientName("synth"));
    output = midiout::CreateOutput(testjack::UniqueClientName("ostrane"));
    input = midiout::CreateInput(testjack::UniqueClientName("ostrane-in"));
    window = std::make_unique<DesignerWindow>(ostrane::DesignerWindowOptions{folder.path(), false},
                                              *output, dialogs);
    window->parts().UseInput(*input);
    window->titleArea().timer()->stop();
    window->show();
    window->titleArea().Tick();
    window->findChild<QAction*>("mnuEquipMWII")->trigger();
    window->harmonicButtons().button(0)->click();
    window->Generate();
    if (!synth->Ok()) return;
    if (QAction* item = testsupport::PortItemNamed(window->parts().midi(), synth->InPort())) {
      item->trigger();
    }
    window->parts().backUpFirstItem()->trigger();
  }
  // The window, output and input go before the server they may still wait for.
  ~BackingUp() {
    window.reset();
    input.reset();
    output.reset();
    synth.reset();
  }

  bool Ready() const {
    return synth && synth->Ok() &&
           window->parts().midi().Title().toStdString() == synth->InPort() &&
           window->designer().session().BacksUpBeforeUpload();
  }
  std::string Problem() const {
    return synth ? synth->Error() + " port: " + window->parts().midi().Title().toStdString()
                 : "no instrument";
  }

  // Everything the design overwrites, as the instrument held it; `skip` is
  // a wave the instrument does not hold.
  std::vector<Bytes> Hold(int skip = 0) {
    std::vector<Bytes> held;
    for (int n = kFirstWave; n < kFirstWave + 61; ++n) {
      if (n == skip) continue;
      held.push_back(mw::BuildWaveDump(kMw2, 0, n, HeldWave(n)));
      synth->Store(held.back());
    }
    held.push_back(mw::BuildWavetableDump(kMw2, 0, kTable, kHeldTable));
    synth->Store(held.back());
    return held;
  }

  void ClickUpload() const { window->findChild<QPushButton*>("UploadCmd")->click(); }
  QString StatusLine() const { return window->findChild<QPlainTextEdit*>("Text2")->toPlainText(); }

  std::vector<std::string> BackupFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("backup-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The design as "Upload Sysex" sends it: 61 waves, the table, the select.
  std::vector<Bytes> Design() const {
    std::vector<Bytes> sent;
    for (int w = 1; w <= 61; ++w) sent.push_back(folder.Read("wavd" + std::to_string(w) + ".syx"));
    sent.push_back(folder.Read("WCOD.syx"));
    sent.push_back(window->designer().session().TableSelect());
    return sent;
  }

  // Messages the instrument received that are not requests.
  std::vector<Bytes> Dumps() const {
    std::vector<Bytes> dumps;
    for (const Bytes& m : synth->Arrived()) {
      if (m.size() > 9) dumps.push_back(m);
    }
    return dumps;
  }

  testjack::JackServer server;
  testsupport::TempFolder folder;
  RecordingDesignerDialogs dialogs;
  std::unique_ptr<testjack::TestInstrument> synth;
  std::unique_ptr<midiout::Output> output;
  std::unique_ptr<midiout::Input> input;
  std::unique_ptr<DesignerWindow> window;
};

Bytes Joined(const std::vector<Bytes>& messages) {
  Bytes all;
  for (const Bytes& m : messages) all.insert(all.end(), m.begin(), m.end());
  return all;
}

TEST(DesignerBackup, TheBackupHoldsWhatTheSlotsHeldThenTheDesignArrives) {
  BackingUp b;
  MWT_REQUIRE_JACK(b.server);
  ASSERT_TRUE(b.Ready()) << b.Problem();
  const std::vector<Bytes> held = b.Hold();
  b.ClickUpload();

  EXPECT_TRUE(b.dialogs.asked.empty()) << b.dialogs.asked[0].text.toStdString();
  EXPECT_TRUE(b.dialogs.shown.empty()) << b.dialogs.Texts().join("\n").toStdString();
  EXPECT_TRUE(b.dialogs.choices.empty()) << "the input was found by its client";
  const std::vector<std::string> files = b.BackupFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(b.folder.Read(files[0]), Joined(held)) << "waves in order, then the table";
  const QString status = b.StatusLine();
  EXPECT_TRUE(status.startsWith(
      QString::fromStdString("Backed up 62 of 62 slots to " + files[0] + ". Sent 63 messages (")))
      << status.toStdString();

  // Every request went before the design, which then arrives whole.
  const std::vector<Bytes> design = b.Design();
  ASSERT_TRUE(b.synth->WaitForArrivals(62 + design.size(), 60s)) << b.synth->Arrived().size();
  const auto requests = b.synth->Requests();
  ASSERT_EQ(requests.size(), 62u);
  EXPECT_EQ(requests.front(), std::make_pair(true, kFirstWave));
  EXPECT_EQ(requests.back(), std::make_pair(false, kTable));
  const std::vector<Bytes> arrived = b.synth->Arrived();
  EXPECT_EQ(std::vector<Bytes>(arrived.begin() + 62, arrived.end()), design);

  // Backing up the same slots again brings the uploaded design back, byte
  // for byte: the 61 waves, then the table.
  b.ClickUpload();
  std::vector<std::string> again = b.BackupFiles();
  ASSERT_EQ(again.size(), 2u);
  std::erase(again, files[0]);
  EXPECT_EQ(b.folder.Read(again[0]), Joined({design.begin(), design.begin() + 62}));
}

TEST(DesignerBackup, ASlotThatDoesNotAnswerAsksAndNoSendsNothingYesSendsTheDesign) {
  BackingUp b;
  MWT_REQUIRE_JACK(b.server);
  ASSERT_TRUE(b.Ready()) << b.Problem();
  const std::vector<Bytes> held = b.Hold(1030);
  b.dialogs.answerYes = false;
  b.ClickUpload();

  ASSERT_EQ(b.dialogs.asked.size(), 1u) << b.dialogs.Texts().join("\n").toStdString();
  const std::vector<std::string> files = b.BackupFiles();
  ASSERT_EQ(files.size(), 1u) << "what did answer is kept";
  EXPECT_EQ(b.folder.Read(files[0]), Joined(held));
  const QString question = b.dialogs.asked[0].text;
  EXPECT_TRUE(
      question.startsWith("The backup is not complete: 1 of 62 slots did not answer: wave "
                          "1030"))
      << question.toStdString();
  EXPECT_TRUE(question.contains(QString::fromStdString("What did answer is in " + files[0] + ".")))
      << question.toStdString();
  EXPECT_TRUE(question.endsWith("Go on with the upload without a complete backup?"))
      << question.toStdString();
  EXPECT_TRUE(b.StatusLine().endsWith("; nothing was sent")) << b.StatusLine().toStdString();
  EXPECT_EQ(b.window->findChild<QPushButton*>("UploadCmd")->text(), "Upload Sysex");
  // The slot was asked for twice; nothing of the design went.
  QTest::qWait(300);
  EXPECT_EQ(b.synth->Requests().size(), 63u);
  EXPECT_TRUE(b.Dumps().empty()) << b.Dumps().size() << " dumps arrived";

  b.dialogs.answerYes = true;
  b.ClickUpload();
  EXPECT_EQ(b.dialogs.asked.size(), 2u);
  EXPECT_EQ(b.BackupFiles().size(), 2u) << "a second backup beside the first";
  const std::vector<Bytes> design = b.Design();
  ASSERT_TRUE(b.synth->WaitForArrivals(2 * 63 + design.size(), 60s)) << b.synth->Arrived().size();
  EXPECT_EQ(b.Dumps(), design);
  EXPECT_TRUE(b.StatusLine().contains(". Sent 63 messages (")) << b.StatusLine().toStdString();
}

}  // namespace
}  // namespace ostrane_test
