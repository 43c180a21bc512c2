/*
 * Runs a private jackd with the dummy driver as a child process in its own process group. The
 * constructor frees dead registry entries, spawns the server and polls until a probe client can
 * join; a failed start is killed and explained from its log and the registry. pid_ is positive
 * while there is a child to signal and reap, and most operations do nothing otherwise. Stopping
 * removes leftover files, and a server that had to be killed also has its registry entry freed on
 * destruction.
 */
#include "jack_server.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "jack_client.h"
#include "jack_registry.h"
#include "private_shm.h"

extern char** environ;

namespace testjack {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 30s;
constexpr auto kStopLimit = 10s;
constexpr const char* kJackTmpDir = "/dev/shm";

// The process id sets parallel test programs apart and the counter the servers within one: process
// 42 gets "mwt-42-0", then "mwt-42-1".
std::string UniqueName() {
  static std::atomic<int> counter{0};
  return "mwt-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::string FindJackd() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH element stands for the current directory.
    const std::string candidate = (dir.empty() ? "." : dir) + "/jackd";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// A log that cannot be opened gives an empty text, so callers need no check of their own.
std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  constexpr std::size_t kKeep = 2000;
  return text.size() > kKeep ? text.substr(text.size() - kKeep) : text;
}

bool SocketExists(const std::string& name) {
  const std::string path =
      std::string(kJackTmpDir) + "/jack_" + name + "_" + std::to_string(getuid()) + "_0";
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> DummyServer(const std::string& jackd, const std::string& name,
                                     const ServerOptions& options) {
  // --sync: each cycle waits for every client, so a loaded test machine
  // slows the server down instead of making it skip a client's cycle
  // (which drops or repeats MIDI events).
  return {jackd,
          "--no-realtime",
          "--sync",
          "--name",
          name,
          "--timeout",
          "10000",
          "-d",
          "dummy",
          "--rate",
          std::to_string(options.sample_rate),
          "--period",
          std::to_string(options.period_frames),
          "--capture",
          "0",
          "--playback",
          std::to_string(options.playback_channels)};
}

}  // namespace

std::string UniqueClientName(const std::string& base) {
  return base + "-" + std::to_string(getpid());
}

jack_client_t* JoinServer(const std::string& server_name, const std::string& client_name,
                          std::string& error) {
  jack_status_t status{};
  jack_client_t* client =
      jack_client_open(UniqueClientName(client_name).c_str(),
                       static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                       server_name.c_str());
  if (!client) {
    error = "cannot join JACK server \"" + server_name + "\" (status " +
            std::to_string(static_cast<int>(status)) + ")";
  }
  return client;
}

JackServer::JackServer(ServerOptions options)
    : jackd_(FindJackd()), name_(UniqueName()), log_path_("/tmp/" + name_ + "-jackd.log") {
  if (jackd_.empty()) {
    error_ = "jackd is not installed (not found on PATH)";
    return;
  }
  // Dead servers elsewhere on the machine hold entries a new server needs;
  // in a private /dev/shm there are none but this program's own.
  std::string ignored;
  // The result is not needed: if this fails the start is tried all the same, and
  // ExplainFailedStart reads the registry afresh.
  ReclaimDeadServers(ignored);
  pid_ = Spawn(DummyServer(jackd_, name_, options));
  if (pid_ > 0 && !WaitUntilUp(true)) {
    const std::string why = error_;
    // Comes before the log is read, so the server can add nothing more to it. Does nothing when
    // WaitUntilUp has already reaped the process.
    Kill();
    ExplainFailedStart(why);
  }
}

void JackServer::ExplainFailedStart(const std::string& why) {
  const std::string log = Tail(log_path_);
  const RegistryView registry = ReadRegistry();
  // Either sign is enough: the log line still counts when the registry cannot be read, and eight
  // entries in eight slots count without it. Entries of dead servers are included, as they take up
  // slots too.
  const bool full =
      log.find("Too many servers already active") != std::string::npos ||
      (registry.readable && static_cast<int>(registry.servers.size()) >= registry.slots);
  if (!full) {
    error_ = why + "\n--- jackd log ---\n" + log;
    return;
  }
  unavailable_ = true;
  const ShmIsolation& isolation = Isolation();
  error_ = "no JACK server can start: JACK's registry of servers";
  error_ += isolation.private_shm ? " in this test's private /dev/shm"
                                  : " on this machine (/dev/shm/jack-shm-registry)";
  error_ += " is full";
  if (!registry.readable) {
    error_ += ", and its entries cannot be freed: " + registry.why_not;
  } else if (!registry.servers.empty()) {
    error_ += " (" + Describe(registry.servers) + ")";
  }
  if (!isolation.private_shm) {
    error_ += "; the tests could not have a /dev/shm of their own: " + isolation.why_not;
  }
}

JackServer::~JackServer() {
  Stop();
  // Also set by a Stop that ran out of patience, not only by Kill. Such a server had no chance to
  // give its entry back, so it is freed directly or, where that fails, by a second run under the
  // same name.
  if (killed_) {
    std::string why_not;
    if (ReclaimDeadServers(why_not) < 0) FreeRegistrySlot();
    killed_ = false;
  }
  std::error_code ignored;
  std::filesystem::remove(log_path_, ignored);
}

void JackServer::UseAsDefault() const {
  // Affects later clients of this process that name no server, and child processes that inherit
  // the environment.
  setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
}

pid_t JackServer::Spawn(const std::vector<std::string>& args) {
  // Copied because execve takes pointers to writable strings. All arrays are built before the
  // fork, since the child of a threaded program must not allocate memory.
  std::vector<std::string> arg_strings = args;
  std::vector<char*> argv;
  for (std::string& a : arg_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Placed ahead of the inherited variables, so a lookup from the front finds this value first.
  std::vector<std::string> env_strings = {"JACK_NO_AUDIO_RESERVATION=1"};
  for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The descriptor closes on exec, but the copies dup2 makes for the child's output do not carry
  // that flag and stay open in jackd.
  const int log = open(log_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    error_ = std::string("fork failed: ") + std::strerror(errno);
    if (log >= 0) close(log);
    return -1;
  }
  if (child == 0) {
    // Only async-signal-safe calls until exec.
    setpgid(0, 0);
    // The kernel kills the server when the thread that forked it ends, so a crashed test leaves no
    // jackd running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the prctl call took effect, in which case no signal would
    // come; a changed parent id gives that away.
    if (getppid() != parent) _exit(127);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    execve(argv[0], argv.data(), envp.data());
    // Reached when execve fails. _exit skips the exit handlers and stream buffers copied from the
    // test program.
    _exit(127);
  }
  if (log >= 0) close(log);
  setpgid(child, child);  // also from here, so kill(-pid) never misses it
  return child;
}

bool JackServer::WaitUntilUp(bool probe_client) {
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // Checked in each round, so a server that gives up early is reported at once and not after the
    // full limit. Once reaped its process id may be used again, hence the reset of pid_.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // This is the raw wait status, in which an exit code sits in the upper byte: a failed
      // execve, exit code 127, shows as 127 * 256 = 32512.
      error_ = "jackd ended while starting (status " + std::to_string(status) + ")";
      return false;
    }
    // Asking only once the socket is there keeps libjack from printing a
    // complaint for every early try.
    if (SocketExists(name_)) {
      if (!probe_client) return true;
      jack_status_t jack_status{};
      const std::string probe_name = UniqueClientName("mwt-probe");
      jack_client_t* probe = jack_client_open(
          probe_name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName),
          &jack_status, name_.c_str());
      // The socket can exist before the server takes clients, so only a successful join counts as
      // up; a refused one is tried again after the pause.
      if (probe) {
        jack_client_close(probe);
        return true;
      }
    }
    std::this_thread::sleep_for(20ms);
  }
  error_ = "jackd did not come up within 30 s";
  return false;
}

void JackServer::Reap(int signal_number) {
  if (pid_ <= 0) return;
  // The negative id addresses the whole process group that Spawn set up.
  kill(-pid_, signal_number);
  const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
  int status = 0;
  // Zero means the child is still running. After the stop limit it is killed and waited for
  // without a time limit, and killed_ tells the destructor that the registry entry was left
  // behind.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      killed_ = true;
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  pid_ = -1;
  paused_ = false;
}

void JackServer::Stop() {
  if (pid_ <= 0) return;
  if (paused_) {
    // A frozen server only takes the signal once it runs again.
    kill(-pid_, SIGTERM);
    Resume();
  }
  Reap(SIGTERM);
  RemoveLeftovers();
}

void JackServer::Pause() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGSTOP);
  // The signal is only queued when kill returns; the stop is certain once
  // it is reported, which is when every thread of the server has stopped.
  int status = 0;
  pid_t waited = -1;
  do {
    // WUNTRACED makes waitpid report a stopped child as well as an ended one; a stop does not reap
    // it, so pid_ stays valid.
    waited = waitpid(pid_, &status, WUNTRACED);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid_ && !WIFSTOPPED(status)) {
    pid_ = -1;  // it ended instead, and is reaped
    return;
  }
  paused_ = true;
}

void JackServer::Resume() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGCONT);
  paused_ = false;
}

void JackServer::Kill() {
  if (pid_ <= 0) return;
  Reap(SIGKILL);
  // Set here because Reap sets it only when its own time limit runs out.
  killed_ = true;
  RemoveLeftovers();
}

// A killed server leaves its socket and semaphores behind.
void JackServer::RemoveLeftovers() const {
  // The closing underscore keeps the files of "mwt-42-10" from matching when "mwt-42-1" is cleaned
  // up.
  const std::string socket_prefix = "jack_" + name_ + "_";
  const std::string sem_prefix = "jack_sem." + std::to_string(getuid()) + "_" + name_ + "_";
  std::error_code ec;
  // With an error code passed in, a directory that cannot be opened gives an empty loop instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(kJackTmpDir, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(socket_prefix, 0) == 0 || file.rfind(sem_prefix, 0) == 0) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

// Where the registry cannot be changed directly, a short run under the dead
// server's name gives its entry back, as JACK frees an entry only for a
// server of the same name.
void JackServer::FreeRegistrySlot() {
  killed_ = false;
  pid_ = Spawn(DummyServer(jackd_, name_, ServerOptions{}));
  // The socket alone is enough here, as no client is going to join this run.
  if (pid_ > 0 && WaitUntilUp(false)) {
    Stop();
  } else {
    Reap(SIGKILL);
    RemoveLeftovers();
  }
}

}  // namespace testjack
