/*
 * Turns the environment's choice of MIDI system into a MidiApi value, with one table serving both
 * the lookup and the error text.
 */
#include "midiout/midi_api.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "base/ascii.h"

namespace midiout {
namespace {

constexpr std::array<std::pair<MidiApi, std::string_view>, 2> kNamed = {{
    {MidiApi::Alsa, "alsa"},
    {MidiApi::Jack, "jack"},
}};

}  // namespace

base::Result<MidiApi> MidiApiNamed(std::string_view name) {
  // ASCII only: the locale must not decide which system is meant.
  const std::string lower = base::AsciiLower(std::string(name));
  if (lower.empty()) return MidiApi::AlsaThenJack;
  std::string known;
  for (const auto& [api, api_name] : kNamed) {
    if (lower == api_name) return api;
    // Grows to "alsa or jack" once no entry has matched, so a new table entry shows up in the
    // message by itself.
    known += (known.empty() ? "" : " or ") + std::string(api_name);
  }
  return base::Error{base::Code::kBadInput, "MIDIOUT_API is \"" + std::string(name) + "\"; use " +
                                                known + ", or leave it unset"};
}

base::Result<MidiApi> ChosenApi() {
  const char* env = std::getenv("MIDIOUT_API");
  // An unset variable is treated like an empty one.
  return MidiApiNamed(env ? env : "");
}

}  // namespace midiout
