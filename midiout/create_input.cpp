#include "midiout/create_input.h"

#include <exception>

#include "midiout/alsa_input_backend.h"
#include "midiout/jack_input_backend.h"
#include "midiout/midi_api.h"
#include "midiout/port_input.h"

namespace midiout {

std::unique_ptr<Input> CreateInput(const std::string& client_name) {
  std::unique_ptr<InputBackend> backend;
  std::string why_not;
  try {
    switch (ChosenApi(why_not)) {
      case MidiApi::AlsaThenJack:
        backend = CreateAlsaInputBackend(client_name, why_not);
        if (!backend) backend = CreateJackInputBackend(client_name);
        break;
      case MidiApi::Alsa:
        backend = CreateAlsaInputBackend(client_name, why_not);
        break;
      case MidiApi::Jack:
        backend = CreateJackInputBackend(client_name);
        break;
      case MidiApi::None:
        break;
    }
  } catch (const std::exception& e) {
    backend.reset();
    why_not = std::string("the MIDI system could not be set up: ") + e.what();
  }
  return std::make_unique<PortInput>(client_name, std::move(backend), why_not);
}

}  // namespace midiout
