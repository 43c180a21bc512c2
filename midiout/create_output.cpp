#include "midiout/create_output.h"

#include "midiout/alsa_backend.h"
#include "midiout/backend_choice.h"
#include "midiout/jack_backend.h"
#include "midiout/port_output.h"

namespace midiout {

std::unique_ptr<Output> CreateOutput(const std::string& client_name) {
  std::string why_not;
  std::unique_ptr<Backend> backend =
      ChooseBackend<Backend>(client_name, why_not, CreateAlsaBackend, CreateJackBackend);
  // After a fall back from ALSA to JACK, why_not still holds the ALSA reason although backend is
  // set, so a filled why_not does not mean failure.
  return std::make_unique<PortOutput>(client_name, std::move(backend), why_not);
}

}  // namespace midiout
