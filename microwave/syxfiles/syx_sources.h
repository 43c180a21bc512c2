// The .syx files a user names: a .syx file as it is, or a folder's .syx files (a
// folder of single dumps such as the window programs write) in natural
// order, so that wavd2.syx comes before wavd10.syx.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace syxfiles {

struct SyxFile {
  std::string name;  // as given, or folder/file for a folder's files
  std::vector<std::uint8_t> bytes;
};

// Every file named by `path`. A folder without a .syx file is an error.
base::Result<std::vector<SyxFile>> ReadSources(const std::string& path);

// Names ordered as people number files: runs of digits by their value,
// letters without regard to case.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace syxfiles
