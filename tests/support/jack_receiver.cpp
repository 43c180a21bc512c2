/*
 * Records the MIDI events that reach one input port, with JACK's threads writing and the test's
 * thread reading. The process callback copies a cycle's events in under the mutex, adds up their
 * bytes and then wakes waiters; the readers take the same mutex and hand out copies. The cycle
 * count and the shutdown flag are atomics outside the mutex, so cycles can be watched without
 * holding up the callback.
 */
#include "jack_receiver.h"

#include <jack/midiport.h>

#include <thread>

#include "jack_client.h"
#include "jack_server.h"

namespace testjack {

JackReceiver::JackReceiver(const std::string& server_name, const std::string& client_name) {
  client_ = JoinServer(server_name, client_name, error_);
  if (!client_) return;
  port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  // Set before jack_activate, as JACK wants callbacks in place by then; port_ is filled in even
  // earlier because the first cycle can run OnProcess while the constructor is still at work.
  jack_set_process_callback(client_, OnProcess, this);
  jack_on_shutdown(client_, OnShutdown, this);
  if (!port_ || jack_activate(client_) != 0) {
    error_ = "cannot set up the receiving port on JACK server \"" + server_name + "\"";
    jack_client_close(client_);
    client_ = nullptr;
    return;
  }
  port_name_ = jack_port_name(port_);
}

JackReceiver::~JackReceiver() {
  Leave();
}

void JackReceiver::Leave() {
  if (!client_) return;
  if (!server_gone_.load()) jack_client_close(client_);
  client_ = nullptr;
  port_ = nullptr;
}

int JackReceiver::OnProcess(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackReceiver*>(arg);
  // Counted ahead of the early return for empty cycles, so WaitUntilCyclesStop also sees a server
  // that runs without sending anything.
  self->cycles_.fetch_add(1);
  const auto now = std::chrono::steady_clock::now();
  void* buffer = jack_port_get_buffer(self->port_, frames);
  const jack_nframes_t count = jack_midi_get_event_count(buffer);
  if (count == 0) return 0;
  {
    std::lock_guard lock(self->mutex_);
    for (jack_nframes_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, i) != 0) continue;
      // The event's bytes lie in the port buffer, which is valid for this cycle only, hence the
      // copy.
      self->events_.push_back({{event.buffer, event.buffer + event.size}, now});
      self->byte_count_ += event.size;
    }
  }
  self->arrived_.notify_all();
  return 0;
}

void JackReceiver::OnShutdown(void* arg) {
  auto* self = static_cast<JackReceiver*>(arg);
  self->server_gone_.store(true);
  // Wake any waiter; the bytes so far stay readable.
  self->arrived_.notify_all();
}

std::vector<std::uint8_t> JackReceiver::Bytes() const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> all;
  all.reserve(byte_count_);
  for (const ReceivedEvent& e : events_) all.insert(all.end(), e.bytes.begin(), e.bytes.end());
  return all;
}

std::vector<ReceivedEvent> JackReceiver::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

bool JackReceiver::WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so bytes that came before the call count too.
  return arrived_.wait_for(lock, timeout, [&] { return byte_count_ >= count; });
}

bool JackReceiver::WaitUntilCyclesStop(std::chrono::milliseconds limit) const {
  // Far longer than a cycle of the test servers, so a still count means
  // none runs, not that the next one is late.
  constexpr auto kStill = std::chrono::milliseconds(200);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::uint64_t seen = cycles_.load();
  // The limit is checked between sleeps: with 500 ms the count is compared after about 200, 400
  // and 600 ms.
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kStill);
    const std::uint64_t now = cycles_.load();
    if (now == seen) return true;
    seen = now;
  }
  return false;
}

bool JackReceiver::ConnectFrom(const std::string& output_port) {
  return client_ && jack_connect(client_, output_port.c_str(), port_name_.c_str()) == 0;
}

bool JackReceiver::DisconnectFrom(const std::string& output_port) {
  return client_ && jack_disconnect(client_, output_port.c_str(), port_name_.c_str()) == 0;
}

bool JackReceiver::PortExists(const std::string& full_name) const {
  return client_ && jack_port_by_name(client_, full_name.c_str()) != nullptr;
}

}  // namespace testjack
