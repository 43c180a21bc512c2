// The warning for a sound file that holds less than its header promises,
// worded alike for every format: the file, the frames promised, the frames
// read.
#pragma once

#include <cstdint>
#include <string>

namespace snd {

// `detail`, when given, adds the format's own figures in parentheses.
std::string ShortSoundWarning(const std::string& path, std::uint64_t promised_frames,
                              std::uint64_t read_frames, const std::string& detail = {});

}  // namespace snd
