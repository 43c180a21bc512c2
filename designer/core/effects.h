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
  Amplitude,         // VScrollAmplitude's value: move the slider to it
  HarmonicCaptions,  // captions of CmdHarmonicSelect(0..61)
  Text2,             // the status line
  LblHarmonic,       // label in the level editor
  LblInfo,           // label in the wave display
  WipeCaption,       // caption of CmdWipeHarmonic
  LevelEditor,       // level editor cleared or redrawn: repaint from levelEditor()
  WaveDisplay,       // wave display cleared or redrawn: repaint from waveDisplay()
  DesignedWaves,     // one or more rows of designedWaves rewritten
};

using Effects = winparts::EffectSet<Touch>;

}  // namespace ostrane
