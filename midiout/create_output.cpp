#include "midiout/create_output.h"

#include <exception>

#include "midiout/alsa_backend.h"
#include "midiout/jack_backend.h"
#include "midiout/midi_api.h"
#include "midiout/port_output.h"

namespace midiout {

std::unique_ptr<Output> CreateOutput(const std::string& client_name) {
  std::unique_ptr<Backend> backend;
  std::string why_not;
  try {
    switch (ChosenApi(why_not)) {
      case MidiApi::AlsaThenJack:
        // ALSA where it exists; the reason it does not stays as a note for
        // the reports when no JACK server is running either.
        backend = CreateAlsaBackend(client_name, why_not);
        if (!backend) backend = CreateJackBackend(client_name);
        break;
      case MidiApi::Alsa:
        backend = CreateAlsaBackend(client_name, why_not);
        break;
      case MidiApi::Jack:
        backend = CreateJackBackend(client_name);
        break;
      case MidiApi::None:
        break;
    }
  } catch (const std::exception& e) {
    backend.reset();
    why_not = std::string("the MIDI system could not be set up: ") + e.what();
  }
  return std::make_unique<PortOutput>(client_name, std::move(backend), why_not);
}

}  // namespace midiout
