#include "winparts/core/folder_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "support/temp_folder.h"

namespace winparts {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using Bytes = std::vector<std::uint8_t>;

TEST(SameNameIgnoringCase, AsciiLettersOnly) {
  EXPECT_TRUE(SameNameIgnoringCase("WAVD1.syx", "wavd1.SYX"));
  EXPECT_FALSE(SameNameIgnoringCase("wavd1.syx", "wavd2.syx"));
  EXPECT_FALSE(SameNameIgnoringCase("wavd1.syx", "wavd1.syx "));
  EXPECT_FALSE(SameNameIgnoringCase("[", "{"));  // not letters: 0x5B and 0x7B
}

TEST(FolderFiles, ReadingFindsAnyCaseExactSpellingFirst) {
  TempFolder tmp;
  tmp.Write("WAVD1.syx", {1, 2, 3});
  const FolderFiles files(tmp.path());
  const ReadResult read = files.ReadStart("wavd1.syx", 10);
  ASSERT_FALSE(read.error) << read.error->Text();
  EXPECT_EQ(read.bytes, (Bytes{1, 2, 3}));

  tmp.Write("wavd1.syx", {9});
  EXPECT_EQ(files.Matches("wavd1.syx"), (std::vector<std::string>{"wavd1.syx", "WAVD1.syx"}));
  EXPECT_EQ(files.ReadStart("wavd1.syx", 10).bytes, Bytes{9});
  EXPECT_EQ(files.ReadStart("WAVD1.syx", 10).bytes, (Bytes{1, 2, 3}));
}

TEST(FolderFiles, ReadingStopsAtTheCount) {
  TempFolder tmp;
  tmp.Write("a.syx", {1, 2, 3, 4, 5});
  EXPECT_EQ(FolderFiles(tmp.path()).ReadStart("a.syx", 3).bytes, (Bytes{1, 2, 3}));
}

struct ReadErrorCase {
  const char* name;
  std::function<void(const TempFolder&)> prepare;
  const char* reason;
};

class ReadErrors : public ::testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadErrors, NameTheFileAndTheReason) {
  TempFolder tmp;
  GetParam().prepare(tmp);
  const ReadResult read = FolderFiles(tmp.path()).ReadStart("wcod.syx", 10);
  ASSERT_TRUE(read.error);
  EXPECT_TRUE(read.bytes.empty());
  const fs::path named(read.error->file);
  EXPECT_EQ(named.parent_path(), tmp.path());
  EXPECT_TRUE(SameNameIgnoringCase(named.filename().string(), "wcod.syx")) << named;
  EXPECT_NE(read.error->reason.find(GetParam().reason), std::string::npos) << read.error->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrors,
    ::testing::Values(
        ReadErrorCase{"Missing", [](const TempFolder&) {}, "no such file"},
        ReadErrorCase{"Folder",
                      [](const TempFolder& folder) { fs::create_directory(folder / "WCOD.syx"); },
                      "not a regular file"},
        ReadErrorCase{
            "Fifo", [](const TempFolder& folder) { ::mkfifo((folder / "wcod.syx").c_str(), 0644); },
            "not a regular file"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FolderFiles, ReplaceWritesTheExactNameAndRemovesOtherCases) {
  TempFolder tmp;
  tmp.Write("wavd1.syx", {1});
  tmp.Write("Wavd1.SYX", {2});
  tmp.Write("wavd2.syx", {3});
  const FolderFiles files(tmp.path());
  ASSERT_FALSE(files.Replace("WAVD1.syx", Bytes{7, 8}));
  EXPECT_EQ(tmp.Names(), (std::vector<std::string>{"WAVD1.syx", "wavd2.syx"}));
  EXPECT_EQ(tmp.Read("WAVD1.syx"), (Bytes{7, 8}));
  EXPECT_EQ(tmp.Read("wavd2.syx"), Bytes{3});
}

TEST(FolderFiles, ReplaceOverwritesTheSameSpelling) {
  TempFolder tmp;
  tmp.Write("WCOD.syx", Bytes(300, 1));
  ASSERT_FALSE(FolderFiles(tmp.path()).Replace("WCOD.syx", Bytes{5}));
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"WCOD.syx"});
  EXPECT_EQ(tmp.Read("WCOD.syx"), Bytes{5});
}

TEST(FolderFiles, FailedReplaceLeavesNoTemporaryFileAndNamesTheFile) {
  TempFolder tmp;
  fs::create_directory(tmp / "WCOD.syx");  // a folder cannot be replaced by a file
  const auto error = FolderFiles(tmp.path()).Replace("WCOD.syx", Bytes{5});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file, (tmp / "WCOD.syx").string());
  EXPECT_FALSE(error->reason.empty());
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"WCOD.syx"});
  EXPECT_TRUE(fs::is_directory(tmp / "WCOD.syx"));
}

TEST(FolderFiles, ReplaceInAMissingFolderFails) {
  TempFolder tmp;
  const auto error = FolderFiles(tmp / "gone").Replace("WAVD1.syx", Bytes{5});
  ASSERT_TRUE(error);
  EXPECT_NE(error->reason.find("cannot be created"), std::string::npos) << error->reason;
}

TEST(FolderFiles, NamesThatLeaveTheFolderAreRefused) {
  TempFolder tmp;
  fs::create_directory(tmp / "sub");
  const FolderFiles files(tmp / "sub");
  for (const char* name : {"../x.syx", "", "..", "a/b"}) {
    const auto error = files.Replace(name, Bytes{1});
    ASSERT_TRUE(error) << name;
    EXPECT_NE(error->reason.find("not a plain file name"), std::string::npos);
    EXPECT_TRUE(files.ReadStart(name, 1).error) << name;
  }
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"sub"});
}

TEST(FolderFiles, RemoveDeletesEveryCaseAndMissingIsFine) {
  TempFolder tmp;
  tmp.Write("wcod.syx", {1});
  tmp.Write("WCOD.syx", {2});
  tmp.Write("other", {3});
  const FolderFiles files(tmp.path());
  EXPECT_FALSE(files.Remove("Wcod.Syx"));
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"other"});
  EXPECT_FALSE(files.Remove("wcod.syx"));
}

}  // namespace
}  // namespace winparts
