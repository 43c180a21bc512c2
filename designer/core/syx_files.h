// What "Generate Sysex" writes and what "Upload Sysex" sends, as plain data.
// The window does the file work (through the shared letter-case helper) and
// the sending; nothing here touches a file or a port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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
inline constexpr char kTableFileName[] = "WCOD.syx";        // as generated
inline constexpr char kUploadTableFileName[] = "wcod.syx";  // as read back (any letter case)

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

// A file the upload reads: its name (match it without regard to letter
// case) and how many bytes from its start make the message.
struct UploadFile {
  std::string name;
  std::size_t length = 0;
};

struct UploadTarget {
  int modelCode = kMicrowaveCode;
  int deviceNumber = 0;
  int instrument = 0;  // `hscrInstrument`, 0-based
  int waveTable = 32;  // `HScrollWaveTable`, as sent
};

// The upload in sending order: the 61 wave files and "wcod.syx" with the
// lengths of the current model (139 and 264 bytes on a Microwave, 137 and
// 265 on a Microwave II), then the table-select message. The files are sent
// as they are, from the last generation, whatever model wrote them.
struct UploadPlan {
  std::vector<UploadFile> files;
  mw::Message tableSelect;
};

// Throws std::invalid_argument for a model code other than 0 or 14.
UploadPlan PlanUpload(const UploadTarget& target);

// The message to send for `file`, cut from what was read from it: its first
// `file.length` bytes. A file shorter than that gives `error` (naming the
// file and both sizes) and no bytes; the upload should stop there.
struct UploadMessage {
  mw::Message bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};
UploadMessage CutUploadMessage(const UploadFile& file, std::span<const std::uint8_t> content);

}  // namespace ostrane
