// Closing Velmora's window while the JACK server is frozen: the program must
// end at once, not when the server runs again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "jack_server.h"
#include "temp_folder.h"

extern char** environ;

namespace velmora_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The probe: the real window in a process of its own, told through its
// standard input when to close.
class Probe {
 public:
  Probe(const std::string& folder, const std::string& port) {
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    std::vector<std::string> args = {VELMORA_CLOSE_PROBE, folder, port};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, VELMORA_CLOSE_PROBE, &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    to_ = to_child[1];
    from_ = from_child[0];
  }
  ~Probe() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
  }

  // Until the probe says "ready" (its port is open), or ends.
  bool WaitUntilReady(std::chrono::milliseconds limit) {
    std::string said;
    const auto deadline = Clock::now() + limit;
    while (pid_ > 0 && Clock::now() < deadline) {
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[64];
      const ssize_t n = read(from_, buf, sizeof buf);
      if (n <= 0) return false;
      said.append(buf, static_cast<std::size_t>(n));
      if (said.find("ready\n") != std::string::npos) return true;
    }
    return false;
  }

  void AskToClose() { (void)!write(to_, "close\n", 6); }

  // Whether it ended within `limit`, and its exit status.
  bool WaitForEnd(std::chrono::milliseconds limit, int& status) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};

TEST(VelmoraOverJack, ClosingWhileTheServerIsFrozenEndsTheProgramWithoutIt) {
  testjack::JackServer server;
  MWT_REQUIRE_JACK(server);
  server.UseAsDefault();
  testsupport::TempFolder folder;

  // Its own port: a JACK client with an active port, and no other client
  // that would wait for the frozen server afterwards.
  Probe probe(folder.path().string(), "velmora-close-probe (own virtual port)");
  ASSERT_TRUE(probe.WaitUntilReady(30s)) << "the window did not open the port";
  server.Pause();
  const auto asked = Clock::now();
  probe.AskToClose();
  int status = -1;
  // The server stays frozen all this time; before, the program went on
  // until it ran again. The limit is generous: the program ends long before.
  const bool ended = probe.WaitForEnd(15s, status);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
  // Killed, not resumed: a resumed server would first wait out its client
  // timeout for the client that went while it was frozen.
  server.Kill();
  ASSERT_TRUE(ended) << "the program still runs " << took.count()
                     << " ms after its window was closed, with the server frozen";
  std::printf("the program ended %lld ms after its window was asked to close\n",
              static_cast<long long>(took.count()));
  RecordProperty("end_ms", static_cast<int>(took.count()));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace velmora_test
