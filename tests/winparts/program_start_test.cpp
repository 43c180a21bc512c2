// The command line of the window programs.
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "winparts/program_start.h"

namespace winparts {
namespace {

using testsupport::TempFolder;

TEST(ProgramStart, FolderOptionInBothSpellings) {
  TempFolder tmp;
  for (const QStringList& args :
       {QStringList{"velmora", "--folder", QString::fromStdString((tmp / "a").string())},
        QStringList{"velmora", "--folder=" + QString::fromStdString((tmp / "a").string())}}) {
    const StartFolder start = WorkingFolderFromArguments(args, "velmora", "/nonexistent/bin");
    ASSERT_TRUE(start.ok()) << start.error.toStdString();
    EXPECT_EQ(start.folder, tmp / "a");
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "a"));
  }
}

TEST(ProgramStart, OwnFolderWithoutOption) {
  TempFolder tmp;
  const StartFolder start = WorkingFolderFromArguments({"velmora"}, "velmora",
                                                       QString::fromStdString(tmp.path().string()));
  ASSERT_TRUE(start.ok()) << start.error.toStdString();
  EXPECT_EQ(start.folder, tmp.path());
}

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

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{"MissingValue", {"velmora", "--folder"}, "folder"},
        BadCase{"UnknownOption", {"velmora", "--colour"}, "colour"},
        BadCase{"StrayArgument", {"velmora", "wave.wav"}, "wave.wav"},
        BadCase{"FolderIsAFile", {"velmora", "--folder", "/etc/hostname"}, "/etc/hostname"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramStart, HelpNamesTheFolderOption) {
  const StartFolder start = WorkingFolderFromArguments({"velmora", "--help"}, "velmora", "/tmp");
  EXPECT_TRUE(start.ok());
  EXPECT_TRUE(start.helpShown);
  EXPECT_TRUE(start.helpText.contains("--folder <DIR>")) << start.helpText.toStdString();
}

}  // namespace
}  // namespace winparts
