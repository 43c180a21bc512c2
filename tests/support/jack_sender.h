// A JACK client with one MIDI output port that sends the packets it is
// given as they are, each packet one MIDI event: a message split over
// several packets, or bytes no whole-message output would send. Packets go
// out in order, as many per cycle as the buffer takes, or one per cycle.
//
//   testjack::JackSender sender(server.Name());
//   ASSERT_TRUE(sender.Ok()) << sender.Error();
//   ... connect sender.PortName() to the input under test ...
//   sender.Send({{0xF0, 0x3E}, {0x0E, 0x00, 0xF7}});
//   ASSERT_TRUE(sender.WaitUntilSent(std::chrono::seconds(30)));
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace testjack {

using Packet = std::vector<std::uint8_t>;

// `message` cut into packets of at most `size` bytes.
std::vector<Packet> SplitIntoPackets(const std::vector<std::uint8_t>& message, std::size_t size);

class JackSender {
 public:
  explicit JackSender(const std::string& server_name, const std::string& client_name = "mwt-sender",
                      bool one_per_cycle = false);
  ~JackSender();
  JackSender(const JackSender&) = delete;
  JackSender& operator=(const JackSender&) = delete;

  bool Ok() const { return client_ != nullptr; }
  const std::string& Error() const { return error_; }
  // Full JACK name of the output port.
  std::string PortName() const { return port_name_; }

  void Send(const std::vector<Packet>& packets);
  // Waits until every packet given has gone out; false on timeout.
  bool WaitUntilSent(std::chrono::milliseconds timeout) const;

  bool ConnectTo(const std::string& input_port);
  // How many ports the output port is connected to.
  int Connections() const;
  // Waits until some port is connected to the output port.
  bool WaitForConnection(std::chrono::milliseconds timeout) const;

 private:
  static int OnProcess(jack_nframes_t frames, void* arg);

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  std::string port_name_;
  std::string error_;
  bool one_per_cycle_;

  mutable std::mutex mutex_;
  mutable std::condition_variable sent_;
  std::deque<Packet> queue_;
};

}  // namespace testjack
