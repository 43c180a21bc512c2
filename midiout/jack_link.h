// What the JACK output and input share: the server's name, the program's
// client on it, the watch on the one connection the program made, and
// telling a server that stopped or froze.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "midiout/report.h"

namespace midiout {

// JACK_DEFAULT_SERVER, or "default".
std::string JackServerName();

// Opens the program's client on the server, never starting one.
base::Result<jack_client_t*> OpenJackClient(const std::string& client_name);

// The system's MIDI ports of `flags` (JackPortIsInput: those an output
// sends to).
void ListJackPorts(jack_client_t* client, unsigned long flags, std::vector<std::string>& names);

// What the server said when it shut the client down.
class ServerShutdown {
 public:
  // From JACK's thread.
  void Note(const char* reason) {
    {
      std::lock_guard lock(mutex_);
      reason_ = reason ? reason : "";
    }
    gone_.store(true);
  }
  bool Gone() const { return gone_.load(); }
  void Clear() { gone_.store(false); }
  // "the JACK server "x" stopped (its reason)"
  std::string Text() const;

 private:
  std::atomic<bool> gone_{false};
  mutable std::mutex mutex_;
  std::string reason_;
};

// Only the loss of the connection the program made counts; patchbays may
// add and remove others. Notices come in order, so one about an earlier
// connection to the same port arrives before the notice of the new one,
// which arms the watch. (What JACK answers to queries may lag a cycle
// behind its notices, so the notices alone decide.)
struct ConnectionWatch {
  std::atomic<jack_port_t*> ours{nullptr};
  std::atomic<jack_port_t*> other{nullptr};
  std::atomic<bool> watching{false};
  std::atomic<bool> lost{false};

  // From JACK's notice thread.
  void Notice(jack_client_t* client, jack_port_id_t a, jack_port_id_t b, int connected);
  void Forget() {
    other.store(nullptr);
    watching.store(false);
    lost.store(false);
  }
};

// Whether the server still runs its cycles. A server that runs none for the
// stall limit counts as frozen: it answers no request either, so nothing
// may then ask it anything that waits for an answer.
class CycleWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // From the process callback.
  void Count() { cycles_.fetch_add(1); }
  std::uint64_t Cycles() const { return cycles_.load(); }
  bool Stalled() const { return stalled_; }

  // Waits until `ready` holds, failing with kPortLost once the server is
  // gone or has run no cycle for `stall_limit` (then Stalled()).
  template <typename Ready>
  base::Result<> WaitFor(Ready ready, Clock::duration stall_limit, const ServerShutdown& shutdown) {
    constexpr auto kPollInterval = std::chrono::milliseconds(1);
    std::uint64_t cycles = cycles_.load();
    Clock::time_point progress = Clock::now();
    for (;;) {
      if (ready()) return {};
      if (shutdown.Gone()) return Failure(kPortLost, shutdown.Text());
      const std::uint64_t now_cycles = cycles_.load();
      const Clock::time_point now = Clock::now();
      if (now_cycles != cycles) {
        cycles = now_cycles;
        progress = now;
      } else if (now - progress > stall_limit) {
        stalled_ = true;
        stalled_at_cycle_ = now_cycles;
        return Failure(kPortLost, "the JACK server \"" + JackServerName() +
                                      "\" has stopped running its cycles");
      }
      std::this_thread::sleep_for(kPollInterval);
    }
  }

  // Waits until the server runs a cycle again after a stall; the port left
  // behind can only be removed then, and no new one made before.
  base::Result<> LeaveStall(Clock::duration stall_limit, const ServerShutdown& shutdown);

  void Clear() { stalled_ = false; }

 private:
  std::atomic<std::uint64_t> cycles_{0};
  bool stalled_ = false;
  std::uint64_t stalled_at_cycle_ = 0;
};

// Closes `client` on a thread of its own, for at most `limit`: the last
// close asks the server, and a frozen server never answers. `keep` holds
// what the client's callbacks use until the close is done. False when the
// close did not end in time.
bool CloseJackClientWithin(jack_client_t* client, std::shared_ptr<void> keep,
                           std::chrono::milliseconds limit);

// Keeps `what` for the rest of the program: a client that could not be
// closed runs its callbacks again once a frozen server resumes.
void KeepForever(std::shared_ptr<void> what);

}  // namespace midiout
