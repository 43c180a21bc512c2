#include "program_start.h"

#include <QCommandLineParser>

#include "winparts/core/working_folder.h"

namespace winparts {

StartFolder WorkingFolderFromArguments(const QStringList& arguments, const QString& program,
                                       const QString& ownFolder) {
  StartFolder result;
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Writes and uploads .syx files in one folder."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  const QCommandLineOption folder(
      QStringLiteral("folder"),
      QStringLiteral("Folder for the .syx files (made when missing). Default: the program's "
                     "folder when writable, else $XDG_DATA_HOME/%1.")
          .arg(program),
      QStringLiteral("DIR"));
  parser.addOption(help);
  parser.addOption(folder);
  if (!parser.parse(arguments)) {
    result.error = parser.errorText();
    return result;
  }
  if (!parser.positionalArguments().isEmpty()) {
    result.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments()[0]);
    return result;
  }
  if (parser.isSet(help)) {
    result.helpShown = true;
    result.helpText = parser.helpText();
    return result;
  }

  FolderRequest request;
  request.program = program.toStdString();
  request.ownFolder = ownFolder.toStdString();
  if (parser.isSet(folder)) request.overrideFolder = parser.value(folder).toStdString();
  request.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME").toStdString();
  request.home = qEnvironmentVariable("HOME").toStdString();
  const FolderChoice choice = ChooseWorkingFolder(request);
  if (!choice.ok()) {
    result.error = QString::fromStdString(choice.error);
    return result;
  }
  result.folder = choice.folder;
  return result;
}

}  // namespace winparts
