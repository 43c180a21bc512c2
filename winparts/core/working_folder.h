// The folder a window program writes its .syx files into and reads them back
// from: `--folder DIR` when given, else the program's own folder when it is
// writable, else the per-user data folder ($XDG_DATA_HOME/<program>, by
// default ~/.local/share/<program>), made on demand.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace winparts {

// Whether this process may create files in `folder`.
bool IsWritableFolder(const std::filesystem::path& folder);

struct FolderRequest {
  std::string program;                                  // "velmora", "ostrane"
  std::filesystem::path ownFolder;                      // the executable's folder
  std::optional<std::filesystem::path> overrideFolder;  // from --folder
  std::string xdgDataHome;                              // $XDG_DATA_HOME, may be empty
  std::string home;                                     // $HOME, may be empty
  std::function<bool(const std::filesystem::path&)> isWritable = IsWritableFolder;
};

struct FolderChoice {
  std::filesystem::path folder;
  std::string error;  // names the folder and the reason; empty on success

  bool ok() const { return error.empty(); }
};

// Picks the folder and makes it when missing. An override is used as given
// (made when missing) even when read-only: uploading from it still works.
FolderChoice ChooseWorkingFolder(const FolderRequest& request);

}  // namespace winparts
