#include "midiout/jack_input_backend.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

namespace midiout {
namespace {

// How long the last close of the client may take before the program goes
// on without it: a frozen server never answers.
constexpr auto kClientCloseLimit = std::chrono::milliseconds(300);

std::string ServerName() {
  const char* name = std::getenv("JACK_DEFAULT_SERVER");
  return name && *name ? name : "default";
}

// What JACK's threads touch. It outlives the backend while a close of the
// client is still under way.
struct Shared {
  Shared() : ring(kInputQueueBytes) {}

  PacketRing ring;
  jack_client_t* client = nullptr;
  std::atomic<jack_port_t*> port{nullptr};
  std::atomic<jack_port_t*> source{nullptr};
  std::atomic<bool> watching{false};
  std::atomic<bool> source_lost{false};
  std::atomic<bool> server_gone{false};
  std::mutex reason_mutex;
  std::string shutdown_reason;
};

int OnProcess(jack_nframes_t frames, void* arg) {
  auto* shared = static_cast<Shared*>(arg);
  jack_port_t* port = shared->port.load();
  if (!port) return 0;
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
  auto* shared = static_cast<Shared*>(arg);
  {
    std::lock_guard lock(shared->reason_mutex);
    shared->shutdown_reason = reason ? reason : "";
  }
  shared->server_gone.store(true);
}

// Only the connection this input made counts; patchbays may add others.
void OnConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* arg) {
  auto* shared = static_cast<Shared*>(arg);
  jack_port_t* ours = shared->port.load();
  jack_port_t* source = shared->source.load();
  if (!ours || !source) return;
  jack_port_t* first = jack_port_by_id(shared->client, a);
  jack_port_t* second = jack_port_by_id(shared->client, b);
  if (!((first == ours && second == source) || (first == source && second == ours))) return;
  if (connected) {
    shared->watching.store(true);
  } else if (shared->watching.load()) {
    shared->source_lost.store(true);
  }
}

class JackInputBackend final : public InputBackend {
 public:
  explicit JackInputBackend(std::string client_name)
      : client_name_(std::move(client_name)), shared_(std::make_shared<Shared>()) {}

  ~JackInputBackend() override {
    if (!shared_->client) return;
    if (shared_->server_gone.load()) {
      jack_client_close(shared_->client);
      return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([shared = shared_, done] {
      jack_client_close(shared->client);
      done->set_value();
    }).detach();
    finished.wait_for(kClientCloseLimit);
  }

  Result ListPorts(std::vector<std::string>& names) override {
    if (Result failed = EnsureClient()) return failed;
    const char** ports =
        jack_get_ports(shared_->client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    names.clear();
    for (const char** p = ports; p && *p; ++p) names.emplace_back(*p);
    if (ports) jack_free(ports);
    return std::nullopt;
  }

  Result Connect(const std::string& port_name) override {
    if (Result failed = OpenPort()) return failed;
    jack_port_t* source = jack_port_by_name(shared_->client, port_name.c_str());
    if (!source) {
      RemovePort();
      return Failure{kNoSuchPort, "the port is no longer there"};
    }
    shared_->source.store(source);
    if (jack_connect(shared_->client, port_name.c_str(), jack_port_name(shared_->port.load())) !=
        0) {
      RemovePort();
      return Failure{kOpenFailed, "JACK could not connect it to the program's port"};
    }
    source_name_ = port_name;
    return std::nullopt;
  }

  Result OpenVirtual() override { return OpenPort(); }

  void Close() override {
    if (shared_->server_gone.load()) {
      DropClient();
    } else {
      RemovePort();
    }
  }

  PacketRing& Packets() override { return shared_->ring; }

  Result Poll() override {
    if (!shared_->client) return std::nullopt;
    if (shared_->server_gone.load()) {
      const bool had_port = shared_->port.load() != nullptr;
      Failure failure{kPortLost, ServerStopped()};
      DropClient();
      if (had_port) return failure;
      return std::nullopt;
    }
    if (shared_->source_lost.exchange(false) && shared_->port.load() && !source_name_.empty()) {
      const bool vanished = jack_port_by_name(shared_->client, source_name_.c_str()) == nullptr;
      RemovePort();
      return Failure{kPortLost, vanished ? "the port vanished" : "it was disconnected"};
    }
    return std::nullopt;
  }

 private:
  std::string ServerStopped() {
    std::lock_guard lock(shared_->reason_mutex);
    std::string text = "the JACK server \"" + ServerName() + "\" stopped";
    if (!shared_->shutdown_reason.empty()) text += " (" + shared_->shutdown_reason + ")";
    return text;
  }

  Result EnsureClient() {
    if (shared_->client && shared_->server_gone.load()) DropClient();
    if (shared_->client) return std::nullopt;
    jack_status_t status{};
    jack_client_t* client = jack_client_open(client_name_.c_str(), JackNoStartServer, &status);
    if (!client) {
      if (status & JackServerFailed) {
        return Failure{kNoMidiSystem, "no JACK server \"" + ServerName() +
                                          "\" is running (the program does not start one)"};
      }
      return Failure{kNoMidiSystem, "the JACK server \"" + ServerName() +
                                        "\" refused the client (status " +
                                        std::to_string(static_cast<int>(status)) + ")"};
    }
    shared_->client = client;
    shared_->server_gone.store(false);
    jack_set_process_callback(client, OnProcess, shared_.get());
    jack_on_info_shutdown(client, OnShutdown, shared_.get());
    jack_set_port_connect_callback(client, OnConnect, shared_.get());
    return std::nullopt;
  }

  // After the server died the client can only be closed.
  void DropClient() {
    if (shared_->client) jack_client_close(shared_->client);
    shared_->client = nullptr;
    shared_->port.store(nullptr);
    ForgetSource();
    shared_->server_gone.store(false);
  }

  void ForgetSource() {
    source_name_.clear();
    shared_->source.store(nullptr);
    shared_->watching.store(false);
    shared_->source_lost.store(false);
  }

  Result OpenPort() {
    if (Result failed = EnsureClient()) return failed;
    RemovePort();
    jack_port_t* port = jack_port_register(shared_->client, client_name_.c_str(),
                                           JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port) return Failure{kOpenFailed, "JACK could not create the program's port"};
    shared_->port.store(port);
    if (jack_activate(shared_->client) != 0) {
      shared_->port.store(nullptr);
      jack_port_unregister(shared_->client, port);
      return Failure{kOpenFailed, "JACK could not start the program's client"};
    }
    return std::nullopt;
  }

  // The client stops processing before its port goes, so the process
  // callback never sees a port being removed and nothing is pushed after.
  void RemovePort() {
    jack_port_t* port = shared_->port.load();
    if (!port) return;
    jack_deactivate(shared_->client);
    shared_->port.store(nullptr);
    jack_port_unregister(shared_->client, port);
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
