/*
 * Checks that a file's content is replaced whole or not at all, both through the single call
 * ReplaceFile and through the steps Prepare, Write, optional Finish and Commit. The fixture gives
 * each test its own folder, and results are judged by what is on disk: the bytes, the mode bits
 * and the list of names, where a leftover temporary file would appear as an extra entry.
 * Destinations that are not regular files take the other path and receive the bytes directly.
 * Failures are provoked with real system limits and permissions, and the messages are compared in
 * full.
 */
#include "base/replaced_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Byte i is i * 13 modulo 256, so bytes 0, 1, 2 and 20 are 0, 13, 26 and 4. The pattern repeats
// after 256 bytes; a block lost in whole multiples of that shows only in the length.
Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13);
  return bytes;
}

// Gives 0 when stat fails, so a missing file cannot pass for one with the expected mode. Links are
// followed.
mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs `body` with writes limited to `bytes` per file and SIGXFSZ ignored,
// so that a write past the limit fails with EFBIG instead of ending the test.
template <typename Body>
auto WithFileSizeLimit(rlim_t bytes, Body body) {
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
  // Only the soft limit drops. The hard limit stays, so the old value can be set again without
  // privileges.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // The result is held until limit and handler are back, because both apply to the whole process
  // and would affect later writes too.
  auto result = body();
  ::setrlimit(RLIMIT_FSIZE, &old);
  // The handler comes back last: while the limit is still low, a write past it would raise the
  // signal.
  std::signal(SIGXFSZ, old_handler);
  return result;
}

class ReplacedFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  testsupport::TempFolder dir_;
};

TEST_F(ReplacedFileTest, NewFileGetsTheContentAndTheModeUnderTheUmask) {
  // The umask belongs to the process, so it is restored before an assertion can leave the test.
  // 0666 without the bits of 022 is 0644.
  const mode_t old_mask = ::umask(022);
  const Result<> r = ReplaceFile(Path("waves.syx"), Pattern(9160), 0666);
  ::umask(old_mask);
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(dir_.Read("waves.syx"), Pattern(9160));
  EXPECT_EQ(ModeOf(dir_ / "waves.syx"), 0644u);
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));
}

TEST_F(ReplacedFileTest, ExistingFileIsReplacedWholeAndKeepsItsPermissions) {
  // The old text is longer than the new one, so overwriting without truncating would leave a
  // visible tail.
  dir_.Write("waves.syx", Text("the user's own, much longer, older content"));
  // 0600 differs from the 0644 passed below, which shows that the mode argument does not apply to
  // an existing file.
  ASSERT_EQ(::chmod(Path("waves.syx").c_str(), 0600), 0);
  ASSERT_TRUE(ReplaceFile(Path("waves.syx"), Text("new"), 0644));
  EXPECT_EQ(dir_.Read("waves.syx"), Text("new"));
  EXPECT_EQ(ModeOf(dir_ / "waves.syx"), 0600u);
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));
}

TEST_F(ReplacedFileTest, NothingChangesUntilTheContentIsCommitted) {
  dir_.Write("waves.syx", Text("old"));
  Result<ReplacedFile> file = ReplacedFile::Prepare(Path("waves.syx"));
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->direct());
  ASSERT_TRUE(file->Write(Text("first half, ")));
  ASSERT_TRUE(file->Write(Text("second half")));
  EXPECT_EQ(dir_.Read("waves.syx"), Text("old"));
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(dir_.Read("waves.syx"), Text("first half, second half"));
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));
}

TEST_F(ReplacedFileTest, FinishedContentIsClosedButOnlyCommitPutsItInPlace) {
  dir_.Write("waves.syx", Text("old"));
  {
    // The inner block ends with the content finished but not committed, so the destructor has to
    // clean up.
    Result<ReplacedFile> file = ReplacedFile::Prepare(Path("waves.syx"));
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Text("new")));
    ASSERT_TRUE(file->Finish());
    EXPECT_FALSE(file->Write(Text("more")));  // closed: nothing more goes in
    EXPECT_FALSE(file->Finish());
    EXPECT_EQ(dir_.Read("waves.syx"), Text("old"));
  }
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));  // given up: temporary file gone

  Result<ReplacedFile> file = ReplacedFile::Prepare(Path("waves.syx"));
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Write(Text("new")));
  ASSERT_TRUE(file->Finish());
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(dir_.Read("waves.syx"), Text("new"));
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));
}

TEST_F(ReplacedFileTest, GivingUpBeforeCommitLeavesTheOldFileAndNoTemporaryFile) {
  dir_.Write("waves.syx", Text("old"));
  {
    Result<ReplacedFile> file = ReplacedFile::Prepare(Path("waves.syx"));
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Pattern(5000)));
    EXPECT_EQ(dir_.Names().size(), 2u);  // the temporary file sits beside it
  }
  EXPECT_EQ(dir_.Read("waves.syx"), Text("old"));
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));
}

TEST_F(ReplacedFileTest, FailedWriteLeavesTheOldFileWholeAndNamesTheDestination) {
  // The old file exceeds the limit as well, but it is written before the limit applies. The new
  // 9160 bytes pass 4096 partway through, so the failure comes after some content has been
  // accepted.
  const Bytes old = Pattern(20000);
  dir_.Write("waves.syx", old);
  const Result<> r =
      WithFileSizeLimit(4096, [&] { return ReplaceFile(Path("waves.syx"), Pattern(9160)); });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().system_error, EFBIG);
  EXPECT_EQ(r.error().text, "cannot write to '" + Path("waves.syx") + "': File too large");
  EXPECT_EQ(dir_.Read("waves.syx"), old);
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));
}

TEST_F(ReplacedFileTest, SymbolicLinkStaysAndItsTargetIsReplaced) {
  fs::create_directory(dir_ / "real");
  dir_.Write("real/waves.syx", Text("old"));
  // The link's target is relative to the folder holding the link, not to the working directory of
  // the process.
  fs::create_symlink("real/waves.syx", dir_ / "link.syx");
  ASSERT_TRUE(ReplaceFile(Path("link.syx"), Text("new")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.syx"));
  EXPECT_EQ(dir_.Read("real/waves.syx"), Text("new"));
  EXPECT_THAT(dir_.Names(), ElementsAre("link.syx", "real"));
}

// A FIFO stands in for a MIDI device node: it must receive the bytes itself.
TEST_F(ReplacedFileTest, FifoIsWrittenDirectlyAndOnlyOpenedByTheWrite) {
  ASSERT_EQ(::mkfifo(Path("midi").c_str(), 0600), 0);
  // The FIFO has no reader yet, so opening it here for writing only would block, or fail if
  // non-blocking.
  Result<ReplacedFile> file = ReplacedFile::Prepare(Path("midi"));
  ASSERT_TRUE(file) << file.error().text;
  EXPECT_TRUE(file->direct());
  // Prepare opened nothing: a non-blocking open for writing finds no reader
  // only if nobody, including Prepare, holds the FIFO open for reading.
  const Bytes sent = Pattern(9160);
  Bytes got;
  // Opening a FIFO for reading waits for a writer, so the reader needs its own thread. Its loop
  // ends when read returns 0, once the write end is closed.
  std::thread reader([&] {
    const int fd = ::open(Path("midi").c_str(), O_RDONLY);
    std::uint8_t buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.insert(got.end(), buf, buf + n);
    ::close(fd);
  });
  ASSERT_TRUE(file->Write(sent));
  ASSERT_TRUE(file->Commit());
  // `file` is still alive here, so the join returns only if Commit has closed the write end. It
  // also makes `got` ready to be read by this thread.
  reader.join();
  EXPECT_EQ(got, sent);
  EXPECT_THAT(dir_.Names(), ElementsAre("midi"));
}

TEST_F(ReplacedFileTest, DeviceThatTakesNoMoreIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP();
  // This device can be opened but refuses every write with ENOSPC, hence "cannot write" and not
  // "cannot open".
  const Result<> r = ReplaceFile("/dev/full", Pattern(10));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text, "cannot write to '/dev/full': No space left on device");
}

struct Unwritable {
  const char* name;
  std::string path;  // inside the test folder
  std::string reason;
};

TEST_F(ReplacedFileTest, DestinationsThatCannotBeWrittenAreNamedWithTheReason) {
  fs::create_directory(dir_ / "folder");
  dir_.Write("plain", Text("a file"));
  const Unwritable cases[] = {
      {"missing folder", "missing/waves.syx", "No such file or directory"},
      {"folder", "folder", "Is a directory"},
      {"path through a file", "plain/waves.syx", "Not a directory"},
  };
  for (const Unwritable& c : cases) {
    const Result<> r = ReplaceFile(Path(c.path), Text("x"));
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().text, "cannot open '" + Path(c.path) + "' for writing: " + c.reason)
        << c.name;
  }
  // The missing folder was not created on the way, and no attempt left a temporary file.
  EXPECT_THAT(dir_.Names(), ElementsAre("folder", "plain"));
}

// Root passes every permission check, so the refusal is tried as another user.
template <typename Body>
int AsUnprivilegedUser(Body body) {
  if (::geteuid() != 0) return body();
  const pid_t pid = ::fork();
  // The child reports only through its exit status. The group is changed first, since after setuid
  // the process may no longer do so. _exit skips destructors and exit handlers, which belong to
  // the parent.
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(ReplacedFileTest, WritableFileInAFolderThatTakesNoNewFilesIsWrittenInPlace) {
  dir_.Write("waves.syx", Text("old content"));
  ASSERT_EQ(::chmod(Path("waves.syx").c_str(), 0666), 0);
  // Without write permission on the folder no temporary file can be created beside the target,
  // while mode 0666 still lets another user write into the file itself. Write permission returns
  // before the checks, as nothing could be removed from the folder without it.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  const std::string path = Path("waves.syx");
  const int status = AsUnprivilegedUser([&] {
    const Result<> r = ReplaceFile(path, Text("new"));
    return r ? 0 : 1;
  });
  ::chmod(dir_.path().c_str(), 0700);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir_.Read("waves.syx"), Text("new"));
  EXPECT_THAT(dir_.Names(), ElementsAre("waves.syx"));
}

TEST_F(ReplacedFileTest, ReadOnlyFileInAReadOnlyFolderIsRefused) {
  dir_.Write("waves.syx", Text("old"));
  ASSERT_EQ(::chmod(Path("waves.syx").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  const std::string path = Path("waves.syx");
  // The status separates three outcomes: 0 for replaced, 1 for refused with the exact message, 2
  // for refused with another one.
  const int status = AsUnprivilegedUser([&] {
    const Result<> r = ReplaceFile(path, Text("new"));
    if (r) return 0;
    return r.error().text == "cannot open '" + path + "' for writing: Permission denied" ? 1 : 2;
  });
  ::chmod(dir_.path().c_str(), 0700);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(dir_.Read("waves.syx"), Text("old"));
}

}  // namespace
}  // namespace base
