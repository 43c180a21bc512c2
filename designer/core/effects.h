// What an operation of the designer wrote, so the window knows what to
// re-read and repaint. A flag means "written by this operation", even when
// the new value equals the old one; an empty set means nothing was touched.
#pragma once

#include <initializer_list>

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
  DesignedWaves,     // one or more rows of designedWaves rewritten
};

class Effects {
 public:
  Effects() = default;
  Effects(std::initializer_list<Touch> touched) {
    for (Touch t : touched) add(t);
  }

  bool has(Touch t) const { return (bits_ & Bit(t)) != 0; }
  bool none() const { return bits_ == 0; }
  void add(Touch t) { bits_ |= Bit(t); }
  Effects& operator|=(const Effects& other) {
    bits_ |= other.bits_;
    return *this;
  }
  bool operator==(const Effects&) const = default;

 private:
  static unsigned Bit(Touch t) { return 1u << static_cast<unsigned>(t); }
  unsigned bits_ = 0;
};

}  // namespace ostrane
