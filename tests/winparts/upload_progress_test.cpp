// The SysEx pause, and uploads that take long enough to show their
// progress: paced, cancelled between two messages, or failing part way.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "parts_fixture.h"
#include "support/stored_dumps.h"
#include "support/temp_folder.h"
#include "winparts/syx_actions.h"

namespace winparts_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using winparts::PortWarningPolicy;
using winparts::UploadEnd;
using winparts::UploadOutcome;

// The dialogs are scripted: numberAnswer is what the user would type, so it has to be set before
// the item is triggered. An empty answer stands for a dismissed question.
TEST(SysexPause, TheMenuItemAsksAndTheSessionKeepsTheAnswer) {
  PartsWindow w(LoaderLikeConfig());
  QAction* item = w.parts->sysexPauseItem();
  ASSERT_EQ(item->text(), "SysEx Pause...");
  w.dialogs.numberAnswer = 250;
  item->trigger();
  EXPECT_EQ(w.session.sysexPause(), 250ms);
  ASSERT_EQ(w.dialogs.questions.size(), 1);
  EXPECT_TRUE(w.dialogs.questions[0].contains("0 to 1000")) << w.dialogs.questions[0].toStdString();

  // Giving up keeps the pause.
  w.dialogs.numberAnswer.reset();
  item->trigger();
  EXPECT_EQ(w.session.sysexPause(), 250ms);
}

// Next to the pause: the backup setting, for models that answer requests.
TEST(BackUpFirst, TheMenuItemFollowsThePauseIsOffAndIsOfferedForTheMicrowaveIIOnly) {
  PartsWindow w(LoaderLikeConfig());
  const QList<QAction*> items = w.parts->midi().menu()->actions();
  // Guards the indexing from the end of the list below, where size() - 3 would otherwise go
  // negative.
  ASSERT_GE(items.size(), 3);
  EXPECT_TRUE(items[items.size() - 3]->isSeparator());
  EXPECT_EQ(items[items.size() - 2], w.parts->sysexPauseItem());
  QAction* item = items.back();
  ASSERT_EQ(item, w.parts->backUpFirstItem());
  EXPECT_EQ(item->text(), "Back up the slots this upload overwrites first");
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(item->isEnabled()) << "the Microwave answers no requests";
  EXPECT_FALSE(w.parts->BackupBeforeUpload());

  // What a session call returns is handed to Show, and only then is the item examined.
  w.parts->Show(w.session.ChooseEquipment(winparts::EquipmentItem::MicrowaveII));
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(w.session.backUpFirst());
  // The device changes after the setting was switched on, so the request has to be put together
  // from the session's state at the time of the call, not at the time of the click.
  w.parts->Show(w.session.SetDevice(3));
  const std::optional<winparts::BackupFirst> backup = w.parts->BackupBeforeUpload();
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->model, mw::Model::MicrowaveII);
  EXPECT_EQ(backup->device, 3);
  EXPECT_EQ(backup->input, nullptr) << "no input was given";

  // Back on the Microwave the setting is kept but not offered.
  w.parts->Show(w.session.ChooseEquipment(winparts::EquipmentItem::Microwave));
  // The tick and the enabled state are separate: the item stays checked while disabled, and
  // BackupBeforeUpload yields nothing for this model.
  EXPECT_FALSE(item->isEnabled());
  EXPECT_TRUE(item->isChecked());
  EXPECT_FALSE(w.parts->BackupBeforeUpload());
  // A disabled action ignores trigger(), so the model has to be switched back first. That one
  // click then turns the setting off shows that it was still on after the detour.
  w.parts->Show(w.session.ChooseEquipment(winparts::EquipmentItem::MicrowaveII));
  item->trigger();
  EXPECT_FALSE(w.session.backUpFirst());
  EXPECT_FALSE(w.parts->BackupBeforeUpload());
}

// Four Microwave messages in a folder, the port "Synth A" open.
struct Uploading {
  // The files are stored in capitals while Run asks for "wavd1.syx" and "wavd2.syx", so each
  // upload also relies on a lookup that ignores case. The port is chosen through its menu item, as
  // a user would do it.
  Uploading() {
    tmp.Write("WAVD1.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 1));
    tmp.Write("WAVD2.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 2));
    tmp.Write("WCOD.syx", testsupport::StoredTableDump(mw::Model::Microwave, 3));
    w.parts->midi().PortItems()[1]->trigger();
    w.window->show();
  }
  // Sends two wave dumps, one table dump and then the table select, which is the fourth message
  // and comes from the window instead of a file. The call returns only when the upload has ended,
  // so whatever a test wants to happen midway must be hooked in beforehand.
  winparts::UploadRun Run(std::chrono::milliseconds pause,
                          std::optional<winparts::BackupFirst> backup = std::nullopt) {
    const winparts::UploadRequest request{
        {winparts::WaveDumpUpload("wavd1.syx", mw::Model::Microwave),
         winparts::WaveDumpUpload("wavd2.syx", mw::Model::Microwave),
         winparts::TableDumpUpload(winparts::kTableFile, mw::Model::Microwave)},
        w.parts->TableSelect(),
        PortWarningPolicy::GoOn,
        pause,
        w.window.get(),
        backup};
    return winparts::RunUpload(w.parts->midi(), winparts::FolderFiles(tmp.path()), request,
                               w.dialogs, "Loader");
  }
  // Null while the window has no progress dialog. It is looked up afresh on each call, since the
  // dialog does not outlive the upload.
  QProgressDialog* Progress() const { return w.window->findChild<QProgressDialog*>(); }
  // Adds up the total from the files and the table select, independently of the count that the
  // upload keeps.
  std::size_t AllBytes() const {
    return tmp.Read("WAVD1.syx").size() + tmp.Read("WAVD2.syx").size() +
           tmp.Read("WCOD.syx").size() + w.parts->TableSelect().size();
  }

  // Declared before the window, so the folder is destroyed after it.
  testsupport::TempFolder tmp;
  PartsWindow w{LoaderLikeConfig()};
};

TEST(PacedUpload, WaitsThePauseBetweenMessagesAndSaysWhatWent) {
  Uploading u;
  std::vector<Clock::time_point> handed;
  // Notes the time as each message reaches the fake output. The clock is steady, so a change of
  // the system time cannot distort the gaps.
  u.w.output.onSysex = [&] { handed.push_back(Clock::now()); };
  const winparts::UploadRun run = u.Run(60ms);
  EXPECT_EQ(run.outcome, UploadOutcome::Sent);
  ASSERT_EQ(handed.size(), 4u);
  // Four messages have three gaps of at least 60 ms, which is where the 180 ms expected of the
  // whole upload comes from.
  for (std::size_t i = 1; i < handed.size(); ++i) {
    EXPECT_GE(handed[i] - handed[i - 1], 60ms) << "before message " << i + 1;
  }
  ASSERT_TRUE(run.summary.has_value());
  EXPECT_EQ(run.summary->end, UploadEnd::Complete);
  EXPECT_EQ(run.summary->sent, 4u);
  EXPECT_EQ(run.summary->bytesSent, u.AllBytes());
  EXPECT_EQ(run.summary->port, "Synth A");
  EXPECT_GE(run.summary->took, 180ms);
  EXPECT_TRUE(u.w.dialogs.shown.empty()) << u.w.dialogs.Texts().join("\n").toStdString();
}

TEST(PacedUpload, AShortUploadShowsNoProgress) {
  Uploading u;
  bool shown = false;
  // Looks at every message and keeps a sighting once made. A dialog that exists but is hidden does
  // not count as shown.
  u.w.output.onSysex = [&] {
    if (QProgressDialog* p = u.Progress()) shown = shown || p->isVisible();
  };
  const winparts::UploadRun run = u.Run(0ms);
  EXPECT_EQ(run.outcome, UploadOutcome::Sent);
  EXPECT_EQ(u.w.output.Delivered().size(), 4u);
  EXPECT_FALSE(shown);
  EXPECT_EQ(u.Progress(), nullptr) << "gone once the upload ends";
}

TEST(PacedUpload, CancelStopsBetweenTwoMessages) {
  Uploading u;
  // 3 pauses of 300 ms: long enough to show the progress at once.
  int valueAtCancel = -1;
  // These outlive the callbacks, which write to them by reference while Run is still on the stack.
  bool visibleAtCancel = false;
  u.w.output.onSysex = [&] {
    // The hook runs before the message is added to handed, so a size of 1 means that the second
    // message is just going out. The other calls return at once, so only one click is scheduled.
    if (u.w.output.handed.size() != 1) return;
    // While the pause after the second message runs.
    QTimer::singleShot(100ms, u.w.window.get(), [&] {
      // Runs 100 ms into a pause of 300 ms, which requires the pause to keep processing events. A
      // failed ASSERT leaves only this lambda; the upload then runs on and the checks after Run
      // report it.
      QProgressDialog* progress = u.Progress();
      ASSERT_NE(progress, nullptr);
      visibleAtCancel = progress->isVisible();
      valueAtCancel = progress->value();
      QPushButton* cancel = progress->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      EXPECT_EQ(cancel->text(), "Cancel");
      cancel->click();
    });
  };
  const winparts::UploadRun run = u.Run(300ms);
  EXPECT_TRUE(visibleAtCancel);
  // The progress counts messages already sent, so it stands at 2 during the second pause.
  EXPECT_EQ(valueAtCancel, 2);
  EXPECT_EQ(run.outcome, UploadOutcome::Cancelled);
  ASSERT_TRUE(run.summary.has_value());
  EXPECT_EQ(run.summary->sent, 2u);
  // Only whole messages went: the first two, as the files hold them.
  EXPECT_EQ(u.w.output.HandedBytes(), (std::vector<std::vector<std::uint8_t>>{
                                          u.tmp.Read("WAVD1.syx"), u.tmp.Read("WAVD2.syx")}));
  // Doubling one size is enough because both files are wave dumps for the same model and equally
  // long.
  EXPECT_EQ(run.summary->bytesSent, u.tmp.Read("WAVD1.syx").size() * 2);
  const std::string text = winparts::UploadSummaryText(*run.summary);
  EXPECT_EQ(text.rfind("Cancelled after 2 of 4 messages (", 0), 0u) << text;
  EXPECT_NE(text.find("; 2 not sent"), std::string::npos) << text;
}

TEST(PacedUpload, AFailureStopsAndCountsWhatDidNotGo) {
  Uploading u;
  u.w.output.onSysex = [&] {
    // A size of 2 means that the third message is on its way, so this is the one that fails.
    if (u.w.output.handed.size() == 2) u.w.output.FailSending(9, "the interface went quiet");
  };
  const winparts::UploadRun run = u.Run(0ms);
  // The outcome is NotSent although two messages arrived; how far the upload got is told by the
  // summary alone.
  EXPECT_EQ(run.outcome, UploadOutcome::NotSent);
  ASSERT_TRUE(run.summary.has_value());
  EXPECT_EQ(run.summary->end, UploadEnd::Failed);
  EXPECT_EQ(run.summary->sent, 2u);
  // The failed message is among those handed over but not among those sent. That makes 3 handed, 2
  // sent and 4 - 2 = 2 not sent.
  EXPECT_EQ(u.w.output.handed.size(), 3u) << "nothing after the failed message";
  ASSERT_EQ(u.w.dialogs.shown.size(), 1u) << u.w.dialogs.Texts().join("\n").toStdString();
  EXPECT_TRUE(u.w.dialogs.shown[0].text.contains("the interface went quiet"));
  const std::string text = winparts::UploadSummaryText(*run.summary);
  EXPECT_EQ(text.rfind("Sent 2 of 4 messages (", 0), 0u) << text;
  EXPECT_NE(text.find("to Synth A in "), std::string::npos) << text;
  EXPECT_NE(text.find("; 2 not sent"), std::string::npos) << text;
}

// Without a way to hear the instrument the backup cannot be made: the user
// decides, before anything is sent.
TEST(BackUpFirst, WithoutAnInputTheUserDecidesBeforeAnythingIsSent) {
  Uploading u;
  // The null input stands for a program that cannot listen to the instrument.
  const winparts::BackupFirst backup{nullptr, mw::Model::MicrowaveII, 0};
  u.w.dialogs.answerYes = false;
  winparts::UploadRun run = u.Run(0ms, backup);
  EXPECT_EQ(run.outcome, UploadOutcome::StoppedAtBackup);
  // Stopping at the question leaves no summary at all, not one that counts zero messages, since
  // the upload never began.
  EXPECT_FALSE(run.summary.has_value());
  EXPECT_EQ(run.backupNote, "No backup; nothing was sent");
  EXPECT_TRUE(u.w.output.handed.empty());
  ASSERT_EQ(u.w.dialogs.yesNo.size(), 1u);
  EXPECT_EQ(u.w.dialogs.yesNo[0].title, "Loader");
  EXPECT_EQ(u.w.dialogs.yesNo[0].text,
            "No backup: this program has no MIDI input.\n\nGo on with the upload without a "
            "complete backup?");
  EXPECT_TRUE(u.w.dialogs.shown.empty()) << u.w.dialogs.Texts().join("\n").toStdString();

  // The second run uses the same fixture, so the log of questions goes on from one entry to two,
  // while the four delivered messages all belong to this run.
  u.w.dialogs.answerYes = true;
  run = u.Run(0ms, backup);
  EXPECT_EQ(run.outcome, UploadOutcome::Sent);
  EXPECT_EQ(run.backupNote, "No backup");
  EXPECT_EQ(u.w.output.Delivered().size(), 4u);
  EXPECT_EQ(u.w.dialogs.yesNo.size(), 2u);
}

// Where nothing reaches the instrument, nothing there is overwritten and
// nothing is asked.
TEST(BackUpFirst, NoPortNoQuestion) {
  Uploading u;
  u.w.parts->midi().SwitchOff();
  // A backup is requested, yet the missing port has to be noticed before the question is put. The
  // note stays empty too, as no decision about a backup was made.
  const winparts::UploadRun run =
      u.Run(0ms, winparts::BackupFirst{nullptr, mw::Model::MicrowaveII, 0});
  EXPECT_EQ(run.outcome, UploadOutcome::NotSent);
  EXPECT_TRUE(u.w.dialogs.yesNo.empty());
  EXPECT_TRUE(run.backupNote.empty());
}

}  // namespace
}  // namespace winparts_test
