/*
 * Expands the arguments of a command into a flat list of file paths. An argument that is a folder
 * is replaced, in its place, by its sorted files, and others are passed on as given. The first
 * folder that cannot be listed or holds no usable file ends the whole expansion with an error.
 */
#include "cycle_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "syxfiles/syx_sources.h"

namespace mwsyx {
namespace {

base::Result<std::vector<std::string>> FolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A failed step sets ec and ends the loop, and the test after it then reports the failure
  // instead of returning a shortened list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A separate error code, so that an entry whose type cannot be found out is merely passed over
    // and does not end the listing.
    std::error_code type_ec;
    if (!name.empty() && name[0] != '.' && it->is_regular_file(type_ec)) names.push_back(name);
  }
  if (ec) {
    return base::Error{base::Code::kSystem,
                       "'" + folder + "': cannot list the folder: " + ec.message(), ec.value()};
  }
  if (names.empty()) {
    return base::Error{base::Code::kBadInput, "'" + folder + "': the folder holds no file"};
  }
  // The directory iterator gives the names in no particular order, and the order of the files
  // decides the order of the cycles.
  std::sort(names.begin(), names.end(), syxfiles::NaturalLess);
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    paths.push_back((std::filesystem::path(folder) / name).string());
  }
  return paths;
}

}  // namespace

base::Result<std::vector<std::string>> CycleFiles(std::span<const std::string> arguments) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    struct stat st {};
    // An argument that stat cannot reach is kept as a file, which leaves the error to whoever
    // opens it.
    if (::stat(argument.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      base::Result<std::vector<std::string>> listed = FolderFiles(argument);
      if (!listed) return std::move(listed).error();
      files.insert(files.end(), listed->begin(), listed->end());
    } else {
      files.push_back(argument);
    }
  }
  return files;
}

}  // namespace mwsyx
