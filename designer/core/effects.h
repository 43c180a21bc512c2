// What an operation of the designer wrote, so the window knows what to
// re-read and repaint (see winparts::EffectSet).
#pragma once

#include "winparts/core/effect_set.h"

namespace ostrane {

enum class Touch : unsigned {
  Levels,            // harmonicLevels
  Baseline,          // levelBaseline
  Clipboard,         // levelClipboard
  Selection,         // selectedHarmonic
  Amplitude,         // amplitude(): move the slider to it
  HarmonicCaptions,  // harmonicCaption(0..61)
  StatusLine,        // statusLine()
  EditorLabel,       // editorLabel(), in the level editor
  DisplayLabel,      // displayLabel(), in the wave display
  WipeCaption,       // wipeCaption(), on the wipe button
  LevelEditor,       // level editor cleared or redrawn: repaint from levelEditor()
  WaveDisplay,       // wave display cleared or redrawn: repaint from waveDisplay()
  FitErrors,         // fitErrors(): the fit of the last import, or none
  SynthesisedWaves,  // one or more rows of designedWaves rewritten
};

using Effects = winparts::EffectSet<Touch>;

}  // namespace ostrane
