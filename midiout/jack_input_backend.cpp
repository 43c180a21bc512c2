#include "midiout/jack_input_backend.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "midiout/jack_link.h"

namespace midiout {
namespace {

// A server that runs no cycle for this long while the port closes counts as
// frozen: the port is then left as it is rather than waited on.
constexpr auto kCloseStallLimit = std::chrono::milliseconds(500);
// How long a new port waits for a frozen server to run again.
constexpr auto kStallLimit = std::chrono::seconds(5);
// How long the last close of the client may take before the program goes
// on without it: a frozen server never answers.
constexpr auto kClientCloseLimit = std::chrono::milliseconds(300);

// What JACK's threads touch. It outlives the backend while the client may
// still run its callbacks.
struct Shared {
  Shared() : ring(kInputQueueBytes) {}

  PacketRing ring;
  jack_client_t* client = nullptr;
  ConnectionWatch watch;  // ours: the program's port, once open
  CycleWatch cycles;
  ServerShutdown shutdown;
  // A port left behind on a frozen server: once it runs again, what
  // arrives there belongs to no one.
  std::atomic<bool> deaf{false};
};

int OnProcess(jack_nframes_t frames, void* arg) {
  auto* shared = static_cast<Shared*>(arg);
  shared->cycles.Count();
  jack_port_t* port = shared->watch.ours.load();
  if (!port || shared->deaf.load()) return 0;
  void* buffer = jack_port_get_buffer(port, frames);
  const jack_nframes_t count = jack_midi_get_event_count(buffer);
  for (jack_nframes_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) continue;
    shared->ring.Push({event.buffer, event.size});
  }
  return 0;
}

void OnShutdown(jack_status_t, const char* reason, void* arg) {
  static_cast<Shared*>(arg)->shutdown.Note(reason);
}

void OnConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* arg) {
  auto* shared = static_cast<Shared*>(arg);
  shared->watch.Notice(shared->client, a, b, connected);
}

class JackInputBackend final : public InputBackend {
 public:
  explicit JackInputBackend(std::string client_name)
      : client_name_(std::move(client_name)), shared_(std::make_shared<Shared>()) {}

  ~JackInputBackend() override {
    if (!shared_->client) return;
    if (shared_->shutdown.Gone()) {
      jack_client_close(shared_->client);
    } else if (shared_->cycles.Stalled()) {
      // Asking a frozen server would never end.
      KeepForever(shared_);
    } else {
      CloseJackClientWithin(shared_->client, shared_, kClientCloseLimit);
    }
  }

  base::Result<> ListPorts(std::vector<std::string>& names) override {
    if (base::Result<> ready = EnsureClient(); !ready) return ready;
    ListJackPorts(shared_->client, JackPortIsOutput, names);
    return {};
  }

  base::Result<> Connect(const std::string& port_name) override {
    if (base::Result<> opened = OpenPort(); !opened) return opened;
    jack_port_t* source = jack_port_by_name(shared_->client, port_name.c_str());
    if (!source) {
      RemovePort();
      return Failure(kNoSuchPort, "the port is no longer there");
    }
    shared_->watch.other.store(source);
    if (jack_connect(shared_->client, port_name.c_str(),
                     jack_port_name(shared_->watch.ours.load())) != 0) {
      RemovePort();
      return Failure(kOpenFailed, "JACK could not connect it to the program's port");
    }
    source_name_ = port_name;
    return {};
  }

  base::Result<> OpenVirtual() override { return OpenPort(); }

  // Removing the port asks the server; a frozen one would never answer, so
  // the port is then left, receiving nothing, until the server runs again.
  void Close() override {
    if (!shared_->client) return;
    if (shared_->shutdown.Gone()) {
      DropClient();
      return;
    }
    if (!shared_->watch.ours.load() || shared_->cycles.Stalled()) return;
    const std::uint64_t seen = shared_->cycles.Cycles();
    if (!shared_->cycles.WaitFor([&] { return shared_->cycles.Cycles() != seen; }, kCloseStallLimit,
                                 shared_->shutdown)) {
      if (shared_->shutdown.Gone()) {
        DropClient();
      } else {
        shared_->deaf.store(true);
      }
      return;
    }
    RemovePort();
  }

  PacketRing& Packets() override { return shared_->ring; }

  base::Result<> Poll() override {
    if (!shared_->client) return {};
    if (shared_->shutdown.Gone()) {
      const bool had_port = shared_->watch.ours.load() != nullptr && !shared_->cycles.Stalled();
      base::Error failure = Failure(kPortLost, shared_->shutdown.Text());
      DropClient();
      if (had_port) return failure;
      return {};
    }
    if (shared_->cycles.Stalled()) return {};
    if (shared_->watch.lost.exchange(false) && shared_->watch.ours.load() &&
        !source_name_.empty()) {
      const bool vanished = jack_port_by_name(shared_->client, source_name_.c_str()) == nullptr;
      RemovePort();
      return Failure(kPortLost, vanished ? "the port vanished" : "it was disconnected");
    }
    return {};
  }

 private:
  base::Result<> EnsureClient() {
    if (shared_->client && shared_->shutdown.Gone()) DropClient();
    if (shared_->client) return {};
    base::Result<jack_client_t*> opened = OpenJackClient(client_name_);
    if (!opened) return std::move(opened).error();
    shared_->client = *opened;
    shared_->shutdown.Clear();
    jack_set_process_callback(shared_->client, OnProcess, shared_.get());
    jack_on_info_shutdown(shared_->client, OnShutdown, shared_.get());
    jack_set_port_connect_callback(shared_->client, OnConnect, shared_.get());
    return {};
  }

  // After the server died the client can only be closed.
  void DropClient() {
    if (shared_->client) jack_client_close(shared_->client);
    shared_->client = nullptr;
    shared_->watch.ours.store(nullptr);
    shared_->deaf.store(false);
    ForgetSource();
    shared_->cycles.Clear();
    shared_->shutdown.Clear();
  }

  void ForgetSource() {
    source_name_.clear();
    shared_->watch.Forget();
  }

  base::Result<> OpenPort() {
    if (base::Result<> ready = EnsureClient(); !ready) return ready;
    if (base::Result<> resumed = shared_->cycles.LeaveStall(kStallLimit, shared_->shutdown);
        !resumed) {
      return resumed;
    }
    RemovePort();
    jack_port_t* port = jack_port_register(shared_->client, client_name_.c_str(),
                                           JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port) return Failure(kOpenFailed, "JACK could not create the program's port");
    shared_->watch.ours.store(port);
    if (jack_activate(shared_->client) != 0) {
      shared_->watch.ours.store(nullptr);
      jack_port_unregister(shared_->client, port);
      return Failure(kOpenFailed, "JACK could not start the program's client");
    }
    return {};
  }

  // The client stops processing before its port goes, so the process
  // callback never sees a port being removed and nothing is pushed after.
  void RemovePort() {
    jack_port_t* port = shared_->watch.ours.load();
    if (!port) return;
    jack_deactivate(shared_->client);
    shared_->watch.ours.store(nullptr);
    jack_port_unregister(shared_->client, port);
    shared_->deaf.store(false);
    ForgetSource();
  }

  std::string client_name_;
  std::shared_ptr<Shared> shared_;
  std::string source_name_;
};

}  // namespace

std::unique_ptr<InputBackend> CreateJackInputBackend(const std::string& client_name) {
  return std::make_unique<JackInputBackend>(client_name);
}

}  // namespace midiout
