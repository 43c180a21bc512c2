// The files `build` takes as cycles: each file as given, and a folder's
// files in natural order (cycle2 before cycle10), as the other commands
// read folders. Hidden files (a leading dot, such as .DS_Store) and
// subfolders are passed over.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace mwsyx {

// Every file named by `arguments`, in order. A folder without a file is an
// error naming it.
base::Result<std::vector<std::string>> CycleFiles(std::span<const std::string> arguments);

}  // namespace mwsyx
