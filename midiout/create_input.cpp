/*
 * Makes an input by choosing a backend and handing it to PortInput, which is built even when the
 * backend is null and then receives the reason.
 */
#include "midiout/create_input.h"

#include "midiout/alsa_input_backend.h"
#include "midiout/backend_choice.h"
#include "midiout/jack_input_backend.h"
#include "midiout/port_input.h"

namespace midiout {

std::unique_ptr<Input> CreateInput(const std::string& client_name) {
  std::string why_not;
  std::unique_ptr<InputBackend> backend = ChooseBackend<InputBackend>(
      client_name, why_not, CreateAlsaInputBackend, CreateJackInputBackend);
  return std::make_unique<PortInput>(client_name, std::move(backend), why_not);
}

}  // namespace midiout
