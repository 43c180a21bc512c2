// The command line of the window programs, and what they tell the desktop.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSettings>

#include "support/temp_folder.h"
#include "winparts/program_start.h"

namespace winparts {
namespace {

using testsupport::TempFolder;

// The value may follow as its own argument or after an equals sign. The fallback folder does not
// exist, so success shows that the option was used.
TEST(ProgramStart, FolderOptionInBothSpellings) {
  TempFolder tmp;
  for (const QStringList& args :
       {QStringList{"velmora", "--folder", QString::fromStdString((tmp / "a").string())},
        QStringList{"velmora", "--folder=" + QString::fromStdString((tmp / "a").string())}}) {
    const StartFolder start = WorkingFolderFromArguments(args, "velmora", "/nonexistent/bin");
    ASSERT_TRUE(start.ok()) << start.error.toStdString();
    EXPECT_EQ(start.folder, tmp / "a");
    // Nothing in the test makes this folder before the first pass, so the function itself must
    // create it. The second pass finds it already there, which must be accepted too.
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "a"));
  }
}

// Without the option the third argument, the program's own folder, is taken as it is.
TEST(ProgramStart, OwnFolderWithoutOption) {
  TempFolder tmp;
  const StartFolder start = WorkingFolderFromArguments({"velmora"}, "velmora",
                                                       QString::fromStdString(tmp.path().string()));
  ASSERT_TRUE(start.ok()) << start.error.toStdString();
  EXPECT_EQ(start.folder, tmp.path());
}

// The error field is only a part of the message, the word the user has to recognise, so the
// wording around it can change freely.
struct BadCase {
  const char* name;
  QStringList args;
  const char* error;
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsAnErrorNamingTheProblem) {
  const StartFolder start = WorkingFolderFromArguments(GetParam().args, "velmora", "/tmp");
  EXPECT_FALSE(start.ok());
  EXPECT_TRUE(start.error.contains(GetParam().error)) << start.error.toStdString();
}

// FolderIsAFile needs an existing plain file at that path. In AfterToolkitOptions, -platform takes
// the next argument, --style=fusion carries its own value and -reverse takes none, so --colour is
// the first real mistake. The last case shows that -reverse does not swallow the word after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{"MissingValue", {"velmora", "--folder"}, "folder"},
        BadCase{"UnknownOption", {"velmora", "--colour"}, "colour"},
        BadCase{"StrayArgument", {"velmora", "wave.wav"}, "wave.wav"},
        BadCase{"FolderIsAFile", {"velmora", "--folder", "/etc/hostname"}, "/etc/hostname"},
        BadCase{"AfterToolkitOptions",
                {"velmora", "-platform", "offscreen", "--style=fusion", "-reverse", "--colour"},
                "colour"},
        BadCase{"ToolkitOptionTakesNoStray", {"velmora", "-reverse", "wave.wav"}, "wave.wav"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

const ProgramIdentity kVelmora{"velmora", "Turns two .wav files into waves.", QString()};

// kNone stands for an empty optional, meaning that there is nothing to print and the program goes
// on to start.
enum class Answer { kNone, kHelp, kVersion };

struct InformationCase {
  const char* name;
  QStringList args;
  Answer answer;
};

class Information : public ::testing::TestWithParam<InformationCase> {};

TEST_P(Information, AnswersHelpAndVersionOnly) {
  QStringList args = GetParam().args;
  // A full path goes first, as on a real command line, while the expected texts begin with the
  // bare name from the identity.
  args.prepend("/usr/bin/velmora");
  const std::optional<QString> text = InformationRequest(args, kVelmora);
  switch (GetParam().answer) {
    case Answer::kNone:
      EXPECT_FALSE(text.has_value()) << text.value_or("").toStdString();
      break;
    case Answer::kHelp:
      ASSERT_TRUE(text.has_value());
      // Only the first line is compared here. The rest of the help text has its own test.
      EXPECT_TRUE(text->startsWith("Usage: velmora [--folder DIR] [--fresh]\n"))
          << text->toStdString();
      break;
    case Answer::kVersion:
      ASSERT_TRUE(text.has_value());
      // The whole text must match, so the answer is one line with the name, the version and a line
      // break.
      EXPECT_EQ(text->toStdString(), std::string("velmora ") + MWT_TEST_PROJECT_VERSION + "\n");
      break;
  }
}

// Order does not decide between help and version: help wins even when it comes second. -stylesheet
// must not be read as a group of short options containing -h, and --help straight after --folder
// is that option's value. An unknown option gives no answer here, as WorkingFolderFromArguments is
// what reports it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Information,
    ::testing::Values(
        InformationCase{"Nothing", {}, Answer::kNone},
        InformationCase{"FolderOnly", {"--folder", "/tmp/x"}, Answer::kNone},
        InformationCase{"LongHelp", {"--help"}, Answer::kHelp},
        InformationCase{"ShortHelp", {"-h"}, Answer::kHelp},
        InformationCase{"Version", {"--version"}, Answer::kVersion},
        InformationCase{
            "VersionAfterFolder", {"--folder", "/tmp/x", "--version"}, Answer::kVersion},
        InformationCase{"HelpBeatsVersion", {"--version", "--help"}, Answer::kHelp},
        // Qt's own options are still on the command line at this point.
        InformationCase{"AfterQtOptions", {"-platform", "offscreen", "--help"}, Answer::kHelp},
        InformationCase{"QtOptionWithAnH", {"-stylesheet", "dark.qss"}, Answer::kNone},
        InformationCase{"FolderNamedLikeAnOption", {"--folder", "--help"}, Answer::kNone},
        InformationCase{"AfterDoubleDash", {"--", "--version"}, Answer::kNone},
        InformationCase{"MistakeIsLeftForLater", {"--colour"}, Answer::kNone}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ProgramStart, HelpNamesEveryOptionAndThePage) {
  // The result is dereferenced unchecked, which relies on --help yielding a text, as the cases
  // above test.
  const QString help = *InformationRequest({"velmora", "--help"}, kVelmora);
  for (const char* part :
       {"Turns two .wav files into waves.", "--folder <DIR>", "$XDG_DATA_HOME/velmora",
        "-h, --help", "--version", "velmora(1)", "--fresh"}) {
    EXPECT_TRUE(help.contains(part)) << part << " missing from:\n" << help.toStdString();
  }
  // Keeps the help readable in a terminal 80 columns wide.
  for (const QString& line : help.split('\n')) EXPECT_LE(line.size(), 80) << line.toStdString();
}

// -qwindowtitle takes the first --folder as its value, so only the second one is the program's
// option. If toolkit values were not skipped, the folder would be read as "--folder" and the real
// path would be left over as a stray argument. -widgetcount stands last to show that it needs no
// value.
TEST(ProgramStart, ToolkitOptionsArePassedOverWithTheirValues) {
  TempFolder tmp;
  const QString folder = QString::fromStdString((tmp / "a").string());
  const StartFolder start = WorkingFolderFromArguments(
      {"velmora", "-platform", "offscreen", "--style", "fusion", "-stylesheet=dark.qss",
       "-qwindowtitle", "--folder", "--folder", folder, "-widgetcount"},
      "velmora", "/nonexistent/bin");
  ASSERT_TRUE(start.ok()) << start.error.toStdString();
  EXPECT_EQ(start.folder, tmp / "a");
}

TEST(ProgramStart, OneFileWhereTheProgramTakesOne) {
  TempFolder tmp;
  const QString own = QString::fromStdString(tmp.path().string());
  // The final true lets the program accept one file argument; the calls elsewhere leave it out,
  // and there a stray word is an error. The x belongs to -style, so the file is the last argument,
  // with its space kept.
  const StartFolder one =
      WorkingFolderFromArguments({"ostrane", "-style", "x", "a b.ostrane"}, "ostrane", own, true);
  ASSERT_TRUE(one.ok()) << one.error.toStdString();
  EXPECT_EQ(one.file, "a b.ostrane");
  // The file is optional: leaving it out gives an empty path.
  EXPECT_TRUE(WorkingFolderFromArguments({"ostrane"}, "ostrane", own, true).file.empty());
  const StartFolder two =
      WorkingFolderFromArguments({"ostrane", "a.ostrane", "b.ostrane"}, "ostrane", own, true);
  EXPECT_FALSE(two.ok());
  // The message names the second file, the one that is too many.
  EXPECT_TRUE(two.error.contains("b.ostrane")) << two.error.toStdString();
  // The third text describes the file argument. It adds [FILE] to the usage line and completes the
  // sentence "FILE is a design to open."
  const ProgramIdentity designer{"ostrane", "Designs.", "a design to open"};
  const QString help = *InformationRequest({"ostrane", "--help"}, designer);
  EXPECT_TRUE(help.startsWith("Usage: ostrane [--folder DIR] [--fresh] [FILE]\n"))
      << help.toStdString();
  EXPECT_TRUE(help.contains("FILE is a design to open.")) << help.toStdString();
}

TEST(ProgramStart, AChosenFolderIsRememberedUntilAnotherIsChosen) {
  TempFolder tmp;
  // An ini file in the temporary folder keeps the test away from the settings of whoever runs it.
  QSettings settings(QString::fromStdString((tmp / "s.ini").string()), QSettings::IniFormat);
  const QString own = QString::fromStdString((tmp / "own").string());
  std::filesystem::create_directory(tmp / "own");
  const QString chosen = QString::fromStdString((tmp / "chosen").string());

  StartFolder first = WorkingFolderFromArguments({"velmora", "--folder", chosen}, "velmora", own);
  // folderGiven separates a folder chosen on the command line from the default. It decides whether
  // the next call stores the folder or replaces it with the stored one.
  ASSERT_TRUE(first.ok() && first.folderGiven);
  TakeRememberedFolder(settings, first);
  EXPECT_EQ(first.folder, tmp / "chosen");

  StartFolder second = WorkingFolderFromArguments({"velmora"}, "velmora", own);
  // Parsing alone knows nothing of earlier runs. The remembered folder only comes in with the call
  // that follows, so that call must be made on each start.
  EXPECT_EQ(second.folder, tmp / "own");
  TakeRememberedFolder(settings, second);
  EXPECT_EQ(second.folder, tmp / "chosen");

  // --folder still wins, and becomes the remembered one.
  const QString other = QString::fromStdString((tmp / "other").string());
  StartFolder third = WorkingFolderFromArguments({"velmora", "--folder", other}, "velmora", own);
  TakeRememberedFolder(settings, third);
  EXPECT_EQ(third.folder, tmp / "other");

  // A remembered folder that went away leaves the default.
  std::filesystem::remove(tmp / "other");
  StartFolder fourth = WorkingFolderFromArguments({"velmora"}, "velmora", own);
  TakeRememberedFolder(settings, fourth);
  // The result is the program's own folder and not "chosen", which still exists: only the latest
  // choice is remembered.
  EXPECT_EQ(fourth.folder, tmp / "own");
}

TEST(ProgramStart, FreshIsAnOption) {
  const StartFolder start = WorkingFolderFromArguments({"velmora", "--fresh"}, "velmora", "/tmp");
  ASSERT_TRUE(start.ok()) << start.error.toStdString();
  EXPECT_TRUE(start.fresh);
  // Without the option the flag stays false.
  EXPECT_FALSE(WorkingFolderFromArguments({"velmora"}, "velmora", "/tmp").fresh);
}

// InformationRequest answers these options from the same command line, so the folder parser has to
// accept them without calling them unknown. They take no value, and --folder after them still
// counts.
TEST(ProgramStart, InformationOptionsAreNoMistakeOnceTheWindowStarts) {
  TempFolder tmp;
  const QString folder = QString::fromStdString((tmp / "a").string());
  const StartFolder start = WorkingFolderFromArguments(
      {"velmora", "--version", "-h", "--folder", folder}, "velmora", "/nonexistent/bin");
  ASSERT_TRUE(start.ok()) << start.error.toStdString();
  EXPECT_EQ(start.folder, tmp / "a");
}

TEST(ProgramStart, DesktopIdIsTheInstalledFilesName) {
  // The id is the build's prefix, a dot and the program name. It has to equal the name of the
  // installed desktop entry, or the desktop cannot match the window to it.
  EXPECT_EQ(DesktopId(kVelmora).toStdString(), std::string(MWT_TEST_APP_ID_PREFIX) + ".velmora");
}

TEST(ProgramStart, JoiningTheDesktopNamesEntryAndVersion) {
  // Both values are global to the application, so they are saved here and put back at the end for
  // the tests that run later.
  const QString oldName = QGuiApplication::desktopFileName();
  const QString oldVersion = QGuiApplication::applicationVersion();
  JoinDesktop(kVelmora);
  // These checks do not stop the test on failure, so the lines that restore the old values still
  // run.
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(),
            std::string(MWT_TEST_APP_ID_PREFIX) + ".velmora");
  EXPECT_EQ(QGuiApplication::applicationVersion().toStdString(), MWT_TEST_PROJECT_VERSION);
  QGuiApplication::setDesktopFileName(oldName);
  QGuiApplication::setApplicationVersion(oldVersion);
}

}  // namespace
}  // namespace winparts
