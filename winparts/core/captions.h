// Texts of the number labels under the scroll bars, and of the user labels
// that a change of those captions rewrites.
#pragma once

#include <string>

#include "instrument/catalogue.h"

namespace winparts {

// Captions the window designs show until their scroll bar first changes.
// They differ from what the rules below would write (spacing, and the
// designer's wavetable label shows the number as sent).
inline constexpr const char* kDesignedStartWave = "StartWave 246";
inline constexpr const char* kDesignedEndWave = "EndWave 247";
inline constexpr const char* kDesignedWaveTable = "WaveTable 33";
inline constexpr const char* kDesignedDesignerWaveTable = "WaveTable 32";
inline constexpr const char* kDesignedInstrument = "Instrument: 1";
inline constexpr const char* kDesignedChannel = "Ch: 1";
inline constexpr const char* kDesignedNote = "Note: 52";
inline constexpr const char* kDesignedUserStartWave = "User Wave    1";
inline constexpr const char* kDesignedUserEndWave = "User Wave   2";
inline constexpr const char* kDesignedUserTable = "User Table   1   ";

// A whole number with its sign place: " 5" or "-5".
std::string SignedNumberText(int n);

// Value captions: the number as held, or shown one higher where the
// instrument counts from 0.
std::string StartWaveCaption(int waveNumber);   // "StartWave 246"
std::string EndWaveCaption(int waveNumber);     // "EndWave 247"
std::string WaveTableCaption(int tableNumber);  // "WaveTable 33" for 32
std::string InstrumentCaption(int instrument);  // "Instrument: 1" for 0
std::string ChannelCaption(int channel);        // "Ch: 1" for 0
std::string NoteCaption(int note);              // "Note: 52" for 51

// User labels, from the slot number and the model: "User Wave  1",
// "User Table  1".
std::string UserWaveCaption(mw::Model model, int waveNumber);
std::string UserTableCaption(mw::Model model, int tableNumber);

}  // namespace winparts
