/*
 * Names undo steps, and saves and restores the state those steps move between. editState copies
 * the session's numbers and both sides; RestoreEditState writes such a copy back and reports what
 * to refresh, adding at most one request to send.
 */
#include "edit_state.h"

#include <filesystem>

namespace wavloader {

std::string EditStepName(EditStep step, Side side, const WaveSideState& state) {
  std::string name;
  switch (step) {
    case EditStep::Load:
    case EditStep::Import:
      name = step == EditStep::Load ? "Load " : "Import ";
      // The name comes from the state after the step, so the path is already the new file's;
      // LoadWave clears the frame, which leaves the suffix to imports from a wavetable.
      name += std::filesystem::path(state.file).filename().string();
      if (state.frame) name += " frame " + std::to_string(*state.frame);
      break;
    case EditStep::Invert:
      name = "Inv";
      break;
    case EditStep::Amplitude:
      name = state.editor ? state.editor->HarmonicLabel() : std::string("Harmonic");
      break;
    case EditStep::ZeroAll:
      name = "Zero All";
      break;
    case EditStep::Exclusive:
      name = "Exclusive";
      break;
    case EditStep::Overflow:
      name = "OverFlow";
      break;
  }
  name += side == Side::Start ? " (start)" : " (end)";
  return name;
}

VelmoraState Velmora::editState() const {
  return {winparts::NumbersOf(session_), sides_};
}

RestoredEffects Velmora::RestoreEditState(const VelmoraState& state) {
  RestoredEffects restored;
  // The numbers go first because this call can throw; the sides are then still untouched.
  restored.session = winparts::RestoreNumbers(session_, state.numbers);
  bool sends = false;
  for (const Side s : {Side::Start, Side::End}) {
    WaveSideState& side = Mutable(s);
    const WaveSideState& put = state.sides[SideIndex(s)];
    // Compared before the assignment below overwrites the old wave. A step that changed only ticks
    // or the editor therefore asks for no upload.
    const bool waveChanged = side.waves.wave != put.waves.wave;
    side = put;
    Effects& effects = restored.sides[SideIndex(s)];
    effects = {Touch::Wave,          Touch::File,          Touch::Inversion,
               Touch::Additive,      Touch::Editor,        Touch::EditorAmplitudes,
               Touch::EditorOptions, Touch::HarmonicLabel, Touch::Picture};
    if (waveChanged && !sends) {
      effects = WaveChanged(effects);
      sends = effects.has(Touch::Send);
    }
  }
  return restored;
}

}  // namespace wavloader
