// What "Generate Sysex" writes, as plain data: the 61 wave dumps and the
// control dump of a design, and the list an upload reads them back by. The
// window writes them through the shared letter-case helper; the upload's
// length checks are the shared window parts' (winparts/core/syx_files.h).
// Nothing here touches a file or a port.
#pragma once

#include <string>
#include <vector>

#include "types.h"
#include "winparts/core/generation_target.h"
#include "winparts/core/named_file.h"
#include "winparts/core/syx_files.h"

namespace ostrane {

inline constexpr char kGenerateCaption[] = "Generate Sysex";
inline constexpr char kGeneratingCaption[] = "<< Generating >>";
inline constexpr char kUploadCaption[] = "Upload Sysex";
inline constexpr char kUploadingCaption[] = "<< UpLoading >>";

using winparts::GenerationTarget;
using winparts::NamedFile;

// "wavd1.syx" .. "wavd61.syx": wave w of a design, spelled as written.
std::string WaveFileName(int wave);

// The 62 files in writing order: "wavd1.syx" .. "wavd61.syx", each a wave
// dump of design wave w for slot s + w - 1 (s the target's start wave), then
// "WCOD.syx" naming s..s+60 at positions 0..60. Wave numbers are not
// range-checked; the messages carry their low bits.
std::vector<NamedFile> BuildDesignFiles(const DesignedWaves& waves, const GenerationTarget& target);

// What an upload reads back: every wave file, then the table, with `model`'s
// lengths.
std::vector<winparts::UploadFile> DesignUploadFiles(mw::Model model);

}  // namespace ostrane
