// What "Generate Sysex" writes: the start and end wave dumps of the sides
// that are present, then always the wavetable control dump naming both waves
// (entry 0 the start wave, entry 60 the end wave, the rest empty).
#pragma once

#include <vector>

#include "wave.h"
#include "winparts/core/syx_files.h"

namespace wavloader {

struct SideToWrite {
  bool present;  // a file was loaded on the side, or its "Additive" box is ticked
  int waveNumber;
  WaveArray wave;
};

struct GenerateInput {
  mw::Model model;
  int device;
  int tableNumber;  // sent unchanged
  SideToWrite start;
  SideToWrite end;
};

// The files in writing order, one message each.
std::vector<winparts::NamedMessage> GenerateFiles(const GenerateInput& input);

}  // namespace wavloader
