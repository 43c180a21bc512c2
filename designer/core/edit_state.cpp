/*
 * Captures everything an undo step covers as one value, puts such a value back, and words the
 * step's name for the menu. editState copies the designer's members into an EditState;
 * RestoreEditState writes the same fields back and returns the effects the window has to repaint.
 * A field added to one of the two has to be added to the other, or undo would leave it at its
 * edited value.
 */
#include "edit_state.h"

#include "designer.h"
#include "texts.h"

namespace ostrane {

std::string EditStepName(EditStep step, int selectedHarmonic, const std::string& file) {
  const char* name = "";
  switch (step) {
    case EditStep::Draw:
      name = "Draw";
      break;
    case EditStep::Amplitude:
      name = "Amplitude";
      break;
    case EditStep::Paste:
      name = "Paste";
      break;
    case EditStep::Invert:
      name = "Invert";
      break;
    case EditStep::Flat:
      name = "Flat";
      break;
    case EditStep::Wipe:
      name = "Wipe";
      break;
    case EditStep::WipeAll:
      return "Wipe All";
    case EditStep::Import:
      return file.empty() ? "Import" : "Import " + file;
  }
  // Only the steps that can concern one harmonic get here. Harmonics count from 1, so the
  // unselected value -1 adds no label.
  std::string text = name;
  if (selectedHarmonic >= 1) text.append(" ").append(HarmonicLabel(selectedHarmonic));
  return text;
}

EditState Designer::editState() const {
  // Designated initialisers have to follow the declaration order of EditState, so a new field goes
  // in the same place in both.
  return {.numbers = winparts::NumbersOf(session_),
          .levels = harmonicLevels_,
          .baseline = levelBaseline_,
          .selectedHarmonic = selectedHarmonic_,
          .amplitude = amplitude_,
          .captions = captions_,
          .statusLine = statusLine_,
          .editorLabel = editorLabel_,
          .displayLabel = displayLabel_,
          .wipeCaption = wipeCaption_,
          .designedWaves = designedWaves_,
          .editorShowsCurve = levelEditor_.showsCurve,
          .editorHarmonic = levelEditor_.harmonic,
          .editorLevels = levelEditor_.levels,
          .displayKind = static_cast<int>(waveDisplay_.kind),
          .displayNumber = waveDisplay_.number,
          .displaySamples = waveDisplay_.samples,
          .fitErrors = fitErrors_};
}

Designer::Opened Designer::RestoreEditState(const EditState& state) {
  Opened restored;
  // First, as it may refuse the numbers; then nothing has changed.
  restored.session = winparts::RestoreNumbers(session_, state.numbers);
  harmonicLevels_ = state.levels;
  levelBaseline_ = state.baseline;
  selectedHarmonic_ = state.selectedHarmonic;
  amplitude_ = state.amplitude;
  captions_ = state.captions;
  statusLine_ = state.statusLine;
  editorLabel_ = state.editorLabel;
  displayLabel_ = state.displayLabel;
  wipeCaption_ = state.wipeCaption;
  designedWaves_ = state.designedWaves;
  levelEditor_ = {state.editorShowsCurve, state.editorHarmonic, state.editorLevels};
  waveDisplay_ = {static_cast<WaveDisplayKind>(state.displayKind), state.displayNumber,
                  state.displaySamples};
  fitErrors_ = state.fitErrors;
  // Relies on SynthesisedWaves being the last enumerator and on the values running from 0 without
  // gaps; one added after it would not be reported.
  for (unsigned t = 0; t <= static_cast<unsigned>(Touch::SynthesisedWaves); ++t) {
    // The clipboard is not restored, so it is not reported as written; the other 13 are.
    if (static_cast<Touch>(t) != Touch::Clipboard) restored.effects.add(static_cast<Touch>(t));
  }
  return restored;
}

}  // namespace ostrane
