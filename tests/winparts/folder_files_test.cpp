/*
 * Checks file access inside one folder where names match without regard to ASCII case. Reading
 * prefers the exact spelling and stops at a byte count; replacing writes the exact spelling and
 * clears the other ones; removing takes them all. The tests build real folders with files, fifos
 * and subfolders, and many list the names afterwards to see what an operation left behind. Errors
 * are compared as text, file first and reason after it.
 */
#include "winparts/core/folder_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "support/temp_folder.h"

namespace winparts {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// The file an error names: its text is "<file>: <reason>".
std::string FileOf(const base::Error& error) {
  // Without a separator find gives npos, and substr then returns the whole text.
  return error.text.substr(0, error.text.find(": "));
}
std::string ReasonOf(const base::Error& error) {
  const std::size_t colon = error.text.find(": ");
  return colon == std::string::npos ? "" : error.text.substr(colon + 2);
}

TEST(SameNameIgnoringCase, AsciiLettersOnly) {
  EXPECT_TRUE(SameNameIgnoringCase("WAVD1.syx", "wavd1.SYX"));
  EXPECT_FALSE(SameNameIgnoringCase("wavd1.syx", "wavd2.syx"));
  EXPECT_FALSE(SameNameIgnoringCase("wavd1.syx", "wavd1.syx "));
  // The two codes differ only in bit 0x20, as the two cases of a letter do, so a comparison that
  // just masks that bit would take them for equal.
  EXPECT_FALSE(SameNameIgnoringCase("[", "{"));  // not letters: 0x5B and 0x7B
}

TEST(FolderFiles, ReadingFindsAnyCaseExactSpellingFirst) {
  TempFolder tmp;
  tmp.Write("WAVD1.syx", {1, 2, 3});
  const FolderFiles files(tmp.path());
  const auto read = files.ReadStart("wavd1.syx", 10);
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(*read, (Bytes{1, 2, 3}));

  // Both spellings now exist side by side, which needs a case-sensitive file system.
  tmp.Write("wavd1.syx", {9});
  EXPECT_EQ(files.Matches("wavd1.syx"), (std::vector<std::string>{"wavd1.syx", "WAVD1.syx"}));
  EXPECT_EQ(files.ReadStart("wavd1.syx", 10).value(), Bytes{9});
  EXPECT_EQ(files.ReadStart("WAVD1.syx", 10).value(), (Bytes{1, 2, 3}));
}

TEST(FolderFiles, ReadingStopsAtTheCount) {
  TempFolder tmp;
  tmp.Write("a.syx", {1, 2, 3, 4, 5});
  EXPECT_EQ(FolderFiles(tmp.path()).ReadStart("a.syx", 3).value(), (Bytes{1, 2, 3}));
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
  const auto read = FolderFiles(tmp.path()).ReadStart("wcod.syx", 10);
  ASSERT_FALSE(read);
  const fs::path named(FileOf(read.error()));
  EXPECT_EQ(named.parent_path(), tmp.path());
  // The error may name the spelling found on disk, such as WCOD.syx, in place of the one asked
  // for.
  EXPECT_TRUE(SameNameIgnoringCase(named.filename().string(), "wcod.syx")) << named;
  EXPECT_NE(ReasonOf(read.error()).find(GetParam().reason), std::string::npos) << read.error().text;
}

// The folder and the fifo match the asked name, so they are found and then refused by type.
// Opening a fifo for reading normally waits for a writer, so the type has to be learnt without
// such a wait.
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
  ASSERT_TRUE(files.Replace("WAVD1.syx", Bytes{7, 8}));
  EXPECT_EQ(tmp.Names(), (std::vector<std::string>{"WAVD1.syx", "wavd2.syx"}));
  EXPECT_EQ(tmp.Read("WAVD1.syx"), (Bytes{7, 8}));
  EXPECT_EQ(tmp.Read("wavd2.syx"), Bytes{3});
}

TEST(FolderFiles, ReplaceOverwritesTheSameSpelling) {
  TempFolder tmp;
  // 300 old bytes are replaced by one, so no tail of the longer file may remain.
  tmp.Write("WCOD.syx", Bytes(300, 1));
  ASSERT_TRUE(FolderFiles(tmp.path()).Replace("WCOD.syx", Bytes{5}));
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"WCOD.syx"});
  EXPECT_EQ(tmp.Read("WCOD.syx"), Bytes{5});
}

TEST(FolderFiles, FailedReplaceLeavesNoTemporaryFileAndNamesTheFile) {
  TempFolder tmp;
  fs::create_directory(tmp / "WCOD.syx");  // a folder cannot be replaced by a file
  const auto replaced = FolderFiles(tmp.path()).Replace("WCOD.syx", Bytes{5});
  ASSERT_FALSE(replaced);
  EXPECT_EQ(replaced.error().text,
            (tmp / "WCOD.syx").string() + ": cannot be replaced: Is a directory");
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"WCOD.syx"});
  EXPECT_TRUE(fs::is_directory(tmp / "WCOD.syx"));
}

TEST(FolderFiles, AFifoUnderTheNameIsLeftAloneAndNamed) {
  TempFolder tmp;
  ASSERT_EQ(::mkfifo((tmp / "wcod.syx").c_str(), 0644), 0);
  const auto replaced = FolderFiles(tmp.path()).Replace("wcod.syx", Bytes{5});
  ASSERT_FALSE(replaced);
  EXPECT_EQ(replaced.error().text, (tmp / "wcod.syx").string() + ": is not a regular file");
  EXPECT_TRUE(fs::is_fifo(tmp / "wcod.syx"));
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"wcod.syx"});
}

TEST(FolderFiles, ReplaceLeavesTheOtherCasesWhenTheNewContentCannotBeWritten) {
  TempFolder tmp;
  tmp.Write("wavd1.syx", {1});
  const FolderFiles files(tmp.path());
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with EFBIG instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
  // Only the soft limit drops, to 4 bytes against 100 to write. The hard limit stays, so an
  // unprivileged process can raise the soft one again.
  limit.rlim_cur = 4;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const auto replaced = files.Replace("WAVD1.syx", Bytes(100, 7));
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and handler are restored before the first assertion, because a failed ASSERT leaves the
  // test at once and later tests write files too.
  std::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(replaced);
  EXPECT_EQ(replaced.error().text,
            (tmp / "WAVD1.syx").string() + ": cannot be written: " + std::strerror(EFBIG));
  // The other spelling may only go once the new content is written. Here it keeps its name and its
  // byte, and no temporary file is left.
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"wavd1.syx"});
  EXPECT_EQ(tmp.Read("wavd1.syx"), Bytes{1});
}

TEST(FolderFiles, ReplaceInAMissingFolderFails) {
  TempFolder tmp;
  const auto replaced = FolderFiles(tmp / "gone").Replace("WAVD1.syx", Bytes{5});
  ASSERT_FALSE(replaced);
  EXPECT_EQ(replaced.error().text, (tmp / "gone" / "WAVD1.syx").string() +
                                       ": cannot be created: " + std::strerror(ENOENT));
}

TEST(FolderFiles, NamesThatLeaveTheFolderAreRefused) {
  TempFolder tmp;
  fs::create_directory(tmp / "sub");
  const FolderFiles files(tmp / "sub");
  // If accepted, ../x.syx would land beside sub in tmp, so the listing at the end also shows that
  // nothing was written there.
  for (const char* name : {"../x.syx", "", "..", "a/b"}) {
    const auto replaced = files.Replace(name, Bytes{1});
    ASSERT_FALSE(replaced) << name;
    EXPECT_EQ(replaced.error().text, std::string(name) + ": is not a plain file name");
    EXPECT_FALSE(files.ReadStart(name, 1)) << name;
  }
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"sub"});
}

TEST(FolderFiles, RemoveDeletesEveryCaseAndMissingIsFine) {
  TempFolder tmp;
  tmp.Write("wcod.syx", {1});
  tmp.Write("WCOD.syx", {2});
  tmp.Write("other", {3});
  const FolderFiles files(tmp.path());
  EXPECT_TRUE(files.Remove("Wcod.Syx"));
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"other"});
  // Nothing matches any more, and that counts as success.
  EXPECT_TRUE(files.Remove("wcod.syx"));
}

}  // namespace
}  // namespace winparts
