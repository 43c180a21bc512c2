#include "autosave.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <system_error>

#include "designer/file/design_file.h"

namespace ostrane {
namespace {

constexpr char kPrefix[] = "design-";

QString Q(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

std::filesystem::path LockOf(const std::filesystem::path& autosave) {
  std::filesystem::path lock = autosave;
  lock.replace_extension(".lock");
  return lock;
}

}  // namespace

Autosave::Autosave(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::string id = std::to_string(static_cast<long>(::getpid()));
  file_ = folder_ / (kPrefix + id + kDesignExtension);
  lock_ = std::make_unique<QLockFile>(Q(LockOf(file_)));
  // Stale only when its owner is gone, never by age.
  lock_->setStaleLockTime(0);
  lock_->tryLock(0);
}

Autosave::~Autosave() = default;

base::Result<> Autosave::Write(const Design& design) {
  return WriteDesignFile(file_, design);
}

void Autosave::Remove() {
  std::error_code error;
  std::filesystem::remove(file_, error);
}

std::optional<Autosave::Left> Autosave::LeftBehind() const {
  std::optional<Left> newest;
  const QDir dir(Q(folder_));
  const QStringList names = dir.entryList(
      {QStringLiteral("%1*%2").arg(QLatin1String(kPrefix), QLatin1String(kDesignExtension))},
      QDir::Files);
  for (const QString& name : names) {
    const std::filesystem::path file = folder_ / QFile::encodeName(name).toStdString();
    if (file == file_) continue;
    // Free only when its program is gone; it is let go at once, as the
    // file is only looked at here.
    QLockFile lock(Q(LockOf(file)));
    // By its owner only: a running program's lock stays its own however old.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) continue;
    lock.unlock();
    const QDateTime written = QFileInfo(dir.filePath(name)).lastModified();
    if (!newest || written > newest->written) newest = Left{file, written};
  }
  return newest;
}

void Autosave::Forget(const Left& left) {
  std::error_code error;
  std::filesystem::remove(left.file, error);
  std::filesystem::remove(LockOf(left.file), error);
}

}  // namespace ostrane
