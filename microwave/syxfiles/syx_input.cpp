#include "syx_input.h"

#include <algorithm>

namespace syxfiles {

std::vector<std::string> ReadFile::Problems() const {
  const std::string& name = file.name;
  if (file.bytes.empty()) return {name + ": the file is empty: it holds no message"};
  std::vector<std::pair<std::size_t, std::string>> found;
  for (const mw::ReadProblem& p : read.problems) found.emplace_back(p.offset, p.Text());
  for (const mw::ReadMessage& m : read.messages) {
    for (const mw::ReadProblem& p : m.problems) found.emplace_back(p.offset, p.Text());
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> lines;
  if (read.messages.empty()) lines.push_back(name + ": no SysEx message in the file");
  for (const auto& [offset, text] : found) lines.push_back(name + ": " + text);
  return lines;
}

std::string Located::Where(const std::string& what) const {
  return file->file.name + ": byte " + std::to_string(message->offset) + ": " + what;
}

bool Input::ok() const {
  if (!unreadable.empty()) return false;
  return std::all_of(files.begin(), files.end(), [](const auto& f) { return f->ok(); });
}

std::vector<Located> Input::Messages() const {
  std::vector<Located> all;
  for (const auto& f : files) {
    for (const mw::ReadMessage& m : f->read.messages) all.push_back({f.get(), &m});
  }
  return all;
}

Input ReadInput(const std::vector<std::string>& paths) {
  Input input;
  for (const std::string& path : paths) {
    base::Result<std::vector<SyxFile>> sources = ReadSources(path);
    if (!sources) {
      input.unreadable.push_back(std::move(sources).error());
      continue;
    }
    for (SyxFile& source : *sources) {
      auto entry = std::make_unique<ReadFile>();
      entry->file = std::move(source);
      entry->read = mw::ReadSysex(entry->file.bytes);
      input.files.push_back(std::move(entry));
    }
  }
  return input;
}

}  // namespace syxfiles
