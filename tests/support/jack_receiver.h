// A JACK client with one MIDI input port that records everything it
// receives: each event's bytes and when it arrived (steady clock, taken in
// the JACK cycle that delivered it). Safe to read from the test thread while
// JACK delivers. See jack_server.h for how a test uses it.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace testjack {

struct ReceivedEvent {
  std::vector<std::uint8_t> bytes;
  std::chrono::steady_clock::time_point arrival;
};

class JackReceiver {
 public:
  // Joins the server named `server_name` (never starting one) as a client
  // with an input port "in". The client's name is `client_name` made unique
  // to this process.
  explicit JackReceiver(const std::string& server_name,
                        const std::string& client_name = "mwt-receiver");
  ~JackReceiver();
  JackReceiver(const JackReceiver&) = delete;
  JackReceiver& operator=(const JackReceiver&) = delete;

  bool Ok() const { return client_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Full JACK name of the input port, as output port lists show it.
  std::string PortName() const { return port_name_; }

  // Everything received so far, in order, events joined.
  std::vector<std::uint8_t> Bytes() const;
  std::vector<ReceivedEvent> Events() const;
  // Waits until at least `count` bytes have arrived; false on timeout.
  bool WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) const;

  // Cycles this client has run.
  std::uint64_t Cycles() const { return cycles_.load(); }
  // Waits until this client's cycles stop, as they do once the server is
  // frozen: clients pass a cycle on among themselves, so the one under way
  // when the server stopped still ends. False when they went on for
  // `limit`.
  bool WaitUntilCyclesStop(std::chrono::milliseconds limit) const;

  // Connects or disconnects an output port, as a patchbay would.
  bool ConnectFrom(const std::string& output_port);
  bool DisconnectFrom(const std::string& output_port);
  // Whether any client's port of that full name exists.
  bool PortExists(const std::string& full_name) const;

  // Leaves the server now; the input port vanishes. After the server has
  // died the client is only dropped: once any client of this process has
  // tried to reach the dead server, libjack has already torn the others
  // down and closing one would crash.
  void Leave();

 private:
  static int OnProcess(jack_nframes_t frames, void* arg);
  static void OnShutdown(void* arg);

  jack_client_t* client_ = nullptr;
  std::atomic<bool> server_gone_{false};
  std::atomic<std::uint64_t> cycles_{0};
  jack_port_t* port_ = nullptr;
  std::string port_name_;
  std::string error_;

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<ReceivedEvent> events_;
  std::size_t byte_count_ = 0;
};

}  // namespace testjack
