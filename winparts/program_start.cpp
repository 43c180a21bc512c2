#include "program_start.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QIcon>

#include "winparts/core/working_folder.h"
#include "winparts/project_info.h"

namespace winparts {
namespace {

struct Options {
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
  QCommandLineOption version{QStringLiteral("version")};
  QCommandLineOption folder{QStringLiteral("folder"), QString(), QStringLiteral("DIR")};

  // Single-dash words are whole options, so Qt's own -stylesheet or -platform
  // never reads as a bundle of letters that holds an h.
  void AddTo(QCommandLineParser& parser) const {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(folder);
  }
};

QString HelpText(const ProgramIdentity& program) {
  return QStringLiteral(
             "Usage: %1 [--folder DIR]\n"
             "%2\n"
             "\n"
             "Options:\n"
             "  --folder <DIR>  Folder for the .syx files (made when missing). Default: the\n"
             "                  program's folder when writable, else $XDG_DATA_HOME/%1.\n"
             "  -h, --help      Show this help and exit.\n"
             "  --version       Show the version and exit.\n"
             "\n"
             "Qt's own options, such as -platform and -style, are accepted as well.\n"
             "See %1(1) for more.\n")
      .arg(program.command, program.summary);
}

}  // namespace

QString DesktopId(const ProgramIdentity& program) {
  return QStringLiteral("%1.%2").arg(QLatin1String(kAppIdPrefix), program.command);
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

std::optional<QString> InformationRequest(const QStringList& arguments,
                                          const ProgramIdentity& program) {
  QCommandLineParser parser;
  const Options options;
  options.AddTo(parser);
  // Unknown options are not an answer yet: they may be the window system's.
  parser.parse(arguments);
  if (parser.isSet(options.help)) return HelpText(program);
  if (parser.isSet(options.version))
    return QStringLiteral("%1 %2\n").arg(program.command, QLatin1String(kProjectVersion));
  return std::nullopt;
}

void JoinDesktop(const ProgramIdentity& program) {
  QGuiApplication::setApplicationVersion(QLatin1String(kProjectVersion));
  QGuiApplication::setDesktopFileName(DesktopId(program));
  // Found once the program is installed; run from a build tree the window
  // manager's default icon shows.
  QGuiApplication::setWindowIcon(QIcon::fromTheme(DesktopId(program)));
}

StartFolder WorkingFolderFromArguments(const QStringList& arguments, const QString& program,
                                       const QString& ownFolder) {
  StartFolder result;
  QCommandLineParser parser;
  const Options options;
  options.AddTo(parser);
  if (!parser.parse(arguments)) {
    result.error = parser.errorText();
    return result;
  }
  if (!parser.positionalArguments().isEmpty()) {
    result.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments()[0]);
    return result;
  }

  FolderRequest request;
  request.program = program.toStdString();
  request.ownFolder = ownFolder.toStdString();
  if (parser.isSet(options.folder))
    request.overrideFolder = parser.value(options.folder).toStdString();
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
