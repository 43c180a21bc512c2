// The texts the designer shows, built in one place. Numbers are decimal
// without leading spaces or signs.
#pragma once

#include <string>

namespace ostrane {

inline constexpr char kWipeCaptionAtStart[] = "Wipe ";  // trailing space, as designed
inline constexpr char kWipeCaptionWiped[] = "Wipe";
inline constexpr char kUntouchedCaption[] = " ";  // harmonic button never edited
inline constexpr char kWipedCaption[] = "";       // harmonic button after a wipe

// The status line after a mouse edit: "Harmonic:  F3 Wave no:  12 Amplitude: 200".
std::string EditStatus(int harmonic, int wave, int level);
// The status line after selecting, "Paste", "Flat" and slider changes: the same
// without wave and level ("Harmonic:  F3 Wave no:   Amplitude: ").
std::string HarmonicStatus(int harmonic);
// The editor label, and the display label while a harmonic's preview is shown: "F3".
std::string HarmonicLabel(int harmonic);
// The wipe button once harmonic h is selected: "Wipe F3".
std::string WipeCaption(int harmonic);
// The display label while a synthesised wave is shown: "Wave 12".
std::string WaveLabel(int wave);

}  // namespace ostrane
