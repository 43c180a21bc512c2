/*
 * Checks descriptor ownership and the read and write helpers against real pipes, files and a full
 * device. Pipes supply the short reads and partial writes that the helpers have to continue, with
 * a second thread at the other end where one side would otherwise block. Failures are compared by
 * the system's error number, and in places by their text. `Pattern` supplies the data, so lost or
 * shifted bytes show up.
 */
#include "base/file_descriptor.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <numeric>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace base {
namespace {

using ::testing::HasSubstr;

// The term i * 7 alone would repeat every 256 bytes; i / 251 breaks that. Byte 0 is 0 but byte 256
// is 1, so a block copied to the wrong place is noticed.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

struct Pipe {
  Pipe() {
    int fds[2];
    // A constructor cannot use `ASSERT_*`, which returns from the function, so a failure ends the
    // process.
    if (::pipe(fds) != 0) std::abort();
    read_end = FileDescriptor(fds[0]);
    write_end = FileDescriptor(fds[1]);
  }
  FileDescriptor read_end, write_end;
};

TEST(FileDescriptor, ClosesWhatItOwnsAndHandsOverOnMove) {
  Pipe p;
  // The bare number is kept so that the kernel can be asked about it after its owner is gone.
  const int fd = p.read_end.get();
  {
    FileDescriptor moved = std::move(p.read_end);
    EXPECT_FALSE(p.read_end.valid());
    EXPECT_EQ(moved.get(), fd);
    EXPECT_NE(::fcntl(fd, F_GETFD), -1);  // still open
  }
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // closed with its owner
  // `errno` has to be read before another system call can change it.
  EXPECT_EQ(errno, EBADF);
}

TEST(FileDescriptor, CloseReportsAFailure) {
  FileDescriptor bogus(1 << 20);  // never opened
  const Result<> closed = bogus.Close();
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error().system_error, EBADF);
  // The number is given up even though closing failed, so the destructor does not try it again.
  EXPECT_FALSE(bogus.valid());
}

TEST(Open, NamesThePathAndWhetherItWasForWriting) {
  testsupport::TempFolder dir;
  // The folder "no" does not exist. `O_CREAT` creates a file but no folders, so both ways of
  // opening fail for the same reason.
  const std::string missing = (dir / "no" / "such.snd").string();
  const Result<FileDescriptor> reading = Open(missing, O_RDONLY);
  ASSERT_FALSE(reading);
  EXPECT_EQ(reading.error().text, "cannot open '" + missing + "': No such file or directory");
  const Result<FileDescriptor> writing = Open(missing, O_WRONLY | O_CREAT, 0644);
  ASSERT_FALSE(writing);
  EXPECT_EQ(writing.error().text,
            "cannot open '" + missing + "' for writing: No such file or directory");

  const Result<FileDescriptor> fine = Open((dir / "new").string(), O_WRONLY | O_CREAT, 0644);
  ASSERT_TRUE(fine) << fine.error().text;
  // The caller did not ask for close-on-exec; `Open` sets it by itself.
  EXPECT_EQ(::fcntl(fine->get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
}

// A pipe hands out what the writer has sent so far, so reads come back short.
TEST(ReadFully, GathersShortReadsUntilTheBufferIsFull) {
  Pipe p;
  const std::vector<std::uint8_t> sent = Pattern(10000);
  std::thread writer([&] {
    // Sends 30 pieces of 333 bytes and a last one of 10.
    for (std::size_t at = 0; at < sent.size(); at += 333) {
      const std::size_t n = std::min<std::size_t>(333, sent.size() - at);
      ASSERT_EQ(::write(p.write_end.get(), sent.data() + at, n), static_cast<ssize_t>(n));
      std::this_thread::yield();
    }
  });
  // Smaller than what is sent and no multiple of 333: after 24 whole pieces, 7992 bytes, only 8 of
  // the next are taken. `ReadFully` has to stop there and leave the rest in the pipe.
  std::vector<std::uint8_t> got(8000);
  const Result<std::size_t> n = ReadFully(p.read_end.get(), got);
  ASSERT_TRUE(n) << n.error().text;
  EXPECT_EQ(*n, 8000u);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), sent.begin()));
  writer.join();
}

TEST(ReadFully, StopsAtTheEndOfTheInputAndSaysHowMuchItGot) {
  Pipe p;
  const std::vector<std::uint8_t> sent = Pattern(100);
  ASSERT_TRUE(WriteFully(p.write_end.get(), sent));
  // A pipe reports its end only when its write end is closed; without this the read would wait for
  // more forever.
  ASSERT_TRUE(p.write_end.Close());
  // The filler shows in byte 100 that nothing was written past the data received.
  std::vector<std::uint8_t> got(4096, 0xEE);
  const Result<std::size_t> n = ReadFully(p.read_end.get(), got);
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 100u);
  EXPECT_TRUE(std::equal(sent.begin(), sent.end(), got.begin()));
  EXPECT_EQ(got[100], 0xEE);
}

TEST(ReadFully, ReportsTheSystemsReason) {
  std::vector<std::uint8_t> got(16);
  Pipe p;
  const Result<std::size_t> n = ReadFully(p.write_end.get(), got);  // the wrong end
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error().code, Code::kSystem);
  EXPECT_EQ(n.error().system_error, EBADF);
}

TEST(ReadFullyAt, ReadsFromTheOffsetUpToTheEndAndLeavesThePositionAlone) {
  testsupport::TempFolder dir;
  const std::vector<std::uint8_t> content = Pattern(5000);
  dir.Write("data", content);
  const Result<FileDescriptor> in = Open((dir / "data").string(), O_RDONLY);
  ASSERT_TRUE(in);
  std::vector<std::uint8_t> got(3000);
  // Only 1000 of the 5000 bytes lie after offset 4000, so the buffer of 3000 is filled in part and
  // that is no error.
  const Result<std::size_t> n = ReadFullyAt(in->get(), got, 4000);
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 1000u);
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1000, content.begin() + 4000));
  // The file position is still 0, so the read did not move it.
  EXPECT_EQ(::lseek(in->get(), 0, SEEK_CUR), 0);
  Pipe p;
  const Result<std::size_t> unseekable = ReadFullyAt(p.read_end.get(), got, 0);
  ASSERT_FALSE(unseekable);
  // A pipe has no offsets to read from.
  EXPECT_EQ(unseekable.error().system_error, ESPIPE);
}

// More than a pipe holds at once: the writes come back partial.
TEST(WriteFully, ContinuesPartialWritesUntilEverythingIsWritten) {
  Pipe p;
  const std::vector<std::uint8_t> sent = Pattern(1 << 20);
  std::vector<std::uint8_t> got(sent.size());
  // Has to run beside the writer: once the pipe is full, `WriteFully` waits until someone reads.
  std::thread reader([&] {
    const Result<std::size_t> n = ReadFully(p.read_end.get(), got);
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, sent.size());
  });
  const Result<> written = WriteFully(p.write_end.get(), sent);
  EXPECT_TRUE(written) << written.error().text;
  // Had the write failed, closing this end would still let the reader finish, so that `join`
  // returns.
  ASSERT_TRUE(p.write_end.Close());
  reader.join();
  EXPECT_EQ(got, sent);
}

TEST(WriteFully, NothingToWriteIsDoneAtOnce) {
  Pipe p;
  EXPECT_TRUE(WriteFully(p.write_end.get(), {}));
  // A write to descriptor -1 would fail with `EBADF`, so success shows that no call was made.
  EXPECT_TRUE(WriteFully(-1, {}));  // not even touched
}

TEST(WriteFully, ReportsAFullDevice) {
  const Result<FileDescriptor> full = Open("/dev/full", O_WRONLY);
  // Systems without this device skip the test.
  if (!full) GTEST_SKIP() << full.error().text;
  const Result<> written = WriteFully(full->get(), Pattern(10));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().system_error, ENOSPC);
  EXPECT_THAT(written.error().text, HasSubstr("No space left on device"));
}

// A file-size limit lets a write through in part, then refuses the rest.
TEST(WriteFully, StopsAtAFileSizeLimitWithTheReasonAfterWritingWhatFits) {
  testsupport::TempFolder dir;
  Result<FileDescriptor> out = Open((dir / "limited").string(), O_WRONLY | O_CREAT, 0644);
  ASSERT_TRUE(out);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process. It is ignored before the limit goes down, so that the
  // write returns `EFBIG` instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
  // Only the soft limit is lowered; a process without privileges could not raise the hard one
  // again.
  limit.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const Result<> written = WriteFully(out->get(), Pattern(10000));
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and handler are restored before the assertions, because a failing `ASSERT_*` returns at
  // once and would leave later tests with the small limit.
  std::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().system_error, EFBIG);
  const std::vector<std::uint8_t> kept = dir.Read("limited");
  EXPECT_EQ(kept.size(), 4096u);
  // Each byte of `Pattern` depends on its index alone, so `Pattern(4096)` equals the start of the
  // 10000 bytes that were sent.
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), Pattern(4096).begin()));
}

}  // namespace
}  // namespace base
