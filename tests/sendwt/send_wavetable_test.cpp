/*
 * Checks the complete upload of a wavetable, first as bytes in memory and then as written to a
 * destination. The stream is compared piece by piece with the single dump builders, and the file
 * tests compare what was written with that same stream. Failures to open or write must come back
 * as exact error texts, and a prepared destination must keep its old content until something is
 * sent.
 */
#include "sendwt/send_wavetable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace mw {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and 64 distinguishable waves. The folder is removed afterwards,
// even when an assertion ended the test.
class SendWavetableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // files.
    dir_ = fs::temp_directory_path() /
           ("sendwt_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    for (std::size_t wave = 0; wave < kStreamWaves; ++wave) {
      for (std::size_t n = 0; n < kWaveSamples; ++n) {
        // The first samples are 0, 3, 6 and so on up to 189, different for each wave, so swapped
        // or repeated waves are noticed.
        waves_[wave * kWaveSamples + n] = static_cast<std::uint8_t>((wave * 3 + n * 5) & 0xFF);
      }
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  static Message ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Message(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::array<std::uint8_t, kStreamWaves * kWaveSamples> waves_{};
};

TEST_F(SendWavetableTest, StreamIsTheControlDumpThenSixtyFourWaveDumps) {
  const Message s = BuildWavetableStream(0x7F, 246, 32, waves_);
  // One control dump of 264 bytes and 64 wave dumps of 139: 264 + 8896 = 9160.
  ASSERT_EQ(s.size(), 9160u);

  ControlTable table;
  table.fill(kEmptyEntry);
  // All 64 waves are sent, 246 to 309, but the table names only the first 61; its last three
  // positions stay empty.
  for (int e = 0; e <= 60; ++e) table[e] = static_cast<std::uint16_t>(246 + e);
  const Message control = BuildWavetableDump(Model::Microwave, 0x7F, 32, table);
  EXPECT_TRUE(std::equal(control.begin(), control.end(), s.begin()));
  // The entries take 64 * 4 bytes from offset 6, so 262 is the checksum and 263 the F7.
  EXPECT_EQ(s[262], 0x2A);

  for (std::size_t wave = 0; wave < kStreamWaves; ++wave) {
    Wave w;
    std::copy_n(waves_.begin() + wave * kWaveSamples, kWaveSamples, w.begin());
    const Message dump = BuildWaveDump(Model::Microwave, 0x7F, 246 + static_cast<int>(wave), w);
    const auto at = s.begin() + 264 + static_cast<std::ptrdiff_t>(wave * 139);
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), at)) << "wave " << wave;
  }
}

TEST_F(SendWavetableTest, WritesTheStreamToAFile) {
  const fs::path out = dir_ / "waves.syx";
  {
    // The inner block closes this file before the upload. Its 20000 bytes are longer than the
    // stream, so any left over would show at the end.
    std::ofstream old(out);
    old << std::string(20000, 'x');  // must be truncated
  }
  const base::Result<> r = SendWavetable(out.string(), 0x7F, 246, 32, waves_);
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(ReadAll(out), BuildWavetableStream(0x7F, 246, 32, waves_));
}

TEST_F(SendWavetableTest, NewFileGetsReadWriteForOwnerAndReadForOthers) {
  // The mask belongs to the whole process. It is fixed here so that 0666 becomes 0644 whatever the
  // caller's setting, and put back before the first assertion can leave the test.
  const mode_t old_mask = ::umask(0022);
  const fs::path out = dir_ / "mode.syx";
  const base::Result<> r = SendWavetable(out.string(), 0, 246, 32, waves_);
  ::umask(old_mask);
  ASSERT_TRUE(r) << r.error().text;
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SendWavetableTest, ReportsADestinationThatCannotBeOpened) {
  const fs::path out = dir_ / "missing-folder" / "waves.syx";
  const base::Result<> r = SendWavetable(out.string(), 0, 246, 32, waves_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text,
            "cannot open '" + out.string() + "' for writing: No such file or directory");
}

TEST_F(SendWavetableTest, ReportsADestinationThatCannotBeWritten) {
  // Every write to this device fails as if the disk were full, while opening it succeeds, so the
  // write error is reached.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available here";
  const base::Result<> r = SendWavetable("/dev/full", 0, 246, 32, waves_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text, "cannot write to '/dev/full': No space left on device");
}

// Wave numbers are counted past the int range without overflow and sent with
// their low 16 bits, in the control table and in every wave dump.
TEST_F(SendWavetableTest, WaveNumbersKeepTheirLow16BitsFromAnyFirstWave) {
  // 2147483585 is 62 below the largest int, so only its last wave passes the int range. The final
  // value is the smallest int, spelled this way because 2147483648 does not fit an int.
  const int firsts[] = {0x10000 + 246, 2147483647, 2147483585, -1, -2147483647 - 1};
  for (const int first : firsts) {
    const Message s = BuildWavetableStream(0x7F, first, 32, waves_);
    ASSERT_EQ(s.size(), 9160u);
    for (std::int64_t e = 0; e < 64; ++e) {
      // Counting in 64 bits can't overflow here; from -1 the numbers run 0xFFFF, 0, 1.
      const auto want = static_cast<std::uint16_t>((std::int64_t{first} + e) & 0xFFFF);
      const std::uint16_t entry = e <= 60 ? want : kEmptyEntry;
      const std::size_t at = 6 + 4 * static_cast<std::size_t>(e);
      // Puts four nibbles back together, high one first: 0, 0, F, 6 is 246.
      EXPECT_EQ((s[at] << 12) | (s[at + 1] << 8) | (s[at + 2] << 4) | s[at + 3], entry)
          << "first " << first << ", entry " << e;
      // The wave number follows the five header bytes of each wave dump.
      const std::size_t dump = 264 + 139 * static_cast<std::size_t>(e) + 5;
      EXPECT_EQ((s[dump] << 12) | (s[dump + 1] << 8) | (s[dump + 2] << 4) | s[dump + 3], want)
          << "first " << first << ", wave " << e;
    }
  }
}

TEST_F(SendWavetableTest, PreparedDestinationGetsTheStreamOnlyWhenItIsSent) {
  const fs::path out = dir_ / "waves.syx";
  // The temporary stream is closed at the end of this statement, so the old text is on disk before
  // the destination is prepared.
  std::ofstream(out) << "old";
  base::Result<base::ReplacedFile> destination = base::ReplacedFile::Prepare(out.string());
  ASSERT_TRUE(destination);
  EXPECT_EQ(ReadAll(out), Message({'o', 'l', 'd'}));
  ASSERT_TRUE(SendWavetable(*destination, 0x7F, 246, 32, waves_));
  EXPECT_EQ(ReadAll(out), BuildWavetableStream(0x7F, 246, 32, waves_));
}

}  // namespace
}  // namespace mw
