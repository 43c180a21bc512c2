// A file operation that failed: which file, and why, for the one place that
// shows it to the user.
#pragma once

#include <string>

#include "base/result.h"

namespace winparts {

// "file: reason", with the errno behind it when the system refused.
inline base::Error FileProblem(const std::string& file, const std::string& reason,
                               int system_error = 0) {
  return {system_error != 0 ? base::Code::kSystem : base::Code::kBadInput, file + ": " + reason,
          system_error};
}

struct FileError {
  std::string file;    // full path, or the name as the user gave it
  std::string reason;  // the system's reason, or what is wrong with the content

  std::string Text() const { return file + ": " + reason; }
};

}  // namespace winparts
