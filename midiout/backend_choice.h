// Which backend a new output or input gets: the system MIDIOUT_API names, or
// ALSA where it exists and else JACK.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "midiout/midi_api.h"

namespace midiout {

// `alsa(client_name, why_not)` and `jack(client_name)` make the backends.
// Never throws: without a backend, `why_not` says why.
template <typename B, typename Alsa, typename Jack>
std::unique_ptr<B> ChooseBackend(const std::string& client_name, std::string& why_not, Alsa alsa,
                                 Jack jack) {
  std::unique_ptr<B> backend;
  try {
    const base::Result<MidiApi> api = ChosenApi();
    if (!api) {
      why_not = api.error().text;
      return nullptr;
    }
    switch (*api) {
      case MidiApi::AlsaThenJack:
        // ALSA where it exists; the reason it does not stays as a note for
        // the reports when no JACK server is running either.
        backend = alsa(client_name, why_not);
        if (!backend) backend = jack(client_name);
        break;
      case MidiApi::Alsa:
        backend = alsa(client_name, why_not);
        break;
      case MidiApi::Jack:
        backend = jack(client_name);
        break;
    }
  } catch (const std::exception& e) {
    backend.reset();
    why_not = std::string("the MIDI system could not be set up: ") + e.what();
  }
  return backend;
}

}  // namespace midiout
