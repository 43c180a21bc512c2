#include "midiout/create_output.h"

#include <cstdlib>
#include <exception>

#include "base/ascii.h"
#include "midiout/alsa_backend.h"
#include "midiout/jack_backend.h"
#include "midiout/port_output.h"

namespace midiout {

std::unique_ptr<Output> CreateOutput(const std::string& client_name) {
  std::unique_ptr<Backend> backend;
  std::string why_not;
  try {
    const char* env = std::getenv("MIDIOUT_API");
    // ASCII only: the locale must not decide which system is meant.
    const std::string api = base::AsciiLower(env ? env : "");
    if (api.empty()) {
      // ALSA where it exists; the reason it does not stays as a note for
      // the reports when no JACK server is running either.
      backend = CreateAlsaBackend(client_name, why_not);
      if (!backend) backend = CreateJackBackend(client_name);
    } else if (api == "alsa") {
      backend = CreateAlsaBackend(client_name, why_not);
    } else if (api == "jack") {
      backend = CreateJackBackend(client_name);
    } else {
      why_not = "MIDIOUT_API is \"" + std::string(env) + "\"; use alsa or jack, or leave it unset";
    }
  } catch (const std::exception& e) {
    backend.reset();
    why_not = std::string("the MIDI system could not be set up: ") + e.what();
  }
  return std::make_unique<PortOutput>(client_name, std::move(backend), why_not);
}

}  // namespace midiout
