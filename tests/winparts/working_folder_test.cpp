/*
 * Checks the order in which ChooseWorkingFolder looks for a place: an override first, then the
 * program's own folder if it is writable, then a per-user data folder that it creates. A choice
 * that fails carries an error text, and the tests look for the path or the reason in it. Home, XDG
 * folder and the writability test are all passed in through the request, so each case runs inside
 * a temporary folder whatever the user's environment holds. IsWritableFolder is tested on its own
 * against real files.
 */
#include "winparts/core/working_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace winparts {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// The own folder is really created, while home is only named, so the fallback has to make the
// whole chain beneath it.
FolderRequest Request(const TempFolder& tmp, bool ownWritable) {
  FolderRequest request;
  request.program = "velmora";
  request.ownFolder = tmp / "bin";
  fs::create_directories(request.ownFolder);
  request.home = (tmp / "home").string();
  // Gives the same answer for every path, so a test picks the branch without touching permissions.
  // The flag is captured by value because the lambda outlives this call.
  request.isWritable = [ownWritable](const fs::path&) { return ownWritable; };
  return request;
}

TEST(WorkingFolder, OwnFolderWhenWritable) {
  TempFolder tmp;
  const FolderChoice choice = ChooseWorkingFolder(Request(tmp, true));
  ASSERT_TRUE(choice.ok()) << choice.error;
  EXPECT_EQ(choice.folder, tmp / "bin");
}

struct FallbackCase {
  const char* name;
  bool xdgSet;
  // Read only when xdgSet is true.
  bool xdgRelative;
  const char* expectedUnderTmp;
};

class Fallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, PerUserDataFolderIsMadeOnDemand) {
  const FallbackCase& c = GetParam();
  TempFolder tmp;
  FolderRequest request = Request(tmp, false);
  // Left unset otherwise, which leads to .local/share under home.
  if (c.xdgSet) request.xdgDataHome = c.xdgRelative ? "relative/data" : (tmp / "xdg").string();
  const FolderChoice choice = ChooseWorkingFolder(request);
  ASSERT_TRUE(choice.ok()) << choice.error;
  EXPECT_EQ(choice.folder, tmp / c.expectedUnderTmp);
  EXPECT_TRUE(fs::is_directory(choice.folder));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fallback,
    ::testing::Values(FallbackCase{"XdgDataHome", true, false, "xdg/velmora"},
                      FallbackCase{"HomeDefault", false, false, "home/.local/share/velmora"},
                      // Relative XDG paths are not valid and are ignored.
                      FallbackCase{"RelativeXdgIgnored", true, true, "home/.local/share/velmora"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(WorkingFolder, OverrideWinsOverBothAndIsMade) {
  TempFolder tmp;
  FolderRequest request = Request(tmp, true);
  // Two levels are missing here, so parent folders have to be made as well.
  request.overrideFolder = tmp / "chosen" / "deeper";
  const FolderChoice choice = ChooseWorkingFolder(request);
  ASSERT_TRUE(choice.ok()) << choice.error;
  EXPECT_EQ(choice.folder, tmp / "chosen" / "deeper");
  EXPECT_TRUE(fs::is_directory(choice.folder));
}

// The own folder is writable here, yet it is not used instead: an override that cannot serve is
// reported, not passed over.
TEST(WorkingFolder, OverrideThatIsAFileIsAnErrorNamingIt) {
  TempFolder tmp;
  tmp.Write("plain", {1});
  FolderRequest request = Request(tmp, true);
  request.overrideFolder = tmp / "plain";
  const FolderChoice choice = ChooseWorkingFolder(request);
  EXPECT_FALSE(choice.ok());
  EXPECT_NE(choice.error.find((tmp / "plain").string()), std::string::npos) << choice.error;
  EXPECT_NE(choice.error.find("not a folder"), std::string::npos) << choice.error;
}

TEST(WorkingFolder, FolderThatCannotBeMadeIsAnErrorWithTheReason) {
  TempFolder tmp;
  tmp.Write("home", {1});  // HOME is a file, so ~/.local/share cannot be made
  // With the own folder refused, only the path below home remains, and creating it fails on the
  // file of that name.
  const FolderChoice choice = ChooseWorkingFolder(Request(tmp, false));
  EXPECT_FALSE(choice.ok());
  EXPECT_NE(choice.error.find("home/.local/share/velmora"), std::string::npos) << choice.error;
  EXPECT_NE(choice.error.find("cannot be made"), std::string::npos) << choice.error;
}

TEST(WorkingFolder, NoHomeAndNoXdgIsAnError) {
  TempFolder tmp;
  FolderRequest request = Request(tmp, false);
  // Request sets no XDG folder, so without a home there is no candidate left after the own folder.
  request.home.clear();
  const FolderChoice choice = ChooseWorkingFolder(request);
  EXPECT_FALSE(choice.ok());
  EXPECT_NE(choice.error.find("not writable"), std::string::npos) << choice.error;
}

TEST(IsWritableFolder, FolderFileAndMissing) {
  TempFolder tmp;
  tmp.Write("file", {1});
  EXPECT_TRUE(IsWritableFolder(tmp.path()));
  // The file itself may well be writable, but only folders count.
  EXPECT_FALSE(IsWritableFolder(tmp / "file"));
  EXPECT_FALSE(IsWritableFolder(tmp / "missing"));
}

TEST(IsWritableFolder, ReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  TempFolder tmp;
  fs::create_directory(tmp / "ro");
  ::chmod((tmp / "ro").c_str(), 0555);
  // An EXPECT, so that even after a failure the test goes on to give the folder its permissions
  // back.
  EXPECT_FALSE(IsWritableFolder(tmp / "ro"));
  ::chmod((tmp / "ro").c_str(), 0755);
}

}  // namespace
}  // namespace winparts
