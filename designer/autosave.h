// Autosaves of designs with unsaved work, so that a crash or a kill loses
// at most the last half minute. Each running program writes its own file,
// design-<pid>.ostrane, next to a lock file it holds while it runs; an
// autosave whose lock is free was left by a program that did not end
// cleanly. Two programs open at once never take each other's.
#pragma once

#include <QDateTime>
#include <QLockFile>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/result.h"
#include "designer/core/design.h"

namespace ostrane {

class Autosave {
 public:
  // Makes `folder` when missing and takes this program's lock in it.
  explicit Autosave(std::filesystem::path folder);
  ~Autosave();

  const std::filesystem::path& file() const { return file_; }

  // Writes the design atomically over the previous autosave.
  base::Result<> Write(const Design& design);
  // The work is saved or closed cleanly: the autosave goes.
  void Remove();

  struct Left {
    std::filesystem::path file;
    QDateTime written;
  };
  // The newest autosave of a program that is no longer running, if any.
  std::optional<Left> LeftBehind() const;
  // Removes a left autosave and its lock once it was offered.
  static void Forget(const Left& left);

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace ostrane
