// Which MIDI system the output and the input use: MIDIOUT_API names one
// (alsa or jack); unset, ALSA where it exists, else JACK.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace midiout {

enum class MidiApi { AlsaThenJack, Alsa, Jack };

// The system `name` (a value of MIDIOUT_API) means, ignoring ASCII case; an
// empty name means AlsaThenJack. An unknown name is an error that lists the
// known ones.
base::Result<MidiApi> MidiApiNamed(std::string_view name);

// The system MIDIOUT_API names.
base::Result<MidiApi> ChosenApi();

}  // namespace midiout
