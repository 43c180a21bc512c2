/*
 * Queues packets from the test's thread and turns them into MIDI events in the process callback.
 * Send appends under the mutex; OnProcess takes packets from the front until the queue is empty,
 * the port buffer is full or the one-per-cycle limit is met, and wakes WaitUntilSent when it finds
 * the queue empty.
 */
#include "jack_sender.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "jack_client.h"
#include "jack_server.h"

namespace testjack {

// Five bytes with a size of 2 give packets of 2, 2 and 1 bytes; an empty message gives none. The
// size must be above zero, or the loop would not advance.
std::vector<Packet> SplitIntoPackets(const std::vector<std::uint8_t>& message, std::size_t size) {
  std::vector<Packet> packets;
  for (std::size_t at = 0; at < message.size(); at += size) {
    const std::size_t end = std::min(message.size(), at + size);
    packets.emplace_back(message.begin() + static_cast<std::ptrdiff_t>(at),
                         message.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return packets;
}

JackSender::JackSender(const std::string& server_name, const std::string& client_name,
                       bool one_per_cycle)
    : one_per_cycle_(one_per_cycle) {
  client_ = JoinServer(server_name, client_name, error_);
  if (!client_) return;
  port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  jack_set_process_callback(client_, OnProcess, this);
  if (!port_ || jack_activate(client_) != 0) {
    error_ = "cannot set up the sending port on JACK server \"" + server_name + "\"";
    jack_client_close(client_);
    client_ = nullptr;
    return;
  }
  port_name_ = jack_port_name(port_);
}

JackSender::~JackSender() {
  if (client_) jack_client_close(client_);
}

void JackSender::Send(const std::vector<Packet>& packets) {
  std::lock_guard lock(mutex_);
  // Added under one lock, so the packets of one call stay together in the queue.
  queue_.insert(queue_.end(), packets.begin(), packets.end());
}

bool JackSender::WaitUntilSent(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // A packet leaves the queue once it is copied into the port buffer, so true says nothing about a
  // receiver having read it. An empty queue returns true at once.
  return sent_.wait_for(lock, timeout, [&] { return queue_.empty(); });
}

bool JackSender::ConnectTo(const std::string& input_port) {
  return client_ && jack_connect(client_, port_name_.c_str(), input_port.c_str()) == 0;
}

int JackSender::Connections() const {
  return client_ ? jack_port_connected(port_) : 0;
}

bool JackSender::WaitForConnection(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The connection is looked at before the deadline, so a timeout of zero still succeeds on a port
  // that is already connected.
  while (Connections() == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A test client: a lock held by the test thread for a moment is fine here.
int JackSender::OnProcess(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackSender*>(arg);
  void* buffer = jack_port_get_buffer(self->port_, frames);
  // JACK wants an output buffer cleared in each cycle. Done before the lock is tried, so a cycle
  // that gives up below sends nothing instead of stale events.
  jack_midi_clear_buffer(buffer);
  bool emptied = false;
  {
    std::unique_lock lock(self->mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return 0;
    while (!self->queue_.empty()) {
      const Packet& p = self->queue_.front();
      // Offset 0 for all events keeps their order within the cycle. A null result means no room:
      // the packet stays at the front for the next cycle.
      jack_midi_data_t* out = jack_midi_event_reserve(buffer, 0, p.size());
      if (!out) break;
      std::memcpy(out, p.data(), p.size());
      self->queue_.pop_front();
      if (self->one_per_cycle_) break;
    }
    emptied = self->queue_.empty();
  }
  if (emptied) self->sent_.notify_all();
  return 0;
}

}  // namespace testjack
