#include "midiout/jack_backend.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace midiout {
namespace {

using Clock = std::chrono::steady_clock;

// Room for several uploads; a full queue makes Send wait, never drop.
constexpr std::size_t kQueueBytes = std::size_t{1} << 16;
using SizeField = std::uint32_t;

// A server that runs no cycle for this long counts as gone.
constexpr auto kStallLimit = std::chrono::seconds(5);
// Closing waits less: a window that closes must go at once, and a cycle
// is far shorter than this even at the largest buffer sizes.
constexpr auto kCloseStallLimit = std::chrono::milliseconds(500);
// How long the last close of the client may take before the program goes on
// without it.
constexpr auto kClientCloseLimit = std::chrono::milliseconds(300);
constexpr auto kPollInterval = std::chrono::milliseconds(1);

std::string ServerName() {
  const char* name = std::getenv("JACK_DEFAULT_SERVER");
  return name && *name ? name : "default";
}

class JackBackend final : public Backend {
 public:
  explicit JackBackend(std::string client_name)
      : client_name_(std::move(client_name)), queue_(jack_ringbuffer_create(kQueueBytes)) {}

  ~JackBackend() override {
    if (client_) jack_client_close(client_);
    jack_ringbuffer_free(queue_);
  }

  // The last close of the client asks the server, and a frozen server never
  // answers. A server known to have stalled is not asked at all; otherwise
  // the close runs on a thread of its own for at most `limit`. False when
  // the client may still be in use: the object must then stay, since the
  // client's thread runs its callbacks again once the server resumes.
  bool CloseClientWithin(std::chrono::milliseconds limit) {
    if (!client_) return true;
    if (stalled_) return false;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([client = client_, done] {
      jack_client_close(client);
      done->set_value();
    }).detach();
    if (finished.wait_for(limit) != std::future_status::ready) return false;
    client_ = nullptr;
    return true;
  }

  Result ListPorts(std::vector<std::string>& names) override {
    if (Result failed = EnsureClient()) return failed;
    const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    names.clear();
    for (const char** p = ports; p && *p; ++p) names.emplace_back(*p);
    if (ports) jack_free(ports);
    return std::nullopt;
  }

  Result Connect(const std::string& port_name) override {
    if (Result failed = OpenPort()) return failed;
    jack_port_t* target = jack_port_by_name(client_, port_name.c_str());
    if (!target) {
      RemovePort();
      return Failure{kNoSuchPort, "the port is no longer there"};
    }
    target_port_.store(target);
    if (jack_connect(client_, jack_port_name(port_.load()), port_name.c_str()) != 0) {
      RemovePort();
      return Failure{kOpenFailed, "JACK could not connect the program's port to it"};
    }
    target_ = port_name;
    return std::nullopt;
  }

  Result OpenVirtual() override { return OpenPort(); }

  // A stalled server cannot be asked to remove the port (the call would wait
  // for it); the port stays, sending nothing, until the server runs again or
  // is gone.
  void Close() override {
    if (!port_.load() || stalled_) return;
    if (server_gone_.load()) {
      DropClient();
    } else if (!DrainWithin(kCloseStallLimit)) {
      RemovePort();
    } else if (!stalled_) {
      DropClient();
    }
  }

  Result Send(std::span<const std::uint8_t> message) override {
    if (!port_.load()) return Failure{kPortLost, "the port is not open"};
    if (server_gone_.load()) return Failure{kPortLost, ServerStopped()};
    // The first cycle tells how much one cycle can carry.
    if (Result failed = WaitFor([&] { return capacity_.load() > 0; })) return failed;
    const std::size_t limit = std::min(capacity_.load(), kQueueBytes - 1 - sizeof(SizeField));
    if (message.size() > limit) {
      return Failure{kSendFailed, "JACK passes at most " + std::to_string(limit) +
                                      " bytes in one message at this buffer size"};
    }
    const std::size_t needed = sizeof(SizeField) + message.size();
    if (Result failed = WaitFor([&] { return jack_ringbuffer_write_space(queue_) >= needed; })) {
      return failed;
    }
    const SizeField size = static_cast<SizeField>(message.size());
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(message.data()), message.size());
    ++taken_;
    return std::nullopt;
  }

  Result Drain() override { return DrainWithin(kStallLimit); }

  std::size_t Unsent() const override {
    const std::size_t dequeued = dequeued_.load();
    return taken_ > dequeued ? taken_ - dequeued : 0;
  }

  // Read from the graph the server shares; it asks the server nothing.
  Result CountConnections(std::size_t& count) override {
    jack_port_t* port = port_.load();
    if (!port) return Failure{kPortLost, "the port is not open"};
    if (server_gone_.load()) return Failure{kPortLost, ServerStopped()};
    const int connected = jack_port_connected(port);
    count = connected > 0 ? static_cast<std::size_t>(connected) : 0;
    return std::nullopt;
  }

  Result Poll() override {
    if (!client_) return std::nullopt;
    if (server_gone_.load()) {
      // A stalled port was reported when the stall was found.
      const bool had_port = port_.load() != nullptr && !stalled_;
      Failure failure{kPortLost, ServerStopped()};
      DropClient();
      if (had_port) return failure;
      return std::nullopt;
    }
    if (std::size_t dropped = too_large_.exchange(0)) {
      return Failure{kSendFailed, std::to_string(dropped) +
                                      " message(s) no longer fitted into a JACK cycle after its "
                                      "buffer size changed and were dropped"};
    }
    if (stalled_) return std::nullopt;
    if (target_lost_.exchange(false) && port_.load() && !target_.empty()) {
      const bool vanished = jack_port_by_name(client_, target_.c_str()) == nullptr;
      RemovePort();
      return Failure{kPortLost, vanished ? "the port vanished" : "it was disconnected"};
    }
    return std::nullopt;
  }

 private:
  static int OnProcess(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackBackend*>(arg);
    self->cycles_.fetch_add(1);
    jack_port_t* port = self->port_.load();
    if (!port) return 0;
    void* buffer = jack_port_get_buffer(port, frames);
    jack_midi_clear_buffer(buffer);
    if (self->discard_.load()) {
      // Given up on as not sent: it must not go out late.
      jack_ringbuffer_read_advance(self->queue_, jack_ringbuffer_read_space(self->queue_));
      return 0;
    }
    self->capacity_.store(jack_midi_max_event_size(buffer));
    bool first = true;
    for (;;) {
      SizeField size = 0;
      if (jack_ringbuffer_peek(self->queue_, reinterpret_cast<char*>(&size), sizeof size) !=
          sizeof size) {
        break;
      }
      if (jack_ringbuffer_read_space(self->queue_) < sizeof size + size) break;
      if (size > jack_midi_max_event_size(buffer)) {
        if (!first) break;  // the rest goes out next cycle
        // Fits into no cycle at all: Send checked it against a larger buffer.
        jack_ringbuffer_read_advance(self->queue_, sizeof size + size);
        self->too_large_.fetch_add(1);
        self->dequeued_.fetch_add(1);
        continue;
      }
      jack_midi_data_t* out = jack_midi_event_reserve(buffer, 0, size);
      if (!out) break;
      jack_ringbuffer_read_advance(self->queue_, sizeof size);
      jack_ringbuffer_read(self->queue_, reinterpret_cast<char*>(out), size);
      self->dequeued_.fetch_add(1);
      first = false;
    }
    return 0;
  }

  static void OnShutdown(jack_status_t, const char* reason, void* arg) {
    auto* self = static_cast<JackBackend*>(arg);
    {
      std::lock_guard lock(self->reason_mutex_);
      self->shutdown_reason_ = reason ? reason : "";
    }
    self->server_gone_.store(true);
  }

  // Only the loss of the connection this output made counts; patchbays may
  // add and remove others. Notices come in order, so one about an earlier
  // connection to the same port arrives before the notice of the new one,
  // which arms the watch. (What JACK answers to queries may lag a cycle
  // behind its notices, so the notices alone decide.)
  static void OnConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* arg) {
    auto* self = static_cast<JackBackend*>(arg);
    jack_port_t* ours = self->port_.load();
    jack_port_t* target = self->target_port_.load();
    if (!ours || !target) return;
    jack_port_t* first = jack_port_by_id(self->client_, a);
    jack_port_t* second = jack_port_by_id(self->client_, b);
    if (!((first == ours && second == target) || (first == target && second == ours))) return;
    if (connected) {
      self->watching_.store(true);
    } else if (self->watching_.load()) {
      self->target_lost_.store(true);
    }
  }

  std::string ServerStopped() {
    std::lock_guard lock(reason_mutex_);
    std::string text = "the JACK server \"" + ServerName() + "\" stopped";
    if (!shutdown_reason_.empty()) text += " (" + shutdown_reason_ + ")";
    return text;
  }

  Result EnsureClient() {
    if (client_ && server_gone_.load()) DropClient();
    if (client_) return std::nullopt;
    jack_status_t status{};
    client_ = jack_client_open(client_name_.c_str(), JackNoStartServer, &status);
    if (!client_) {
      if (status & JackServerFailed) {
        return Failure{kNoMidiSystem, "no JACK server \"" + ServerName() +
                                          "\" is running (the program does not start one)"};
      }
      return Failure{kNoMidiSystem, "the JACK server \"" + ServerName() +
                                        "\" refused the client (status " +
                                        std::to_string(static_cast<int>(status)) + ")"};
    }
    server_gone_.store(false);
    jack_set_process_callback(client_, OnProcess, this);
    jack_on_info_shutdown(client_, OnShutdown, this);
    jack_set_port_connect_callback(client_, OnConnect, this);
    return std::nullopt;
  }

  // After the server died the client can only be closed.
  void DropClient() {
    if (client_) jack_client_close(client_);
    client_ = nullptr;
    port_.store(nullptr);
    target_.clear();
    ResetQueue();
    stalled_ = false;
    server_gone_.store(false);
    target_port_.store(nullptr);
    watching_.store(false);
    target_lost_.store(false);
  }

  // The client is inactive here, so nothing reads the queue.
  void ResetQueue() {
    jack_ringbuffer_reset(queue_);
    taken_ = 0;
    dequeued_.store(0);
    discard_.store(false);
  }

  // After a stall the old port can only be removed once the server runs its
  // cycles again; until then no new port can be made either.
  Result LeaveStall() {
    if (!stalled_) return std::nullopt;
    const std::uint64_t stalled_at = stalled_at_cycle_;
    if (Result failed = WaitFor([&] { return cycles_.load() != stalled_at; })) {
      const bool gone = server_gone_.load();
      return Failure{kOpenFailed, gone ? failed->cause
                                       : "the JACK server \"" + ServerName() +
                                             "\" is still not running its cycles"};
    }
    stalled_ = false;
    RemovePort();
    return std::nullopt;
  }

  Result OpenPort() {
    if (Result failed = EnsureClient()) return failed;
    if (Result failed = LeaveStall()) return failed;
    ResetQueue();
    capacity_.store(0);
    too_large_.store(0);
    jack_port_t* port = jack_port_register(client_, client_name_.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                           JackPortIsOutput, 0);
    if (!port) return Failure{kOpenFailed, "JACK could not create the program's port"};
    port_.store(port);
    if (jack_activate(client_) != 0) {
      port_.store(nullptr);
      jack_port_unregister(client_, port);
      return Failure{kOpenFailed, "JACK could not start the program's client"};
    }
    return std::nullopt;
  }

  // The client stops processing before its port goes, so the process
  // callback never sees a port being removed.
  void RemovePort() {
    jack_port_t* port = port_.load();
    if (!port) return;
    jack_deactivate(client_);
    port_.store(nullptr);
    jack_port_unregister(client_, port);
    target_.clear();
    ResetQueue();
    target_port_.store(nullptr);
    watching_.store(false);
    target_lost_.store(false);
  }

  Result DrainWithin(Clock::duration stall_limit) {
    if (!port_.load()) return std::nullopt;
    if (Result failed =
            WaitFor([&] { return jack_ringbuffer_read_space(queue_) == 0; }, stall_limit)) {
      return failed;
    }
    // Two more cycles: the one that let the last message out has then run
    // through every client connected after us.
    const std::uint64_t seen = cycles_.load();
    return WaitFor([&] { return cycles_.load() >= seen + 2; }, stall_limit);
  }

  template <typename Ready>
  Result WaitFor(Ready ready, Clock::duration stall_limit = kStallLimit) {
    std::uint64_t cycles = cycles_.load();
    Clock::time_point progress = Clock::now();
    for (;;) {
      if (ready()) return std::nullopt;
      if (server_gone_.load()) return Failure{kPortLost, ServerStopped()};
      const std::uint64_t now_cycles = cycles_.load();
      const Clock::time_point now = Clock::now();
      if (now_cycles != cycles) {
        cycles = now_cycles;
        progress = now;
      } else if (now - progress > stall_limit) {
        stalled_ = true;
        stalled_at_cycle_ = now_cycles;
        discard_.store(true);
        return Failure{kPortLost,
                       "the JACK server \"" + ServerName() + "\" has stopped running its cycles"};
      }
      std::this_thread::sleep_for(kPollInterval);
    }
  }

  std::string client_name_;
  jack_ringbuffer_t* queue_;
  jack_client_t* client_ = nullptr;
  std::atomic<jack_port_t*> port_{nullptr};
  std::string target_;

  std::size_t taken_ = 0;                 // messages queued since the queue was last reset
  std::atomic<std::size_t> dequeued_{0};  // of those, taken off by the process callback
  std::atomic<bool> discard_{false};      // drop the queue: a stall gave it up
  bool stalled_ = false;                  // the port that was open when the server stalled
  std::uint64_t stalled_at_cycle_ = 0;

  std::atomic<std::uint64_t> cycles_{0};
  std::atomic<std::size_t> capacity_{0};
  std::atomic<std::size_t> too_large_{0};
  std::atomic<bool> server_gone_{false};
  std::atomic<jack_port_t*> target_port_{nullptr};
  std::atomic<bool> watching_{false};
  std::atomic<bool> target_lost_{false};
  std::mutex reason_mutex_;
  std::string shutdown_reason_;
};

// The backend the output owns. When it goes, a client that could not be
// closed in time is left as it is: the program is ending (or has let go of
// the output), and its state is kept so that nothing runs on freed memory
// once the server resumes.
class BoundedJackBackend final : public Backend {
 public:
  explicit BoundedJackBackend(const std::string& client_name)
      : impl_(std::make_unique<JackBackend>(client_name)) {}

  ~BoundedJackBackend() override {
    impl_->Close();
    if (impl_->CloseClientWithin(kClientCloseLimit)) return;
    // Reachable for ever, and never freed.
    static auto* const abandoned = new std::vector<std::unique_ptr<JackBackend>>;
    static std::mutex abandoned_mutex;
    std::lock_guard lock(abandoned_mutex);
    abandoned->push_back(std::move(impl_));
  }

  Result ListPorts(std::vector<std::string>& names) override { return impl_->ListPorts(names); }
  Result Connect(const std::string& port_name) override { return impl_->Connect(port_name); }
  Result OpenVirtual() override { return impl_->OpenVirtual(); }
  void Close() override { impl_->Close(); }
  Result Send(std::span<const std::uint8_t> message) override { return impl_->Send(message); }
  Result Drain() override { return impl_->Drain(); }
  std::size_t Unsent() const override { return impl_->Unsent(); }
  Result CountConnections(std::size_t& count) override { return impl_->CountConnections(count); }
  Result Poll() override { return impl_->Poll(); }

 private:
  std::unique_ptr<JackBackend> impl_;
};

}  // namespace

std::unique_ptr<Backend> CreateJackBackend(const std::string& client_name) {
  return std::make_unique<BoundedJackBackend>(client_name);
}

}  // namespace midiout
