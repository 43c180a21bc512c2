/*
 * Builds the one-line warning from the file's path and the two frame counts, leaving out the
 * parentheses when there is no detail.
 */
#include "short_sound.h"

namespace snd {

std::string ShortSoundWarning(const std::string& path, std::uint64_t promised_frames,
                              std::uint64_t read_frames, const std::string& detail) {
  return "'" + path + "' is shorter than its header says: " + std::to_string(promised_frames) +
         " frames promised, " + std::to_string(read_frames) + " frames read" +
         (detail.empty() ? "" : " (" + detail + ")") + "; using those";
}

}  // namespace snd
