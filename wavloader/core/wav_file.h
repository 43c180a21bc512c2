// Reading a wave from a .wav file: no header field is read; the 64 bytes at
// offsets 45 to 108 are taken as unsigned 8-bit samples. (Offset 44, the first
// byte after the common 44-byte header, is not used.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "base/result.h"
#include "wave.h"

namespace wavloader {

inline constexpr std::size_t kFirstSampleOffset = 45;
inline constexpr std::size_t kWaveFileMinimum = kFirstSampleOffset + kWaveLength;  // 109

// The wave from a file's first bytes; `bytes` holds at least 109 of them.
WaveArray WaveFromBytes(std::span<const std::uint8_t> bytes);

// A file that cannot be opened or read, that is not a regular file, or that
// holds fewer than 109 bytes is an error whose text is "path: reason".
base::Result<WaveArray> ReadWaveFile(const std::filesystem::path& path);

}  // namespace wavloader
