// What a design file keeps: the level curves and the numbers the design is
// generated for.
#pragma once

#include "instrument/catalogue.h"
#include "types.h"

namespace ostrane {

struct Design {
  LevelTable levels;
  mw::Model model = mw::Model::Microwave;
  int device = 0;
  int startWave = mw::kMicrowaveTraits.user_waves.first;
  int waveTable = mw::kMicrowaveTraits.user_tables.first;
  int instrument = 0;

  bool operator==(const Design&) const = default;
};

}  // namespace ostrane
