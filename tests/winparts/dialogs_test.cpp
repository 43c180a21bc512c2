// The programs' real message box: modal, answered here by clicking OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/box_answerer.h"
#include "winparts/dialogs.h"

namespace winparts {
namespace {

// Show blocks until the box is closed, so the answer has to come from a timer that fires inside
// the box's own event loop.
TEST(MessageBoxDialogs, ShowsAModalBoxAndReturnsWhenItIsClosed) {
  QWidget parent;
  parent.show();
  MessageBoxDialogs dialogs(&parent);
  QString seenTitle, seenText;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  int answered = 0;
  // Answer the box once it is up; try again until it is.
  std::function<void()> answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      // The lambda refers to answer by reference. That stays valid for each retry, because Show
      // does not return before the box is closed and answer lives until the test ends.
      QTimer::singleShot(10, answer);
      return;
    }
    seenTitle = box->windowTitle();
    seenText = box->text();
    seenIcon = box->icon();
    ++answered;
    box->button(QMessageBox::Ok)->click();
  };
  // Queued before Show, since no line after that call runs while the box is open.
  QTimer::singleShot(0, answer);
  dialogs.Show({"<< Midi Warning >>", " Please select MidiOut port.", BoxIcon::Exclamation});
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(seenTitle, "<< Midi Warning >>");
  EXPECT_EQ(seenText, " Please select MidiOut port.");
  EXPECT_EQ(seenIcon, QMessageBox::Warning);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBoxDialogs, ABoxAskedForWhileAButtonIsHeldOpensOnceAfterTheRelease) {
  QWidget parent;
  auto* button = new QPushButton(QStringLiteral("Hold"), &parent);
  button->resize(80, 30);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  MessageBoxDialogs dialogs(&parent);
  const BoxMessage warning{"<< Midi Warning >>", " Please select MidiOut port.",
                           BoxIcon::Exclamation};
  const BoxMessage report{"Loader", "port lost", BoxIcon::None};
  bool modalDuringPress = false;
  // The lambda runs within the press itself, while the left button is down, so all three requests
  // must be put off.
  QObject::connect(button, &QPushButton::pressed, [&] {
    dialogs.Show(warning);
    dialogs.Show(report);
    dialogs.Show(warning);
    modalDuringPress = QApplication::activeModalWidget() != nullptr;
  });
  testsupport::BoxAnswerer answerer;
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_FALSE(modalDuringPress);
  // Three requests leave two entries: the second warning equals one that already waits and is
  // dropped, and the order of first asking is kept.
  EXPECT_EQ(dialogs.Waiting(), (std::vector<BoxMessage>{warning, report}));
  EXPECT_TRUE(answerer.seen.empty());

  QTest::mouseRelease(button, Qt::LeftButton);
  // The waiting boxes open from the event loop after the release, so the test keeps it running
  // until both are answered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.seen.size() >= 2; }, 10000));
  EXPECT_EQ(answerer.Texts(), (QStringList{" Please select MidiOut port.", "port lost"}));
  EXPECT_TRUE(dialogs.Waiting().empty());

  // With every button up, a box opens at once again.
  answerer.seen.clear();
  // Show returns after the box was answered, so no waiting is needed before the check.
  dialogs.Show(report);
  EXPECT_EQ(answerer.Texts(), QStringList{"port lost"});
}

TEST(MessageBoxDialogs, ABoxAskedForWhileOneIsOpenOpensWhenItIsClosed) {
  QWidget parent;
  parent.show();
  MessageBoxDialogs dialogs(&parent);
  const BoxMessage stopped{"Loader", "Upload stopped", BoxIcon::Exclamation};
  const BoxMessage lost{"Loader", "port lost", BoxIcon::None};
  testsupport::BoxAnswerer answerer;
  std::vector<int> visibleBoxes;
  bool asked = false;
  answerer.whileOpen = [&] {
    int visible = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) ++visible;
    }
    visibleBoxes.push_back(visible);
    // whileOpen runs for the second box too. Without this flag it would ask for a further box each
    // time.
    if (asked) return;
    asked = true;
    // As a timer's report would, from inside the open box's event loop.
    dialogs.Show(lost);
    dialogs.Show(lost);
    EXPECT_EQ(dialogs.Waiting(), std::vector<BoxMessage>{lost});
  };
  dialogs.Show(stopped);
  // One call to Show works off the queue before it returns, so the second box is already answered
  // here. The counts in visibleBoxes show that the two were not open together.
  EXPECT_EQ(answerer.Texts(), (QStringList{"Upload stopped", "port lost"}));
  EXPECT_EQ(visibleBoxes, (std::vector<int>{1, 1}));
  EXPECT_TRUE(dialogs.Waiting().empty());
  EXPECT_FALSE(dialogs.BoxOpen());
}

TEST(MessageBoxDialogs, DetailsGoUnderShowDetails) {
  QWidget parent;
  parent.show();
  MessageBoxDialogs dialogs(&parent);
  testsupport::BoxAnswerer answerer;
  dialogs.Show({"Loader", "2 files could not be written", BoxIcon::Critical, "a: no\nb: no"});
  // Details are left out of this message and must come through as empty text.
  dialogs.Show({"Loader", "nothing more to say", BoxIcon::None});
  ASSERT_EQ(answerer.seen.size(), 2u);
  EXPECT_EQ(answerer.seen[0].text, "2 files could not be written");
  EXPECT_EQ(answerer.seen[0].details, "a: no\nb: no");
  EXPECT_EQ(answerer.seen[1].details, "");
}

}  // namespace
}  // namespace winparts
