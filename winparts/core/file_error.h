// A file operation that failed: which file, and why, for the one place that
// shows it to the user.
#pragma once

#include <string>

namespace winparts {

struct FileError {
  std::string file;    // full path, or the name as the user gave it
  std::string reason;  // the system's reason, or what is wrong with the content

  std::string Text() const { return file + ": " + reason; }
};

}  // namespace winparts
