/*
 * Answers the questions the JACK backends put to a server: which one is meant, what ports it has,
 * whether their own connection was lost and whether cycles run again. JACK's threads only store
 * what they notice in atomics or under a mutex, and the backend reads it later on its own thread.
 * Two helpers deal with a client that may never finish closing, by keeping alive the state its
 * callbacks point to.
 */
#include "midiout/jack_link.h"

#include <jack/midiport.h>

#include <cstdlib>
#include <future>
#include <vector>

namespace midiout {

std::string JackServerName() {
  const char* name = std::getenv("JACK_DEFAULT_SERVER");
  return name && *name ? name : "default";
}

base::Result<jack_client_t*> OpenJackClient(const std::string& client_name) {
  jack_status_t status{};
  jack_client_t* client = jack_client_open(client_name.c_str(), JackNoStartServer, &status);
  if (client) return client;
  if (status & JackServerFailed) {
    return Failure(kNoMidiSystem, "no JACK server \"" + JackServerName() +
                                      "\" is running (the program does not start one)");
  }
  return Failure(kNoMidiSystem, "the JACK server \"" + JackServerName() +
                                    "\" refused the client (status " +
                                    std::to_string(static_cast<int>(status)) + ")");
}

void ListJackPorts(jack_client_t* client, unsigned long flags, std::vector<std::string>& names) {
  const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
  names.clear();
  // JACK returns null rather than an empty list when no port matches, so both the loop and the
  // release check for it.
  for (const char** p = ports; p && *p; ++p) names.emplace_back(*p);
  if (ports) jack_free(ports);
}

std::string ServerShutdown::Text() const {
  std::lock_guard lock(mutex_);
  std::string text = "the JACK server \"" + JackServerName() + "\" stopped";
  if (!reason_.empty()) text += " (" + reason_ + ")";
  return text;
}

void ConnectionWatch::Notice(jack_client_t* client, jack_port_id_t a, jack_port_id_t b,
                             int connected) {
  jack_port_t* mine = ours.load();
  jack_port_t* theirs = other.load();
  if (!mine || !theirs) return;
  jack_port_t* first = jack_port_by_id(client, a);
  jack_port_t* second = jack_port_by_id(client, b);
  // JACK may name the two ends in either order.
  if (!((first == mine && second == theirs) || (first == theirs && second == mine))) return;
  if (connected) {
    // A disconnect counts only after a connect notice has armed the watch, so a late one from an
    // earlier connection is ignored.
    watching.store(true);
  } else if (watching.load()) {
    lost.store(true);
  }
}

base::Result<> CycleWatch::LeaveStall(Clock::duration stall_limit, const ServerShutdown& shutdown) {
  if (!stalled_) return {};
  const std::uint64_t stalled_at = stalled_at_cycle_;
  // WaitFor tests the condition first, so a server that resumed meanwhile passes at once: stalled
  // at cycle 1200, now at 1201. On failure the stall stays set and the next call waits again.
  if (base::Result<> resumed =
          WaitFor([&] { return cycles_.load() != stalled_at; }, stall_limit, shutdown);
      !resumed) {
    return Failure(kOpenFailed, shutdown.Gone() ? resumed.error().text
                                                : "the JACK server \"" + JackServerName() +
                                                      "\" is still not running its cycles");
  }
  stalled_ = false;
  return {};
}

bool CloseJackClientWithin(jack_client_t* client, std::shared_ptr<void> keep,
                           std::chrono::milliseconds limit) {
  // Shared with the thread, which may outlive this call after a timeout and still has to set the
  // value.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([client, keep = std::move(keep), done] {
    jack_client_close(client);
    done->set_value();
  }).detach();
  return finished.wait_for(limit) == std::future_status::ready;
}

// A plain static vector would be destroyed at exit, along with state that callbacks may still use.
void KeepForever(std::shared_ptr<void> what) {
  // Reachable for ever, and never freed.
  static auto* const kept = new std::vector<std::shared_ptr<void>>;
  static std::mutex kept_mutex;
  std::lock_guard lock(kept_mutex);
  kept->push_back(std::move(what));
}

}  // namespace midiout
