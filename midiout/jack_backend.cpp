#include "midiout/jack_backend.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "midiout/jack_link.h"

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

class JackBackend final : public Backend {
 public:
  explicit JackBackend(std::string client_name)
      : client_name_(std::move(client_name)), queue_(jack_ringbuffer_create(kQueueBytes)) {}

  ~JackBackend() override {
    if (client_) jack_client_close(client_);
    jack_ringbuffer_free(queue_);
  }

  // A server known to have stalled is not asked at all. False when the
  // client may still be in use: the object must then stay, since the
  // client's thread runs its callbacks again once the server resumes.
  bool CloseClientWithin(std::chrono::milliseconds limit) {
    if (!client_) return true;
    if (cycles_.Stalled()) return false;
    if (!CloseJackClientWithin(client_, nullptr, limit)) return false;
    client_ = nullptr;
    return true;
  }

  base::Result<> ListPorts(std::vector<std::string>& names) override {
    if (base::Result<> ready = EnsureClient(); !ready) return ready;
    ListJackPorts(client_, JackPortIsInput, names);
    return {};
  }

  base::Result<> Connect(const std::string& port_name) override {
    if (base::Result<> opened = OpenPort(); !opened) return opened;
    jack_port_t* target = jack_port_by_name(client_, port_name.c_str());
    if (!target) {
      RemovePort();
      return Failure(kNoSuchPort, "the port is no longer there");
    }
    watch_.other.store(target);
    if (jack_connect(client_, jack_port_name(watch_.ours.load()), port_name.c_str()) != 0) {
      RemovePort();
      return Failure(kOpenFailed, "JACK could not connect the program's port to it");
    }
    target_ = port_name;
    return {};
  }

  base::Result<> OpenVirtual() override { return OpenPort(); }

  // A stalled server cannot be asked to remove the port (the call would wait
  // for it); the port stays, sending nothing, until the server runs again or
  // is gone.
  void Close() override {
    if (!watch_.ours.load() || cycles_.Stalled()) return;
    if (shutdown_.Gone()) {
      DropClient();
    } else if (DrainWithin(kCloseStallLimit)) {
      RemovePort();
    } else if (!cycles_.Stalled()) {
      DropClient();  // the server went while draining
    }
  }

  base::Result<> Send(std::span<const std::uint8_t> message) override {
    if (!watch_.ours.load()) return Failure(kPortLost, "the port is not open");
    if (shutdown_.Gone()) return Failure(kPortLost, shutdown_.Text());
    // The first cycle tells how much one cycle can carry.
    if (base::Result<> first = WaitFor([&] { return capacity_.load() > 0; }); !first) {
      return first;
    }
    const std::size_t limit = std::min(capacity_.load(), kQueueBytes - 1 - sizeof(SizeField));
    if (message.size() > limit) {
      return Failure(kSendFailed, "JACK passes at most " + std::to_string(limit) +
                                      " bytes in one message at this buffer size");
    }
    const std::size_t needed = sizeof(SizeField) + message.size();
    if (base::Result<> room =
            WaitFor([&] { return jack_ringbuffer_write_space(queue_) >= needed; });
        !room) {
      return room;
    }
    const SizeField size = static_cast<SizeField>(message.size());
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(message.data()), message.size());
    ++taken_;
    return {};
  }

  base::Result<> Drain() override { return DrainWithin(kStallLimit); }

  std::size_t Unsent() const override {
    const std::size_t dequeued = dequeued_.load();
    return taken_ > dequeued ? taken_ - dequeued : 0;
  }

  // Read from the graph the server shares; it asks the server nothing.
  base::Result<> CountConnections(std::size_t& count) override {
    jack_port_t* port = watch_.ours.load();
    if (!port) return Failure(kPortLost, "the port is not open");
    if (shutdown_.Gone()) return Failure(kPortLost, shutdown_.Text());
    const int connected = jack_port_connected(port);
    count = connected > 0 ? static_cast<std::size_t>(connected) : 0;
    return {};
  }

  base::Result<> Poll() override {
    if (!client_) return {};
    if (shutdown_.Gone()) {
      // A stalled port was reported when the stall was found.
      const bool had_port = watch_.ours.load() != nullptr && !cycles_.Stalled();
      base::Error failure = Failure(kPortLost, shutdown_.Text());
      DropClient();
      if (had_port) return failure;
      return {};
    }
    if (std::size_t dropped = too_large_.exchange(0)) {
      return Failure(kSendFailed, std::to_string(dropped) +
                                      " message(s) no longer fitted into a JACK cycle after its "
                                      "buffer size changed and were dropped");
    }
    if (cycles_.Stalled()) return {};
    if (watch_.lost.exchange(false) && watch_.ours.load() && !target_.empty()) {
      const bool vanished = jack_port_by_name(client_, target_.c_str()) == nullptr;
      RemovePort();
      return Failure(kPortLost, vanished ? "the port vanished" : "it was disconnected");
    }
    return {};
  }

 private:
  static int OnProcess(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackBackend*>(arg);
    self->cycles_.Count();
    jack_port_t* port = self->watch_.ours.load();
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
    static_cast<JackBackend*>(arg)->shutdown_.Note(reason);
  }

  static void OnConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* arg) {
    auto* self = static_cast<JackBackend*>(arg);
    self->watch_.Notice(self->client_, a, b, connected);
  }

  base::Result<> EnsureClient() {
    if (client_ && shutdown_.Gone()) DropClient();
    if (client_) return {};
    base::Result<jack_client_t*> opened = OpenJackClient(client_name_);
    if (!opened) return std::move(opened).error();
    client_ = *opened;
    shutdown_.Clear();
    jack_set_process_callback(client_, OnProcess, this);
    jack_on_info_shutdown(client_, OnShutdown, this);
    jack_set_port_connect_callback(client_, OnConnect, this);
    return {};
  }

  // After the server died the client can only be closed.
  void DropClient() {
    if (client_) jack_client_close(client_);
    client_ = nullptr;
    watch_.ours.store(nullptr);
    target_.clear();
    ResetQueue();
    cycles_.Clear();
    shutdown_.Clear();
    watch_.Forget();
  }

  // The client is inactive here, so nothing reads the queue.
  void ResetQueue() {
    jack_ringbuffer_reset(queue_);
    taken_ = 0;
    dequeued_.store(0);
    discard_.store(false);
  }

  base::Result<> OpenPort() {
    if (base::Result<> ready = EnsureClient(); !ready) return ready;
    if (cycles_.Stalled()) {
      if (base::Result<> resumed = cycles_.LeaveStall(kStallLimit, shutdown_); !resumed) {
        return resumed;
      }
      RemovePort();
    }
    ResetQueue();
    capacity_.store(0);
    too_large_.store(0);
    jack_port_t* port = jack_port_register(client_, client_name_.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                           JackPortIsOutput, 0);
    if (!port) return Failure(kOpenFailed, "JACK could not create the program's port");
    watch_.ours.store(port);
    if (jack_activate(client_) != 0) {
      watch_.ours.store(nullptr);
      jack_port_unregister(client_, port);
      return Failure(kOpenFailed, "JACK could not start the program's client");
    }
    return {};
  }

  // The client stops processing before its port goes, so the process
  // callback never sees a port being removed.
  void RemovePort() {
    jack_port_t* port = watch_.ours.load();
    if (!port) return;
    jack_deactivate(client_);
    watch_.ours.store(nullptr);
    jack_port_unregister(client_, port);
    target_.clear();
    ResetQueue();
    watch_.Forget();
  }

  base::Result<> DrainWithin(Clock::duration stall_limit) {
    if (!watch_.ours.load()) return {};
    if (base::Result<> empty =
            WaitFor([&] { return jack_ringbuffer_read_space(queue_) == 0; }, stall_limit);
        !empty) {
      return empty;
    }
    // Two more cycles: the one that let the last message out has then run
    // through every client connected after us.
    const std::uint64_t seen = cycles_.Cycles();
    return WaitFor([&] { return cycles_.Cycles() >= seen + 2; }, stall_limit);
  }

  // What was queued when the server stalled is given up on as not sent.
  template <typename Ready>
  base::Result<> WaitFor(Ready ready, Clock::duration stall_limit = kStallLimit) {
    base::Result<> waited = cycles_.WaitFor(ready, stall_limit, shutdown_);
    if (!waited && cycles_.Stalled()) discard_.store(true);
    return waited;
  }

  std::string client_name_;
  jack_ringbuffer_t* queue_;
  jack_client_t* client_ = nullptr;
  std::string target_;
  ConnectionWatch watch_;  // ours: the program's port, once open
  CycleWatch cycles_;
  ServerShutdown shutdown_;

  std::size_t taken_ = 0;                 // messages queued since the queue was last reset
  std::atomic<std::size_t> dequeued_{0};  // of those, taken off by the process callback
  std::atomic<bool> discard_{false};      // drop the queue: a stall gave it up
  std::atomic<std::size_t> capacity_{0};
  std::atomic<std::size_t> too_large_{0};
};

// The backend the output owns. When it goes, a client that could not be
// closed in time is left as it is: the program is ending (or has let go of
// the output), and its state is kept so that nothing runs on freed memory
// once the server resumes.
class BoundedJackBackend final : public Backend {
 public:
  explicit BoundedJackBackend(const std::string& client_name)
      : impl_(std::make_shared<JackBackend>(client_name)) {}

  ~BoundedJackBackend() override {
    impl_->Close();
    if (!impl_->CloseClientWithin(kClientCloseLimit)) KeepForever(std::move(impl_));
  }

  base::Result<> ListPorts(std::vector<std::string>& names) override {
    return impl_->ListPorts(names);
  }
  base::Result<> Connect(const std::string& port_name) override {
    return impl_->Connect(port_name);
  }
  base::Result<> OpenVirtual() override { return impl_->OpenVirtual(); }
  void Close() override { impl_->Close(); }
  base::Result<> Send(std::span<const std::uint8_t> message) override {
    return impl_->Send(message);
  }
  base::Result<> Drain() override { return impl_->Drain(); }
  std::size_t Unsent() const override { return impl_->Unsent(); }
  base::Result<> CountConnections(std::size_t& count) override {
    return impl_->CountConnections(count);
  }
  base::Result<> Poll() override { return impl_->Poll(); }

 private:
  std::shared_ptr<JackBackend> impl_;
};

}  // namespace

std::unique_ptr<Backend> CreateJackBackend(const std::string& client_name) {
  return std::make_unique<BoundedJackBackend>(client_name);
}

}  // namespace midiout
