/*
 * Collects the audio frames of one input port into a growing vector while the test's thread waits
 * for and copies them. The process callback appends a whole cycle under the mutex and then wakes
 * waiters; the shutdown callback wakes them as well, so a wait ends when the server goes away.
 */
#include "jack_recorder.h"

#include "jack_client.h"
#include "jack_server.h"

namespace testjack {

JackRecorder::JackRecorder(const std::string& server_name, const std::string& client_name) {
  client_ = JoinServer(server_name, client_name, error_);
  if (!client_) return;
  port_ = jack_port_register(client_, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  jack_set_process_callback(client_, OnProcess, this);
  jack_on_shutdown(client_, OnShutdown, this);
  if (!port_ || jack_activate(client_) != 0) {
    error_ = "cannot set up the recording port on JACK server \"" + server_name + "\"";
    jack_client_close(client_);
    client_ = nullptr;
    return;
  }
  port_name_ = jack_port_name(port_);
}

JackRecorder::~JackRecorder() {
  // After a shutdown the handle is dropped without closing it, as JackReceiver does.
  if (client_ && !server_gone_.load()) jack_client_close(client_);
}

double JackRecorder::SampleRate() const {
  return client_ ? static_cast<double>(jack_get_sample_rate(client_)) : 0;
}

std::vector<std::string> JackRecorder::AudioOutputsOf(const std::string& client_prefix) const {
  std::vector<std::string> names;
  if (!client_) return names;
  // For the prefix "velmora" this is "^velmora[^:]*:", which matches "velmora-12:out" but not
  // "my-velmora:out". The prefix goes in as part of a regular expression, so special characters in
  // it act as such.
  const std::string pattern = "^" + client_prefix + "[^:]*:";
  const char** ports =
      jack_get_ports(client_, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
  if (ports == nullptr) return names;
  for (const char** p = ports; *p != nullptr; ++p) names.emplace_back(*p);
  // The names were copied into strings above, so the array can go back to JACK.
  jack_free(ports);
  return names;
}

bool JackRecorder::ConnectFrom(const std::string& output_port) {
  return client_ && jack_connect(client_, output_port.c_str(), port_name_.c_str()) == 0;
}

void JackRecorder::Clear() {
  std::lock_guard lock(mutex_);
  samples_.clear();
}

std::vector<float> JackRecorder::Samples() const {
  std::lock_guard lock(mutex_);
  return samples_;
}

bool JackRecorder::WaitForSamples(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] {
    // The second test after the wait is what tells enough samples from a wait cut short by the
    // shutdown.
    return samples_.size() >= count || server_gone_.load();
  }) && samples_.size() >= count;
}

int JackRecorder::OnProcess(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackRecorder*>(arg);
  const auto* in = static_cast<const float*>(jack_port_get_buffer(self->port_, frames));
  {
    std::lock_guard lock(self->mutex_);
    self->samples_.insert(self->samples_.end(), in, in + frames);
  }
  self->arrived_.notify_all();
  return 0;
}

void JackRecorder::OnShutdown(void* arg) {
  auto* self = static_cast<JackRecorder*>(arg);
  self->server_gone_.store(true);
  self->arrived_.notify_all();
}

}  // namespace testjack
