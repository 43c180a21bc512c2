// Browsing for a wave file on Linux: the drive list (mounted volumes), the
// folder list and the file list with its name pattern.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavloader {

// The drive list: the root, the home folder, then removable media (volumes
// mounted under /media, /run/media or /mnt), each once, in that order.
std::vector<std::string> DriveList(const std::vector<std::string>& mountPoints,
                                   const std::string& home);

// A folder path and a file name; a path that already ends in "/" (the
// root) gets no second one.
std::string JoinFolderAndName(std::string_view folder, std::string_view name);

// "*" and "?" wildcards, letters matched without regard to case, so "*.wav"
// also takes "LOOP.WAV"; "*.*" takes every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Regular files (or links to them) in `folder` matching `pattern`, hidden
// ones left out, sorted by name without regard to case. An unreadable
// folder lists nothing.
std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view pattern);

// Sub-folders of `folder`, hidden ones left out, sorted likewise.
std::vector<std::string> ListFolders(const std::filesystem::path& folder);

}  // namespace wavloader
