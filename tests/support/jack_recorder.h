// A JACK client with one audio input port that records what it hears, for
// tests of the audio output: connect it to a program's output port, wait
// for enough samples, measure them.
//
//   testjack::JackRecorder recorder(server.Name());
//   ASSERT_TRUE(recorder.Ok()) << recorder.Error();
//   const auto ports = recorder.AudioOutputsOf("velmora");
//   ASSERT_TRUE(recorder.ConnectFrom(ports.at(0)));
//   recorder.Clear();
//   ... make the program play ...
//   ASSERT_TRUE(recorder.WaitForSamples(48000, std::chrono::seconds(30)));
//   const std::vector<float> heard = recorder.Samples();
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace testjack {

class JackRecorder {
 public:
  // Joins the server named `server_name` (never starting one) with an audio
  // input port "in".
  explicit JackRecorder(const std::string& server_name,
                        const std::string& client_name = "mwt-recorder");
  ~JackRecorder();
  JackRecorder(const JackRecorder&) = delete;
  JackRecorder& operator=(const JackRecorder&) = delete;

  bool Ok() const { return client_ != nullptr; }
  const std::string& Error() const { return error_; }
  double SampleRate() const;

  // Full names of the audio output ports of the clients whose names start
  // with `client_prefix`.
  std::vector<std::string> AudioOutputsOf(const std::string& client_prefix) const;
  bool ConnectFrom(const std::string& output_port);

  // Forgets what was recorded so far.
  void Clear();
  std::vector<float> Samples() const;
  // Waits until at least `count` samples have been recorded since Clear().
  bool WaitForSamples(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  static int OnProcess(jack_nframes_t frames, void* arg);
  static void OnShutdown(void* arg);

  jack_client_t* client_ = nullptr;
  std::atomic<bool> server_gone_{false};
  jack_port_t* port_ = nullptr;
  std::string port_name_;
  std::string error_;

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<float> samples_;
};

}  // namespace testjack
