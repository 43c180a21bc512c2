// Which MIDI system the output and the input use: MIDIOUT_API names one
// (alsa or jack); unset, ALSA where it exists, else JACK.
#pragma once

#include <string>

namespace midiout {

enum class MidiApi { AlsaThenJack, Alsa, Jack, None };

// None when MIDIOUT_API names no known system; `why_not` then says so.
MidiApi ChosenApi(std::string& why_not);

}  // namespace midiout
