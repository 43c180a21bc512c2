// What "Generate Sysex" writes, as plain data: the 61 wave dumps and the
// control dump of a design. The window writes them through the shared
// letter-case helper; the upload's file list and its length checks are the
// shared window parts' (winparts/core/syx_files.h). Nothing here touches a
// file or a port.
#pragma once

#include <string>
#include <vector>

#include "sendwt/sysex.h"
#include "types.h"

namespace ostrane {

inline constexpr char kGenerateCaption[] = "Generate Sysex";
inline constexpr char kGeneratingCaption[] = "<< Generating >>";
inline constexpr char kUploadCaption[] = "Upload Sysex";
inline constexpr char kUploadingCaption[] = "<< UpLoading >>";

// Model codes as the window keeps them (`modelCode`).
inline constexpr int kMicrowaveCode = 0;
inline constexpr int kMicrowaveIICode = 14;

// The model of `modelCode` 0 or 14. Throws std::invalid_argument naming any
// other code: "Wave (tbd)" must leave the previous model in place, so the
// window never passes anything else.
mw::Model ModelForCode(int model_code);

// "wavd" + w + ".syx", the file of design wave w (1..61).
std::string WaveFileName(int w);
inline constexpr char kTableFileName[] = "WCOD.syx";

// One file of a generation: its name and its whole content, one message.
struct SyxFile {
  std::string name;
  mw::Message bytes;
};

struct GenerationTarget {
  int modelCode = kMicrowaveCode;
  int deviceNumber = 0;
  int startWave = 246;  // s: `HScrollStartWave`; wave w goes to slot s + w - 1
  int waveTable = 32;   // t: `HScrollWaveTable`, sent unchanged
};

// Control table of a design: entries 0..60 name s..s+60 (entry e is design
// wave e + 1), entries 61..63 are empty. Wave numbers are not range-checked;
// the messages carry their low bits.
mw::ControlTable DesignControlTable(int start_wave);

// The 62 files in writing order: "wavd1.syx" .. "wavd61.syx", each a wave
// dump of design wave w for slot s + w - 1, then "WCOD.syx". Microwave II
// wave dumps sum their checksum from byte 5 (the number bytes included).
// Throws std::invalid_argument for a model code other than 0 or 14.
std::vector<SyxFile> BuildDesignFiles(const DesignedWaves& waves, const GenerationTarget& target);

}  // namespace ostrane
