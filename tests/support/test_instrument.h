// A Microwave II in software for the tests of receiving and backing up: a
// JACK client with a MIDI input "in" and a MIDI output "out". It keeps the
// wave and wavetable dumps it receives in its memory, and answers a wave or
// wavetable request with the dump of that slot built from its memory, as
// the instrument does: no answer for a slot it does not hold, no reply to a
// request it does not understand. A test may make answers damaged, or cut
// them into small packets.
//
//   testjack::TestInstrument synth(server.Name());
//   ASSERT_TRUE(synth.Ok()) << synth.Error();
//   synth.Store(mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1000, wave));
//   ... mwsyx backup --port synth.InPort() --in synth.OutPort() ...
#pragma once

#include <jack/jack.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "midiout/message_assembler.h"
#include "sendwt/sysex.h"

namespace testjack {

class TestInstrument {
 public:
  explicit TestInstrument(const std::string& server_name, int device = 0,
                          const std::string& client_name = "mwt-instrument");
  ~TestInstrument();
  TestInstrument(const TestInstrument&) = delete;
  TestInstrument& operator=(const TestInstrument&) = delete;

  bool Ok() const { return client_ != nullptr; }
  const std::string& Error() const { return error_; }
  std::string InPort() const { return in_name_; }
  std::string OutPort() const { return out_name_; }

  // Takes a whole, valid Microwave II wave or wavetable dump into memory, as
  // if it had arrived; false for anything else.
  bool Store(const mw::Message& dump);

  // Every message that arrived so far, whole, in order.
  std::vector<mw::Message> Arrived() const;
  // Waits until at least `count` messages have arrived.
  bool WaitForArrivals(std::size_t count, std::chrono::milliseconds timeout) const;
  // Requests answered or not, in order: (is a wave request, number).
  std::vector<std::pair<bool, int>> Requests() const;

  // The next `times` answers for that slot go out with a wrong checksum.
  void DamageAnswers(bool wave, int number, int times);
  // Answers go out in packets of at most `size` bytes, one packet a cycle.
  void SplitAnswers(std::size_t size);

 private:
  using Key = std::pair<bool, int>;  // (wave, number)

  static int OnProcess(jack_nframes_t frames, void* arg);
  void Take(const mw::Message& message);  // with mutex_ held
  void Answer(bool wave, int number);     // with mutex_ held

  jack_client_t* client_ = nullptr;
  jack_port_t* in_ = nullptr;
  jack_port_t* out_ = nullptr;
  std::string in_name_;
  std::string out_name_;
  std::string error_;
  int device_;

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  midiout::MessageAssembler assembler_;
  std::map<Key, mw::Wave> waves_;
  std::map<Key, mw::ControlTable> tables_;
  std::vector<mw::Message> arrived_messages_;
  std::vector<Key> requests_;
  std::map<Key, int> damage_;
  std::size_t split_ = 0;
  std::deque<std::vector<std::uint8_t>> outgoing_;
};

}  // namespace testjack
