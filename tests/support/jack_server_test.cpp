// The JACK test support against the machine's JACK registry: a registry
// filled by dead servers must not stop the tests, and one filled by running
// servers skips them with the reason.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jack_registry.h"
#include "jack_server.h"
#include "private_shm.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr int kRegistrySlots = 8;

// A plain jackd, as another program on the machine would start it.
class OtherServer {
 public:
  explicit OtherServer(const std::string& name) : name_(name) {
    std::vector<std::string> args = {
        "jackd",    "--no-realtime", "--name",    name, "-d",         "dummy",
        "--period", "4096",          "--capture", "0",  "--playback", "0"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    if (posix_spawnp(&pid_, "jackd", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~OtherServer() { End(SIGTERM); }

  // Until its socket is there, or it ended (as it does when it cannot start).
  bool WaitUntilUp() {
    const std::string socket = "/dev/shm/jack_" + name_ + "_" + std::to_string(getuid()) + "_0";
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
      struct stat st {};
      if (stat(socket.c_str(), &st) == 0) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // SIGKILL: a crash, which leaves the registry entry behind.
  void End(int signal_number) {
    if (pid_ <= 0) return;
    kill(pid_, signal_number);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::string name_;
  pid_t pid_ = -1;
};

std::string OtherName(int i) {
  return "mwt-other-" + std::to_string(getpid()) + "-" + std::to_string(i);
}

// Filling a registry on purpose is only done where it is this program's own.
#define REQUIRE_PRIVATE_SHM()                                     \
  do {                                                            \
    if (!testjack::Isolation().private_shm) {                     \
      GTEST_SKIP() << "not filling the machine's JACK registry: " \
                   << testjack::Isolation().why_not;              \
    }                                                             \
  } while (false)

TEST(JackTestIsolation, TheProgramHasADevShmOfItsOwn) {
  REQUIRE_PRIVATE_SHM();
  // What this process puts in /dev/shm is not in its parent's.
  const std::string probe = "/dev/shm/mwt-isolation-" + std::to_string(getpid());
  const int fd = open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string seen_by_parent = "/proc/" + std::to_string(getppid()) + "/root" + probe;
  struct stat st {};
  errno = 0;
  EXPECT_NE(stat(seen_by_parent.c_str(), &st), 0);
  EXPECT_EQ(errno, ENOENT) << seen_by_parent << ": the parent's view cannot be read";
  unlink(probe.c_str());
}

TEST(JackTestIsolation, ServersThatDiedLeaveNoEntryThatStopsTheTests) {
  REQUIRE_PRIVATE_SHM();
  for (int i = 0; i < kRegistrySlots; ++i) {
    OtherServer crashed(OtherName(i));
    ASSERT_TRUE(crashed.WaitUntilUp()) << "jackd " << i << " did not start";
    crashed.End(SIGKILL);
  }
  const testjack::RegistryView before = testjack::ReadRegistry();
  ASSERT_TRUE(before.readable) << before.why_not;
  ASSERT_EQ(before.servers.size(), std::size_t{kRegistrySlots})
      << testjack::Describe(before.servers);
  // The fault itself: a plain jackd no longer starts.
  OtherServer refused(OtherName(kRegistrySlots));
  ASSERT_FALSE(refused.WaitUntilUp()) << "a full registry did not stop a plain jackd";

  testjack::JackServer server;
  EXPECT_TRUE(server.Running()) << server.Error();
  EXPECT_FALSE(server.Unavailable());
  const testjack::RegistryView after = testjack::ReadRegistry();
  ASSERT_TRUE(after.readable) << after.why_not;
  for (const testjack::RegisteredServer& s : after.servers) {
    EXPECT_TRUE(s.running) << "a dead server still holds an entry: " << s.name;
  }
}

TEST(JackTestIsolation, ARegistryFullOfRunningServersSkipsWithTheReason) {
  REQUIRE_PRIVATE_SHM();
  std::vector<std::unique_ptr<OtherServer>> running;
  for (int i = 0; i < kRegistrySlots; ++i) {
    running.push_back(std::make_unique<OtherServer>(OtherName(i)));
    ASSERT_TRUE(running.back()->WaitUntilUp()) << "jackd " << i << " did not start";
  }
  testjack::JackServer server;
  EXPECT_FALSE(server.Running());
  EXPECT_TRUE(server.Unavailable()) << server.Error();
  EXPECT_THAT(server.Error(), HasSubstr("registry of servers"));
  EXPECT_THAT(server.Error(), HasSubstr(OtherName(0)));
  // Running servers keep their entries.
  EXPECT_EQ(testjack::ReadRegistry().servers.size(), std::size_t{kRegistrySlots});
}

TEST(JackTestIsolation, AKilledServerGivesItsEntryBack) {
  {
    testjack::JackServer server;
    MWT_REQUIRE_JACK(server);
    server.Kill();
  }
  for (const testjack::RegisteredServer& s : testjack::ReadRegistry().servers) {
    EXPECT_TRUE(s.running) << "a killed test server still holds an entry: " << s.name;
  }
}

}  // namespace
