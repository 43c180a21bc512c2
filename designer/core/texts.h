// The texts the designer shows, built in one place. Numbers are decimal
// without leading spaces or signs.
#pragma once

#include <string>

namespace ostrane {

inline constexpr char kWipeCaptionAtStart[] = "Wipe ";  // trailing space, as designed
inline constexpr char kWipeCaptionWiped[] = "Wipe";
inline constexpr char kUntouchedCaption[] = " ";  // harmonic button never edited
inline constexpr char kWipedCaption[] = "";       // harmonic button after a wipe

// `Text2` after a mouse edit: "Harmonic:  F3 Wave no:  12 Amplitude: 200".
std::string EditStatus(int harmonic, int wave, int level);
// `Text2` after selecting, "Paste", "Flat" and slider changes: the same
// without wave and level ("Harmonic:  F3 Wave no:   Amplitude: ").
std::string HarmonicStatus(int harmonic);
// `lblHarmonic`, and `lblInfo` while a harmonic's preview is shown: "F3".
std::string HarmonicLabel(int harmonic);
// `CmdWipeHarmonic` once harmonic h is selected: "Wipe F3".
std::string WipeCaption(int harmonic);
// `lblInfo` while a synthesised wave is shown: "Wave 12".
std::string WaveLabel(int wave);

}  // namespace ostrane
