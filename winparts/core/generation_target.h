// The numbers a "Generate Sysex" writes with and an upload selects: the
// model, the device and the slots. A program without an end wave ignores it.
#pragma once

#include "instrument/catalogue.h"

namespace winparts {

struct GenerationTarget {
  mw::Model model = mw::Model::Microwave;
  int device = 0;
  int startWave = mw::kMicrowaveTraits.user_waves.first;    // the first wave
  int endWave = mw::kMicrowaveTraits.user_waves.first + 1;  // the loader's end wave
  int waveTable = mw::kMicrowaveTraits.user_tables.first;   // sent unchanged
};

}  // namespace winparts
