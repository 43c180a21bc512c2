/*
 * Works out which files a path stands for and in what order they are read. ListSources lists a
 * folder, filters its entries with IsSyxName and sorts them with NaturalLess; any other path is
 * passed on unchecked, so that opening it reports what is wrong.
 */
#include "syx_sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/ascii.h"

namespace syxfiles {
namespace {

bool IsSyxName(const std::string& name) {
  const std::string lower = base::AsciiLower(name);
  // A bare ".syx" has no name before the ending and is refused; "A.SYX" is accepted.
  return lower.size() > 4 && lower.ends_with(".syx");
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      // Compare by value: skip leading zeros, then the longer run is larger.
      std::size_t zi = i, zj = j;
      while (zi + 1 < ei && a[zi] == '0') ++zi;
      while (zj + 1 < ej && b[zj] == '0') ++zj;
      // Digits are compared as text, so a run of any length cannot overflow. "2" against "10" is
      // settled by length, 1 against 2; "007" and "7" both become "7" and the scan goes on.
      const std::string_view da(a.data() + zi, ei - zi), db(b.data() + zj, ej - zj);
      if (da.size() != db.size()) return da.size() < db.size();
      if (da != db) return da < db;
      i = ei;
      j = ej;
      continue;
    }
    const char ca = base::AsciiLower(a[i]), cb = base::AsciiLower(b[j]);
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // At least one name is used up here, so the one with nothing left goes first.
  if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
  return a < b;  // equal but for case or zeros: any fixed order
}

base::Result<std::vector<SyxSource>> ListSources(const std::string& path) {
  if (path == kStandardInput) return std::vector<SyxSource>{{"standard input", ""}};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
      const std::string name = entry.path().filename().string();
      // Separate from ec, so that an entry whose type cannot be found is skipped without failing
      // the whole listing.
      std::error_code type_ec;
      if (IsSyxName(name) && entry.is_regular_file(type_ec)) names.push_back(name);
    }
    if (ec) {
      return base::Error{base::Code::kSystem,
                         "'" + path + "': cannot list the folder: " + ec.message(), ec.value()};
    }
    if (names.empty()) {
      return base::Error{base::Code::kBadInput, "'" + path + "': the folder holds no .syx file"};
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    std::vector<SyxSource> files;
    for (const std::string& name : names) {
      const std::string full = (std::filesystem::path(path) / name).string();
      files.push_back({full, full});
    }
    return files;
  }
  return std::vector<SyxSource>{{path, path}};
}

}  // namespace syxfiles
