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

class SendWavetableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("sendwt_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    for (std::size_t wave = 0; wave < kStreamWaves; ++wave) {
      for (std::size_t n = 0; n < kWaveSamples; ++n) {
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
  ASSERT_EQ(s.size(), 9160u);

  ControlTable table;
  table.fill(kEmptyEntry);
  for (int e = 0; e <= 60; ++e) table[e] = static_cast<std::uint16_t>(246 + e);
  const Message control = BuildWavetableDump(Model::Microwave, 0x7F, 32, table);
  EXPECT_TRUE(std::equal(control.begin(), control.end(), s.begin()));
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
    std::ofstream old(out);
    old << std::string(20000, 'x');  // must be truncated
  }
  const SendResult r = SendWavetable(out.string(), 0x7F, 246, 32, waves_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ReadAll(out), BuildWavetableStream(0x7F, 246, 32, waves_));
}

TEST_F(SendWavetableTest, NewFileGetsReadWriteForOwnerAndReadForOthers) {
  const mode_t old_mask = ::umask(0022);
  const fs::path out = dir_ / "mode.syx";
  const SendResult r = SendWavetable(out.string(), 0, 246, 32, waves_);
  ::umask(old_mask);
  ASSERT_TRUE(r.ok) << r.error;
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SendWavetableTest, ReportsADestinationThatCannotBeOpened) {
  const fs::path out = dir_ / "missing-folder" / "waves.syx";
  const SendResult r = SendWavetable(out.string(), 0, 246, 32, waves_);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(out.string()), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;
}

TEST_F(SendWavetableTest, ReportsADestinationThatCannotBeWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available here";
  const SendResult r = SendWavetable("/dev/full", 0, 246, 32, waves_);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("/dev/full"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("No space left on device"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace mw
