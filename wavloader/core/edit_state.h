// The user actions of Velmora that are undo steps, and their names in the
// Edit menu.
#pragma once

#include <string>

#include "velmora.h"

namespace wavloader {

enum class EditStep { Load, Import, Invert, Amplitude, ZeroAll, Exclusive, Overflow };

// "Load saw.wav (start)", "Inv (end)", "F5 (start)" for the harmonic last
// moved, "Zero All (end)"; `state` is the side after the step.
std::string EditStepName(EditStep step, Side side, const WaveSideState& state);

}  // namespace wavloader
