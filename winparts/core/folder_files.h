// Files in the working folder, found by name without regard to letter case.
// The programs write "WAVD1.syx" and read it back as "wavd1.syx"; on a
// case-sensitive file system both must reach the same file, and the folder
// must never end up holding two names that differ only in case.
//
// Errors read "<file>: <reason>", naming the full path (or the name given,
// when that is not a plain file name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace winparts {

// ASCII letters compare without case; other bytes exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

class FolderFiles {
 public:
  explicit FolderFiles(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }

  // Names in the folder equal to `name` apart from letter case; the exact
  // spelling first, the others sorted.
  std::vector<std::string> Matches(std::string_view name) const;

  // Up to `count` bytes from the start of the file (fewer when it is
  // shorter). A missing file is an error naming the folder.
  base::Result<std::vector<std::uint8_t>> ReadStart(std::string_view name, std::size_t count) const;

  // Writes `bytes` as a file named exactly `name`, replacing every file whose
  // name differs from it only in case. The new content goes to a temporary
  // file first, so a failed write leaves the old files as they were.
  base::Result<> Replace(std::string_view name, std::span<const std::uint8_t> bytes) const;

  // Deletes every file named `name` apart from case; none is fine.
  base::Result<> Remove(std::string_view name) const;

 private:
  base::Result<> CheckName(std::string_view name) const;
  std::string PathText(std::string_view name) const;

  std::filesystem::path folder_;
};

}  // namespace winparts
