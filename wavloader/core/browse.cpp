/*
 * Builds the lists needed to browse for a file. ListFiles and ListFolders both go through List,
 * which walks one folder, drops hidden names and asks a callback whether to keep an entry. The
 * ListFiles callback reaches Glob by way of MatchesPattern, and Fold gives sorting and matching
 * the same idea of case. DriveList works on the strings it is handed and does not look at the
 * disk.
 */
#include "browse.h"

#include <algorithm>
#include <system_error>

namespace wavloader {
namespace {

namespace fs = std::filesystem;

// Folds ASCII letters alone, whatever the locale, so the bytes of an accented UTF-8 letter compare
// as they are.
char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Fold(x) < Fold(y); });
}

bool Glob(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with one backtrack point for the last "*".
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it. With
      // "a.b.wav" and "*.wav" the first dot fits, "b" fails against "w", and the retries move on
      // until the second dot fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool UnderRemovableMedia(const std::string& mount) {
  for (const char* base : {"/media/", "/run/media/", "/mnt/"}) {
    // rfind from position 0 is a prefix test. The slash ending each base keeps out "/mnt2", so
    // "/mnt" itself needs the comparison below.
    if (mount.rfind(base, 0) == 0) return true;
  }
  return mount == "/mnt";
}

template <typename Keep>
std::vector<std::string> List(const fs::path& folder, Keep keep) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened yields the end iterator, and a failing increment ends the walk
  // with the names gathered so far; neither throws.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (keep(*it, name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

}  // namespace

std::vector<std::string> DriveList(const std::vector<std::string>& mountPoints,
                                   const std::string& home) {
  std::vector<std::string> drives{"/"};
  auto add = [&](const std::string& path) {
    if (!path.empty() && std::find(drives.begin(), drives.end(), path) == drives.end()) {
      drives.push_back(path);
    }
  };
  add(home);
  for (const std::string& mount : mountPoints) {
    if (UnderRemovableMedia(mount)) add(mount);
  }
  return drives;
}

std::string JoinFolderAndName(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  return Glob(name, pattern);
}

std::vector<std::string> ListFiles(const fs::path& folder, std::string_view pattern) {
  return List(folder, [pattern](const fs::directory_entry& entry, const std::string& name) {
    // A failed status query gives false, so it costs this entry and not the whole list.
    std::error_code ec;
    return entry.is_regular_file(ec) && MatchesPattern(name, pattern);
  });
}

std::vector<std::string> ListFolders(const fs::path& folder) {
  return List(folder, [](const fs::directory_entry& entry, const std::string&) {
    std::error_code ec;
    return entry.is_directory(ec);
  });
}

}  // namespace wavloader
