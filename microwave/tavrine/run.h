// One run of the generator, from the command line to the written stream.
#pragma once

#include <string>
#include <vector>

namespace tavrine {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // bad input or an unwritable destination
inline constexpr int kExitNoMemory = 255;

// `args` excludes the program name. Returns the exit status.
int Run(const std::vector<std::string>& args);

}  // namespace tavrine
