// Ostrane's design files (.ostrane): the 62 harmonic level curves of a
// design and the numbers it is generated for, as versioned JSON:
//
//   {
//     "format": "ostrane-design",
//     "version": 1,
//     "model": "Microwave" | "Microwave II",
//     "device": 0..3,
//     "startWave": a user wave slot of the model (246..306, 1000..1249),
//     "waveTable": a user table slot of the model, as sent (32..43, 96..127),
//     "instrument": 0..7,
//     "levels": 62 arrays (harmonic 1..62), each of 61 whole numbers 0..255
//               (wave 1..61)
//   }
//
// Members this version does not know are passed over, so a later minor
// addition still opens. Files are written whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/result.h"
#include "designer/core/design.h"

namespace ostrane {

inline constexpr char kDesignExtension[] = ".ostrane";
inline constexpr char kDesignFormat[] = "ostrane-design";
inline constexpr int kDesignVersion = 1;
// Far above any design (about 20 kB); a larger file is refused unread.
inline constexpr std::uintmax_t kMaxDesignFileSize = 4 * 1024 * 1024;

// The file's content.
std::string DesignText(const Design& design);

// The design in `text`, or what is wrong with it (without the file name).
base::Result<Design> ParseDesign(const std::string& text);

// Reads and checks the file; every error names it.
base::Result<Design> ReadDesignFile(const std::filesystem::path& file);

// Writes the file atomically: on failure the old file stays whole.
base::Result<> WriteDesignFile(const std::filesystem::path& file, const Design& design);

}  // namespace ostrane
