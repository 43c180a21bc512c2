// Command line and working folder of a window program: `--folder DIR` names
// the folder for the .syx files; without it the program's own folder is used
// when writable, else $XDG_DATA_HOME/<program> (~/.local/share/<program>).
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

namespace winparts {

struct StartFolder {
  std::filesystem::path folder;
  QString error;  // a bad command line or a folder that cannot be made
  bool helpShown = false;
  QString helpText;

  bool ok() const { return error.isEmpty(); }
};

// `arguments` as QCoreApplication::arguments() gives them; `program` names
// the per-user folder ("velmora"); `ownFolder` is the executable's folder.
StartFolder WorkingFolderFromArguments(const QStringList& arguments, const QString& program,
                                       const QString& ownFolder);

}  // namespace winparts
