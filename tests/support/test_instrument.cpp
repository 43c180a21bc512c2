/*
 * Plays a synthesizer on a JACK server, driven by the process callback. In each cycle OnProcess
 * assembles the incoming MIDI events into messages and gives the SysEx ones to Take, which stores
 * a dump or has Answer look up the requested slot. Answer queues packets in `outgoing_`, and the
 * same callback then writes them to the output port. The test's thread reaches the same maps and
 * queues through the public methods, so `mutex_` guards them on both sides.
 */
#include "test_instrument.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstring>

#include "jack_client.h"
#include "jack_server.h"
#include "sendwt/sysex_reader.h"

namespace testjack {
namespace {

constexpr mw::Model kModel = mw::Model::MicrowaveII;

}  // namespace

TestInstrument::TestInstrument(const std::string& server_name, int device,
                               const std::string& client_name)
    : device_(device) {
  client_ = JoinServer(server_name, client_name, error_);
  if (!client_) return;
  in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  // The callback and both ports must be in place before jack_activate, because OnProcess may run
  // from then on and uses `in_` and `out_`.
  jack_set_process_callback(client_, OnProcess, this);
  if (!in_ || !out_ || jack_activate(client_) != 0) {
    error_ = "cannot set up the instrument's ports on JACK server \"" + server_name + "\"";
    jack_client_close(client_);
    client_ = nullptr;
    return;
  }
  in_name_ = jack_port_name(in_);
  out_name_ = jack_port_name(out_);
}

TestInstrument::~TestInstrument() {
  // Closing the client here ends the callbacks before the mutex, maps and queues they use are
  // destroyed.
  if (client_) jack_client_close(client_);
}

// Unlike a dump that arrives over MIDI, one stored here is not added to `arrived_messages_` and
// wakes no waiter.
bool TestInstrument::Store(const mw::Message& dump) {
  const mw::SysexRead read = mw::ReadSysex(dump);
  if (read.messages.size() != 1 || !read.ok() || read.messages[0].model != kModel) return false;
  const mw::ReadMessage& m = read.messages[0];
  std::lock_guard lock(mutex_);
  if (m.samples) {
    waves_[{true, *m.number}] = *m.samples;
  } else if (m.entries) {
    tables_[{false, *m.number}] = *m.entries;
  } else {
    return false;
  }
  return true;
}

void TestInstrument::Take(const mw::Message& message) {
  // Recorded before any check, so requests and damaged dumps count as arrivals too.
  arrived_messages_.push_back(message);
  const mw::ModelTraits& t = mw::TraitsOf(kModel);
  const mw::RequestLayout& r = *t.requests;
  // A request: F0 3E 0E dev command HH LL checksum F7. The instrument
  // answers whatever device it is asked as; only the form counts here.
  if (message.size() == r.length && message[1] == mw::kManufacturerId &&
      message[mw::kModelOffset] == t.model_byte &&
      (message[mw::kCommandOffset] == r.wave_command ||
       message[mw::kCommandOffset] == r.table_command)) {
    const bool wave = message[mw::kCommandOffset] == r.wave_command;
    // The number comes as two 7-bit bytes, high one first: 7 and 104 give 7 * 128 + 104 = 1000.
    const int number = (message[mw::kNumberOffset] << 7) | message[mw::kNumberOffset + 1];
    // Noted before the lookup, so a request for an empty slot is listed although it gets no
    // answer.
    requests_.push_back({wave, number});
    Answer(wave, number);
    return;
  }
  const mw::SysexRead read = mw::ReadSysex(message);
  if (read.messages.size() != 1 || !read.ok()) return;  // the instrument ignores damage
  const mw::ReadMessage& m = read.messages[0];
  if (m.model != kModel) return;
  if (m.samples) waves_[{true, *m.number}] = *m.samples;
  if (m.entries) tables_[{false, *m.number}] = *m.entries;
}

void TestInstrument::Answer(bool wave, int number) {
  mw::Message answer;
  if (wave) {
    const auto it = waves_.find({true, number});
    if (it == waves_.end()) return;
    answer = mw::BuildWaveDump(kModel, device_, number, it->second);
  } else {
    const auto it = tables_.find({false, number});
    if (it == tables_.end()) return;
    answer = mw::BuildWavetableDump(kModel, device_, number, it->second);
  }
  // The byte before the closing F7 is the checksum, and flipping its lowest bit is sure to make it
  // wrong. The count drops only here, after the lookup, so requests for an empty slot do not use
  // it up.
  if (int& times = damage_[{wave, number}]; times > 0) {
    --times;
    answer[answer.size() - 2] ^= 0x01;
  }
  if (split_ == 0) {
    outgoing_.push_back(std::move(answer));
    return;
  }
  // The last packet takes what is left: 100 bytes at a split of 64 go out as 64 and 36.
  for (std::size_t at = 0; at < answer.size(); at += split_) {
    const std::size_t end = std::min(answer.size(), at + split_);
    outgoing_.emplace_back(answer.begin() + static_cast<std::ptrdiff_t>(at),
                           answer.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

// A test client: it takes its lock in the process callback, which a real
// instrument's firmware need not care about.
int TestInstrument::OnProcess(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<TestInstrument*>(arg);
  void* in = jack_port_get_buffer(self->in_, frames);
  void* out = jack_port_get_buffer(self->out_, frames);
  // JACK needs the output buffer cleared in each cycle before events are reserved, even when
  // nothing will be sent.
  jack_midi_clear_buffer(out);
  bool any = false;
  {
    std::lock_guard lock(self->mutex_);
    std::vector<std::vector<std::uint8_t>> messages;
    std::vector<std::string> dropped;
    const jack_nframes_t count = jack_midi_get_event_count(in);
    for (jack_nframes_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, in, i) != 0) continue;
      self->assembler_.Feed({event.buffer, event.size}, messages, dropped);
    }
    for (const auto& m : messages) {
      if (!m.empty() && m.front() == mw::kSysexStart) {
        self->Take(m);
        any = true;
      }
    }
    while (!self->outgoing_.empty()) {
      const std::vector<std::uint8_t>& p = self->outgoing_.front();
      jack_midi_data_t* to = jack_midi_event_reserve(out, 0, p.size());
      // No room is left in this cycle's buffer; the packet stays at the front of the queue for the
      // next one.
      if (!to) break;
      // `p` refers to the queue's front element, so it must be copied before pop_front destroys
      // it.
      std::memcpy(to, p.data(), p.size());
      self->outgoing_.pop_front();
      if (self->split_ > 0) break;  // one packet a cycle
    }
  }
  // Notified once the lock is released, so a woken waiter need not block on it again.
  if (any) self->arrived_.notify_all();
  return 0;
}

std::vector<mw::Message> TestInstrument::Arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_messages_;
}

// `count` is the total since the start, not since this call, so messages that came earlier satisfy
// it at once. Returns false if the timeout passes first.
bool TestInstrument::WaitForArrivals(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return arrived_messages_.size() >= count; });
}

std::vector<std::pair<bool, int>> TestInstrument::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TestInstrument::DamageAnswers(bool wave, int number, int times) {
  std::lock_guard lock(mutex_);
  // Replaces what was left of an earlier count; 0 cancels the damage.
  damage_[{wave, number}] = times;
}

void TestInstrument::SplitAnswers(std::size_t size) {
  std::lock_guard lock(mutex_);
  // Zero sends answers whole. Packets already queued keep the size they were cut to.
  split_ = size;
}

}  // namespace testjack
