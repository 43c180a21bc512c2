/*
 * Takes a window program from its raw command line to its running window in a fixed order.
 * RunWindowProgram first answers help or version, then works out folder and file, and only after
 * that creates QApplication and opens the settings. The command line is thus read while the
 * toolkit's own options are still in it: the first reading tolerates them, the second strips them
 * so that any other unknown option is a mistake. StartFolder carries the outcome, and a remembered
 * folder may still replace its folder before the window is built.
 */
#include "program_start.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <cstdio>
#include <system_error>

#include "winparts/core/working_folder.h"
#include "winparts/project_info.h"

namespace winparts {
namespace {

// Shared by both readings of the command line, so they know the same options.
struct Options {
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
  QCommandLineOption version{QStringLiteral("version")};
  // The value name is what makes this option take a value.
  QCommandLineOption folder{QStringLiteral("folder"), QString(), QStringLiteral("DIR")};
  QCommandLineOption fresh{QStringLiteral("fresh")};

  // Single-dash words are whole options, so Qt's own -stylesheet or -platform
  // never reads as a bundle of letters that holds an h.
  void AddTo(QCommandLineParser& parser) const {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(folder);
    parser.addOption(fresh);
  }
};

// The window system's own options, which QApplication takes out of the
// command line once it exists. Read before that, they are passed over with
// their values; the toolkit takes them with one dash or two.
struct ToolkitOption {
  const char* name;
  // Tells whether the next word belongs to the option. "-platform xcb" loses both words, while
  // "-reverse a.syx" loses only the first and a.syx stays a file.
  bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", false},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"testability", false},
};

// Returns the matching entry, or null for anything else. "--style=fusion" loses its dashes and is
// cut at the equals sign, which leaves "style" with valueInside true. Names must match in full.
// The early return leaves valueInside untouched, so the caller sets it beforehand.
const ToolkitOption* ToolkitOptionOf(const QString& argument, bool& valueInside) {
  if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--")) return nullptr;
  QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
  const qsizetype equals = name.indexOf(QLatin1Char('='));
  valueInside = equals >= 0;
  if (valueInside) name.truncate(equals);
  for (const ToolkitOption& option : kToolkitOptions) {
    if (name == QLatin1String(option.name)) return &option;
  }
  return nullptr;
}

QStringList WithoutToolkitOptions(const QStringList& arguments) {
  QStringList kept;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) {
      // Everything from the marker on is kept, marker included, so the parser takes later words as
      // files even when they begin with a dash.
      kept += arguments.mid(i);
      break;
    }
    bool valueInside = false;
    // Word 0 is the program's name. It must stay, because the parser skips the first entry.
    const ToolkitOption* option = i == 0 ? nullptr : ToolkitOptionOf(argument, valueInside);
    if (option == nullptr) {
      kept << argument;
      continue;
    }
    // Steps over a value given as a separate word: prog -platform offscreen --fresh becomes prog
    // --fresh. If the option is the last word, the index passes the end and the loop stops.
    if (option->takesValue && !valueInside) ++i;
  }
  return kept;
}

// The folder of the running executable, as the toolkit would give it.
QString OwnFolder(const char* argv0) {
  std::error_code error;
  // The link names the running executable itself, also when it was found through PATH and argv[0]
  // holds no folder. The error code keeps a failed read from throwing, and argv[0] then serves.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return QString::fromStdString(self.parent_path().string());
  return QString::fromStdString(
      std::filesystem::absolute(std::filesystem::path(argv0), error).parent_path().string());
}

// Written and read by TakeRememberedFolder; another key would lose the folders already remembered.
constexpr char kFolderKey[] = "folder";

QString HelpText(const ProgramIdentity& program) {
  const bool takesFile = !program.file.isEmpty();
  // The four texts are filled in by one arg call, which replaces every %1 and does not look for
  // markers inside inserted text, so a percent sign in the summary is harmless. A program without
  // a file gets empty texts for %3 and %4.
  return QStringLiteral(
             "Usage: %1 [--folder DIR] [--fresh]%3\n"
             "%2\n"
             "\n"
             "%4"
             "Options:\n"
             "  --folder <DIR>  Folder for the .syx files (made when missing). Default: the\n"
             "                  program's folder when writable, else $XDG_DATA_HOME/%1.\n"
             "                  Remembered for the next start.\n"
             "  --fresh         Start with the defaults; read and write no settings.\n"
             "  -h, --help      Show this help and exit.\n"
             "  --version       Show the version and exit.\n"
             "\n"
             "Qt's own options, such as -platform and -style, are accepted as well.\n"
             "See %1(1) for more.\n")
      .arg(program.command, program.summary, takesFile ? QStringLiteral(" [FILE]") : QString(),
           takesFile ? QStringLiteral("FILE is %1.\n\n").arg(program.file) : QString());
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

// Gives either a folder or an error. On an error the other members may still have their defaults,
// so callers check ok() first.
StartFolder WorkingFolderFromArguments(const QStringList& arguments, const QString& program,
                                       const QString& ownFolder, bool takesFile) {
  StartFolder result;
  QCommandLineParser parser;
  const Options options;
  options.AddTo(parser);
  // The toolkit's options are gone by now, so an unknown option left over really is a mistake.
  if (!parser.parse(WithoutToolkitOptions(arguments))) {
    result.error = parser.errorText();
    return result;
  }
  const QStringList files = parser.positionalArguments();
  const qsizetype allowed = takesFile ? 1 : 0;
  if (files.size() > allowed) {
    // Names the first word too many: the second when one file is allowed, the first when none is.
    result.error = QStringLiteral("unexpected argument: %1").arg(files[allowed]);
    return result;
  }
  // Turned into the file system's own encoding, so names outside ASCII still find their file.
  if (!files.isEmpty()) result.file = QFile::encodeName(files[0]).toStdString();

  FolderRequest request;
  request.program = program.toStdString();
  request.ownFolder = ownFolder.toStdString();
  result.fresh = parser.isSet(options.fresh);
  result.folderGiven = parser.isSet(options.folder);
  if (result.folderGiven) request.overrideFolder = parser.value(options.folder).toStdString();
  // An unset variable arrives as an empty string, here and for HOME.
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

std::unique_ptr<QSettings> ProgramSettings(const QString& program) {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, program,
                                     program);
}

// Sets the order of precedence: --folder wins and is stored, then comes the remembered folder,
// then the default already in start.folder.
void TakeRememberedFolder(QSettings& settings, StartFolder& start) {
  if (start.folderGiven) {
    // Decoded from the path's bytes, and encoded again when read below, so the stored text leads
    // back to the same folder.
    settings.setValue(QLatin1String(kFolderKey),
                      QFile::decodeName(QByteArray::fromStdString(start.folder.string())));
    return;
  }
  const QString remembered = settings.value(QLatin1String(kFolderKey)).toString();
  // A folder that went away is forgotten quietly: the default serves.
  std::error_code error;
  const std::filesystem::path folder = QFile::encodeName(remembered).toStdString();
  // The error code makes a path that cannot be examined count as no folder instead of throwing.
  // The stored entry is not removed, so a folder that returns, such as one on a removable disk, is
  // used again.
  if (!remembered.isEmpty() && std::filesystem::is_directory(folder, error)) start.folder = folder;
}

int RunWindowProgram(int argc, char** argv, const ProgramIdentity& program,
                     const std::function<int(const StartFolder&, QSettings*)>& run) {
  const QStringList arguments = ArgumentsOf(argc, argv);
  // Comes before the folder is worked out, so asking for help succeeds even when the rest of the
  // line is wrong.
  if (const auto text = InformationRequest(arguments, program)) {
    std::fputs(text->toLocal8Bit().constData(), stdout);
    return 0;
  }
  // argc may be 0, and argv[0] is then no usable name, so an empty one stands in.
  StartFolder start = WorkingFolderFromArguments(
      arguments, program.command, OwnFolder(argc > 0 ? argv[0] : ""), !program.file.isEmpty());
  if (!start.ok()) {
    std::fprintf(stderr, "%s: %s\n", program.command.toLocal8Bit().constData(),
                 start.error.toLocal8Bit().constData());
    return 2;
  }

  // QApplication keeps a reference to argc and removes its own options from argv. Both outlive it
  // here, and the arguments were copied beforehand.
  QApplication application(argc, argv);
  // The command's name: settings and per-user data go under it.
  QApplication::setApplicationName(program.command);
  JoinDesktop(program);
  std::unique_ptr<QSettings> settings;
  // With --fresh no settings object is made, so run receives null and must allow for it.
  if (!start.fresh) {
    settings = ProgramSettings(program.command);
    TakeRememberedFolder(*settings, start);
  }
  // The settings belong to this function and are destroyed, and so saved, after run returns but
  // before the application goes. The pointer must not be kept beyond the call.
  return run(start, settings.get());
}

}  // namespace winparts
