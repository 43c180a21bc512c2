#include "midiout/midi_api.h"

#include <cstdlib>

#include "base/ascii.h"

namespace midiout {

MidiApi ChosenApi(std::string& why_not) {
  const char* env = std::getenv("MIDIOUT_API");
  // ASCII only: the locale must not decide which system is meant.
  const std::string api = base::AsciiLower(env ? env : "");
  if (api.empty()) return MidiApi::AlsaThenJack;
  if (api == "alsa") return MidiApi::Alsa;
  if (api == "jack") return MidiApi::Jack;
  why_not = "MIDIOUT_API is \"" + std::string(env) + "\"; use alsa or jack, or leave it unset";
  return MidiApi::None;
}

}  // namespace midiout
