// The "MidiOut" menu, the port check and the display of output errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "parts_fixture.h"
#include "support/scoped_env.h"

namespace winparts_test {
namespace {

QStringList ItemTexts(const winparts::MidiPort& port) {
  QStringList texts;
  for (QAction* a : port.PortItems()) texts << a->text();
  return texts;
}

// The eight entries are Off, three ports, the preview, a separator and two settings. Each port
// item carries its index in the item property. Listing the ports must not open or close anything,
// so the output's event list stays empty.
TEST(MidiPort, StartUpListsEveryPortUnderOffAndOpensNothing) {
  PartsWindow w(LoaderLikeConfig(), {"Own port", "Synth A", "Synth B"});
  winparts::MidiPort& port = w.parts->midi();
  EXPECT_EQ(port.Title(), "MidiOut");
  const QList<QAction*> actions = port.menu()->actions();
  ASSERT_EQ(actions.size(), 8);
  EXPECT_EQ(actions[0]->objectName(), "mnuMidiOutOff");
  EXPECT_EQ(actions[0]->text(), "Off");
  // The preview comes after the ports, the settings below them all.
  EXPECT_EQ(actions[4], port.PreviewItem());
  EXPECT_EQ(actions[4]->text(), "Preview (this computer)");
  EXPECT_TRUE(actions[5]->isSeparator());
  EXPECT_EQ(actions[6]->text(), "SysEx Pause...");
  EXPECT_EQ(actions[7]->text(), "Back up the slots this upload overwrites first");
  EXPECT_EQ(ItemTexts(port), (QStringList{"Own port", "Synth A", "Synth B"}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(port.PortItems()[k]->property("item").toInt(), k);
  EXPECT_TRUE(w.output.events.empty());
}

TEST(MidiPort, NoPortsLeavesOffAndTheOwnPort) {
  PartsWindow w(LoaderLikeConfig(), {"Own port"});
  EXPECT_EQ(ItemTexts(w.parts->midi()), QStringList{"Own port"});
}

TEST(MidiPort, OpeningTheMenuListsThePortsAgain) {
  PartsWindow w(LoaderLikeConfig(), {"Own port"});
  w.output.SetPortNames({"Own port", "Plugged in later"});
  QMenu* menu = w.parts->midi().menu();
  // Showing the menu is what makes it read the port names again. popup returns at once, so the
  // test goes on without a choice being made.
  menu->popup(QPoint(0, 0));
  menu->hide();
  EXPECT_EQ(ItemTexts(w.parts->midi()), (QStringList{"Own port", "Plugged in later"}));
  // The items are fetched afresh, since the list changed when the menu opened. Item 1 maps to port
  // 0.
  w.parts->midi().PortItems()[1]->trigger();
  EXPECT_EQ(w.output.OpenPort(), 0);
  EXPECT_EQ(w.parts->midi().Title(), "Plugged in later");
}

// Port numbers lag one behind the items, because item 0 stands for the program's own port,
// numbered -1. Item 2 thus opens port 1.
struct ChooseCase {
  const char* name;
  int item;
  int port;
  const char* title;
};

class ChoosingItem : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChoosingItem, ClosesThenOpensPortKMinusOneUnderItsName) {
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[GetParam().item]->trigger();
  // Two closes come before the open although no port was open, so an output has to accept a close
  // with nothing to close.
  EXPECT_EQ(w.output.events, (std::vector<std::string>{"close", "close",
                                                       "open " + std::to_string(GetParam().port)}));
  EXPECT_EQ(w.output.OpenPort(), GetParam().port);
  EXPECT_EQ(w.parts->midi().Title(), GetParam().title);
  EXPECT_TRUE(w.parts->midi().PortChosen());
  EXPECT_TRUE(w.dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Items, ChoosingItem,
                         ::testing::Values(ChooseCase{"OwnPort", 0, -1, "Own port"},
                                           ChooseCase{"LastPort", 2, 1, "Synth B"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MidiPort, OffClosesAndSaysMidiOffThenAPortLeadsOut) {
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[1]->trigger();
  // Drops the events of the first choice, so that only the close from Off is compared.
  w.output.events.clear();
  w.parts->midi().menu()->actions()[0]->trigger();
  EXPECT_EQ(w.output.events, std::vector<std::string>{"close"});
  EXPECT_FALSE(w.output.IsOpen());
  EXPECT_EQ(w.parts->midi().Title(), "MidiOff");
  EXPECT_FALSE(w.parts->midi().PortChosen());
  w.parts->midi().PortItems()[2]->trigger();
  EXPECT_EQ(w.parts->midi().Title(), "Synth B");
}

TEST(MidiPort, PortThatFailsToOpenIsReportedAndLeavesMidiOff) {
  PartsWindow w(LoaderLikeConfig());
  // FailOpening takes the port number, not the item: port 0 belongs to item 1.
  w.output.FailOpening(0);
  w.parts->midi().PortItems()[1]->trigger();
  // The title must not show the name of a port that failed to open, because the port check goes by
  // the title.
  EXPECT_EQ(w.parts->midi().Title(), "MidiOff");
  ASSERT_EQ(w.dialogs.shown.size(), 1u);
  EXPECT_EQ(w.dialogs.shown[0].text, "port 0 cannot be opened");
  EXPECT_EQ(w.dialogs.shown[0].title, "Loader");
}

TEST(MidiPort, PortThatGoesAwayIsReportedAndTheTitleSaysMidiOff) {
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[1]->trigger();
  w.output.LosePort(4, "Synth A went away");
  EXPECT_EQ(w.dialogs.Texts(), QStringList{"Synth A went away"});
  EXPECT_EQ(w.parts->midi().Title(), "MidiOff");
  // CheckPort shows the warning itself and returns false, which leaves the caller to decide
  // whether to go on.
  EXPECT_FALSE(w.parts->midi().CheckPort()) << "the next upload warns";
}

TEST(MidiPort, ALossNoticedInTheBackgroundIsShownWithoutASend) {
  PartsWindow w(LoaderLikeConfig());
  winparts::MidiPort& port = w.parts->midi();
  port.PortItems()[1]->trigger();
  // The loss raises no report of its own here. It is found when the watch timer next asks the
  // output.
  w.output.LosePortQuietly(5, "the JACK server stopped; the port is closed");
  // No send and no click: the port watch asks the output by itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return port.Title() == "MidiOff"; }, 10000));
  EXPECT_EQ(w.dialogs.Texts(), QStringList{"the JACK server stopped; the port is closed"});
  EXPECT_TRUE(w.output.handed.empty());
  const int checks = w.output.noticeChecks;
  // At least two more checks have to pass, so the box count below shows that a loss already
  // reported is not shown again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.output.noticeChecks > checks + 1; }, 10000));
  EXPECT_EQ(w.dialogs.shown.size(), 1u) << "shown once";
}

TEST(MidiPort, ShutDownStopsWatchingThePort) {
  PartsWindow w(LoaderLikeConfig());
  EXPECT_TRUE(w.parts->midi().watch()->isActive());
  EXPECT_LE(w.parts->midi().watch()->interval(), 1000) << "a loss shows within about a second";
  w.parts->Shutdown();
  // A timer left running would go on asking an output whose port Shutdown has closed.
  EXPECT_FALSE(w.parts->midi().watch()->isActive());
}

TEST(MidiPort, InformationWhileThePortStaysOpenChangesNothing) {
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[2]->trigger();
  // Code 0 is information and the port is still open, so neither the title nor the boxes may
  // change.
  w.output.InjectError(0, "still here");
  EXPECT_EQ(w.parts->midi().Title(), "Synth B");
  EXPECT_TRUE(w.dialogs.shown.empty());
}

TEST(MidiPort, AmpersandInAPortNameIsShownAsItIs) {
  PartsWindow w(LoaderLikeConfig(), {"Own", "Drum & Bass"});
  QAction* item = w.parts->midi().PortItems()[1];
  EXPECT_EQ(item->text(), "Drum && Bass");  // "&&" displays one "&"
  item->trigger();
  // Title gives the plain name, while the menu's own title has to double the ampersand, since Qt
  // takes a single one as the mark of a shortcut key.
  EXPECT_EQ(w.parts->midi().Title(), "Drum & Bass");
  EXPECT_EQ(w.parts->midi().menu()->title(), "Drum && Bass");
}

struct CheckCase {
  const char* name;
  std::vector<std::string> ports;
  int chooseItem;  // -1: none, -2: "Off"
  bool chosen;
};

class PortCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PortCheck, WarnsWhenTheTitleNamesNoPort) {
  const CheckCase& c = GetParam();
  PartsWindow w(LoaderLikeConfig(), c.ports);
  if (c.chooseItem >= 0) w.parts->midi().PortItems()[c.chooseItem]->trigger();
  if (c.chooseItem == -2) w.parts->midi().SwitchOff();
  EXPECT_EQ(w.parts->midi().CheckPort(), c.chosen);
  if (c.chosen) {
    EXPECT_TRUE(w.dialogs.shown.empty());
    return;
  }
  ASSERT_EQ(w.dialogs.shown.size(), 1u);
  EXPECT_EQ(w.dialogs.shown[0].title, "<< Midi Warning >>");
  EXPECT_EQ(w.dialogs.shown[0].text, " Please select MidiOut port.");
  EXPECT_EQ(w.dialogs.shown[0].icon, winparts::BoxIcon::Exclamation);
}

// The check goes by the title's text and not by whether a port is open. A port that is itself
// called MidiOut or MidiOff therefore counts as not chosen, although its item was triggered.
INSTANTIATE_TEST_SUITE_P(
    Titles, PortCheck,
    ::testing::Values(CheckCase{"NothingChosen", {"Own", "A"}, -1, false},
                      CheckCase{"SwitchedOff", {"Own", "A"}, -2, false},
                      CheckCase{"PortChosen", {"Own", "A"}, 1, true},
                      CheckCase{"PortNamedMidiOut", {"Own", "MidiOut"}, 1, false},
                      CheckCase{"PortNamedMidiOff", {"Own", "MidiOff"}, 1, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MidiPort, OutputErrorsShownUnlessCodeZeroOrEight) {
  PartsWindow w(LoaderLikeConfig());
  // Codes 0 and 8 give no box. With 3 between them and 9 right above, a check by range instead of
  // by value would fail.
  for (std::uint16_t code : {0, 8, 3, 9}) {
    w.output.InjectError(code, "report " + std::to_string(code));
  }
  EXPECT_EQ(w.dialogs.Texts(), (QStringList{"report 3", "report 9"}));
  EXPECT_EQ(w.dialogs.shown[0].title, "Loader");
  EXPECT_EQ(w.dialogs.shown[0].icon, winparts::BoxIcon::None);
}

TEST(MidiPort, ShutdownClosesThePort) {
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[1]->trigger();
  w.parts->Shutdown();
  EXPECT_FALSE(w.output.IsOpen());
  EXPECT_EQ(w.output.events.back(), "close");
}

}  // namespace
}  // namespace winparts_test

namespace winparts_test {
namespace {

// No audio system to be had: the box says why, the menu title goes back to
// "MidiOff", and everything else keeps working.
TEST(PreviewDestination, WithoutAudioABoxSaysWhyAndMidiStillWorks) {
  // The variable is set before the window exists, and its value names no audio system, so starting
  // the preview must fail on a machine with or without sound.
  testsupport::ScopedEnv api("AUDIOOUT_API", "no-such-system");
  PartsWindow w(LoaderLikeConfig());
  winparts::MidiPort& port = w.parts->midi();
  port.PreviewItem()->trigger();
  EXPECT_EQ(port.Title(), "MidiOff");
  EXPECT_FALSE(port.routing().Previewing());
  ASSERT_EQ(w.dialogs.shown.size(), 1u);
  EXPECT_EQ(w.dialogs.shown[0].title, "Loader");
  // The box has to name both the destination that is silent and the setting that caused it.
  EXPECT_THAT(w.dialogs.shown[0].text.toStdString(),
              ::testing::AllOf(::testing::HasSubstr("Preview (this computer) has no sound"),
                               ::testing::HasSubstr("AUDIOOUT_API is \"no-such-system\"")));
  // After the failure a MIDI port can still be chosen. The press and release below hand over two
  // messages, and the first is checked as delivered.
  port.PortItems()[1]->trigger();
  EXPECT_EQ(port.Title(), "Synth A");
  QTest::mousePress(w.parts->audition().button(), Qt::LeftButton);
  QTest::mouseRelease(w.parts->audition().button(), Qt::LeftButton);
  ASSERT_EQ(w.output.handed.size(), 2u);
  EXPECT_TRUE(w.output.handed[0].delivered);
}

}  // namespace
}  // namespace winparts_test
