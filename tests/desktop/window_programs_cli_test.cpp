// The window programs run from the command line: --help and --version are
// answered with no window system at hand, mistakes end with a message, and
// the generator keeps reading every argument for option letters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "tavrine/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Program {
  const char* name;
  const char* path;
  const char* usage;               // the help's first line
  std::vector<std::string> stray;  // arguments of which the last is one too many
};

const Program kPrograms[] = {
    {"velmora", VELMORA_PATH, "Usage: velmora [--folder DIR] [--fresh]\n", {"design.ostrane"}},
    // Ostrane opens one design named on the command line.
    {"ostrane",
     OSTRANE_PATH,
     "Usage: ostrane [--folder DIR] [--fresh] [FILE]\n",
     {"a.ostrane", "design.ostrane"}}};

// X11 as the platform with no display to reach: a program that starts its
// window system here aborts.
const std::vector<std::string> kNoWindowSystem = {"QT_QPA_PLATFORM=xcb",
                                                  "DISPLAY=", "WAYLAND_DISPLAY="};
const std::vector<std::string> kOffscreen = {"QT_QPA_PLATFORM=offscreen"};
// No display at all and no platform chosen: what a text console gives.
const std::vector<std::string> kNoDisplay = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

class WindowProgramCli : public ::testing::TestWithParam<Program> {
 protected:
  // Settings and per-user data stay in the test's own folder.
  process::Result Run(const std::vector<std::string>& args, std::vector<std::string> env) {
    env.push_back("XDG_CONFIG_HOME=" + (dir_ / "config").string());
    env.push_back("XDG_DATA_HOME=" + (dir_ / "data").string());
    return process::Run(GetParam().path, args, dir_.path(), dir_.path(), env);
  }

  // Starts the program for good, in the same environment as Run.
  pid_t Start(const std::vector<std::string>& args, std::vector<std::string> env) {
    env.push_back("XDG_CONFIG_HOME=" + (dir_ / "config").string());
    env.push_back("XDG_DATA_HOME=" + (dir_ / "data").string());
    return process::Start(GetParam().path, args, dir_.path(), dir_.path(), env);
  }
  // Ends a program started with Start, as a crash would: nothing more is
  // written.
  void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    process::Finish(pid, dir_.path());
  }

  std::string name() const { return GetParam().name; }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  testsupport::TempFolder dir_;
};

TEST_P(WindowProgramCli, WithoutAWindowSystemAStartFails) {
  // The check the next tests stand on: this environment really has no display.
  EXPECT_NE(Run({}, kNoWindowSystem).status, 0);
}

TEST_P(WindowProgramCli, VersionNeedsNoWindowSystem) {
  const process::Result r = Run({"--version"}, kNoWindowSystem);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, name() + " " + PROJECT_VERSION + "\n");
  EXPECT_EQ(r.err, "");
}

TEST_P(WindowProgramCli, HelpNeedsNoWindowSystem) {
  for (const char* option : {"--help", "-h"}) {
    const process::Result r = Run({option}, kNoWindowSystem);
    EXPECT_EQ(r.status, 0) << option << ": " << r.err;
    EXPECT_THAT(r.out, StartsWith(GetParam().usage)) << option;
    EXPECT_THAT(r.out, HasSubstr(name() + "(1)")) << option;
    EXPECT_EQ(r.err, "") << option;
  }
}

TEST_P(WindowProgramCli, HelpIsAnsweredAfterOtherOptions) {
  const process::Result r =
      Run({"-platform", "offscreen", "--folder", "x", "--help"}, kNoWindowSystem);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, StartsWith("Usage: " + name()));
}

struct Mistake {
  std::vector<std::string> args;
  std::string named;  // what the message must name
};

TEST_P(WindowProgramCli, MistakesEndWithAMessageNamingThem) {
  // With a window system, without a display, and with no platform at all:
  // the command line is read before any of them is needed.
  for (const auto& env : {kOffscreen, kNoWindowSystem, kNoDisplay}) {
    for (const Mistake& m :
         {Mistake{{"--colour"}, "colour"}, Mistake{{"--bogus"}, "bogus"},
          Mistake{GetParam().stray, "design.ostrane"}, Mistake{{"--folder"}, "folder"},
          Mistake{{"-platform", "offscreen", "--colour"}, "colour"},
          Mistake{{"--folder", "/etc/hostname"}, "/etc/hostname"}}) {
      const process::Result r = Run(m.args, env);
      EXPECT_EQ(r.status, 2) << m.named << " with " << env[0];
      EXPECT_THAT(r.err, HasSubstr(name() + ": ")) << m.named;
      EXPECT_THAT(r.err, HasSubstr(m.named));
      EXPECT_EQ(r.out, "") << m.named;
    }
  }
}

TEST_P(WindowProgramCli, ToolkitOptionsAreNoMistake) {
  // Passed over with their values, one way of writing them or the other: the
  // only mistake left is the folder, after them.
  const process::Result r =
      Run({"-platform", "offscreen", "-style=nonesuch", "--folder", "/etc/hostname"}, kNoDisplay);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_THAT(r.err, HasSubstr("/etc/hostname"));
}

// Every file under `root`, with its content.
std::vector<std::pair<std::string, std::string>> FilesUnder(const std::filesystem::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    files.emplace_back(entry.path().string(),
                       entry.is_regular_file() ? process::Slurp(entry.path()) : "");
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_P(WindowProgramCli, FreshReadsAndWritesNothingStored) {
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  const fs::path settings = dir() / "config" / name() / (name() + ".conf");
  fs::create_directories(dir() / "kept");
  fs::create_directories(dir() / "other");

  // The check stands on this: without --fresh, a folder given is remembered
  // in the settings while the program runs.
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = Start({"--folder", (dir() / "kept").string()}, kOffscreen);
  ASSERT_GT(pid, 0);
  bool remembered = false;
  for (int i = 0; i < 600 && !remembered; ++i) {
    std::this_thread::sleep_for(50ms);
    remembered = process::Slurp(settings).find("kept") != std::string::npos;
  }
  const auto tookToWrite = std::chrono::steady_clock::now() - started;
  Stop(pid);
  ASSERT_TRUE(remembered) << "no settings written to " << settings;

  // With --fresh the same start leaves every stored file as it was, and
  // makes none, given far longer than the first run took to write.
  const auto configBefore = FilesUnder(dir() / "config");
  const auto dataBefore = FilesUnder(dir() / "data");
  pid = Start({"--fresh", "--folder", (dir() / "other").string()}, kOffscreen);
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::max<std::chrono::steady_clock::duration>(3 * tookToWrite, 2s));
  Stop(pid);
  EXPECT_EQ(FilesUnder(dir() / "config"), configBefore);
  EXPECT_EQ(FilesUnder(dir() / "data"), dataBefore);
  EXPECT_EQ(process::Slurp(settings).find("other"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowProgramCli, ::testing::ValuesIn(kPrograms),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Its manual page says so: --version holds "-v" and, being the last
// argument, is the input.
TEST(GeneratorCli, VersionIsReadAsVerboseAndAnInputName) {
  testsupport::TempFolder dir;
  const process::Result r = process::Run(TAVRINE_PATH, {"--version"}, dir.path(), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "verbose mode\nread input from --version\n");
  EXPECT_THAT(r.err, HasSubstr("'--version'"));
}

}  // namespace
