/*
 * Settles on one folder by trying the sources in order and stopping at the first that applies.
 * ChooseWorkingFolder returns the program's own folder untouched when it is writable; an override
 * or a per-user folder goes through MakeFolder. Failures come back as text in FolderChoice.
 */
#include "working_folder.h"

#include <unistd.h>

#include <system_error>

namespace winparts {
namespace {

namespace fs = std::filesystem;

FolderChoice MakeFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {folder, {}};
  // Tested before anything is made, so a file in the way gets its own message.
  if (fs::exists(folder, ec)) return {folder, folder.string() + ": exists but is not a folder"};
  fs::create_directories(folder, ec);
  if (ec) return {folder, folder.string() + ": cannot be made: " + ec.message()};
  return {folder, {}};
}

}  // namespace

bool IsWritableFolder(const fs::path& folder) {
  std::error_code ec;
  // Creating a file in a folder takes search permission as well as write permission.
  return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

FolderChoice ChooseWorkingFolder(const FolderRequest& request) {
  if (request.overrideFolder) {
    if (request.overrideFolder->empty()) return {{}, "--folder: the folder name is empty"};
    std::error_code ec;
    // Made absolute so that a later change of the current directory cannot move it.
    const fs::path folder = fs::absolute(*request.overrideFolder, ec);
    if (ec) return {{}, request.overrideFolder->string() + ": " + ec.message()};
    return MakeFolder(folder);
  }
  if (!request.ownFolder.empty() && request.isWritable(request.ownFolder)) {
    return {request.ownFolder, {}};
  }
  // Relative XDG paths are invalid and ignored, as the base directory rules say.
  fs::path base;
  if (!request.xdgDataHome.empty() && fs::path(request.xdgDataHome).is_absolute()) {
    base = request.xdgDataHome;
  } else if (!request.home.empty()) {
    base = fs::path(request.home) / ".local" / "share";
  } else {
    return {{},
            "the program's folder " + request.ownFolder.string() +
                " is not writable, and neither XDG_DATA_HOME nor HOME names another"};
  }
  return MakeFolder(base / request.program);
}

}  // namespace winparts
