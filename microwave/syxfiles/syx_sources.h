// The .syx files a user names: a .syx file as it is, standard input for
// "-", or a folder's .syx files (a folder of single dumps such as the window
// programs write) in natural order, so that wavd2.syx comes before
// wavd10.syx.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace syxfiles {

// The name that stands for standard input, as command-line tools take it.
inline constexpr char kStandardInput[] = "-";

struct SyxSource {
  std::string name;  // as given, folder/file for a folder's files, "standard input" for "-"
  std::string path;  // empty for standard input
};

// Every file named by `path`. A folder without a .syx file is an error.
base::Result<std::vector<SyxSource>> ListSources(const std::string& path);

// Names ordered as people number files: runs of digits by their value,
// letters without regard to case.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace syxfiles
