// The preview instrument played live on the computer's audio output,
// through RtAudio. The audio system is chosen like the MIDI system: the
// environment variable AUDIOOUT_API names one (jack, pulse or alsa);
// unset, the first of JACK (when a server runs), PulseAudio and ALSA that
// opens a stream is taken.
//
// Messages and settings come from one thread (the window's); the audio
// system's thread renders. The table sound is built on the caller's thread,
// so an upload never holds up the audio.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace audioout {

// The environment variable that names the audio system.
inline constexpr char kApiVariable[] = "AUDIOOUT_API";

class LivePreview {
 public:
  // Opens and starts the output stream. `client_name` names the program to
  // the audio system (JACK shows it as the client). Without a working audio
  // system the error says which were tried and why each failed.
  static base::Result<std::unique_ptr<LivePreview>> Open(const std::string& client_name);

  ~LivePreview();
  LivePreview(const LivePreview&) = delete;
  LivePreview& operator=(const LivePreview&) = delete;

  // "JACK", "PulseAudio" or "ALSA", and the device, for the user.
  const std::string& Description() const;
  double SampleRate() const;

  // One SysEx message, or several back to back.
  void TakeSysex(std::span<const std::uint8_t> bytes);
  // A three-byte channel message.
  void TakeShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

  void SetPosition(double position);
  void SetSweep(std::optional<double> seconds);
  void SetSmooth(bool smooth);

  // What the user should be told since the last call: the preview's own
  // notices, and the loss of the stream when the audio system dropped it.
  std::vector<std::string> TakeNotices();
  // False once the audio system has dropped the stream.
  bool Playing() const;

 private:
  struct State;
  explicit LivePreview(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace audioout
