// Command line and start-up of a window program. The whole command line is
// read before the window system is reached: `--help` and `--version` are
// answered on standard output and a mistake ends the program with exit code
// 2, both without a display. `--folder DIR` names the folder for the .syx
// files; without it the program's own folder is used when writable, else
// $XDG_DATA_HOME/<program> (~/.local/share/<program>).
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace winparts {

struct ProgramIdentity {
  QString command;  // "velmora": the executable, its man page, its per-user folder
  QString summary;  // what the program does, in a sentence for --help
  QString file;     // what a file named on the command line is ("a design to open");
                    // empty when the program takes none
};

// The reverse-DNS name of the program's desktop entry, AppStream component
// and icon.
QString DesktopId(const ProgramIdentity& program);

// argv as text, for a look at the command line before QApplication exists.
QStringList ArgumentsOf(int argc, char** argv);

// The text to print instead of starting when the command line asks for help
// or the version; nothing otherwise (mistakes are reported by
// WorkingFolderFromArguments).
std::optional<QString> InformationRequest(const QStringList& arguments,
                                          const ProgramIdentity& program);

// Once QApplication exists: the version, the desktop entry (Wayland matches
// windows to it) and the themed window icon.
void JoinDesktop(const ProgramIdentity& program);

struct StartFolder {
  std::filesystem::path folder;
  std::filesystem::path file;  // the file named on the command line; empty for none
  bool folderGiven = false;    // --folder: remembered for the next start
  bool fresh = false;          // --fresh: defaults, nothing read or written
  QString error;               // a bad command line or a folder that cannot be made

  bool ok() const { return error.isEmpty(); }
};

// `arguments` as main receives them: the window system's own options (such
// as -platform NAME or -style=NAME) are passed over. `program` names the
// per-user folder ("velmora"); `ownFolder` is the executable's folder. One
// file may follow the options when `takesFile`.
StartFolder WorkingFolderFromArguments(const QStringList& arguments, const QString& program,
                                       const QString& ownFolder, bool takesFile = false);

// The settings of `program`: $XDG_CONFIG_HOME/<program>/<program>.conf.
std::unique_ptr<QSettings> ProgramSettings(const QString& program);

// With --folder, remembers the folder; without it, takes the remembered one
// when it is still a folder.
void TakeRememberedFolder(QSettings& settings, StartFolder& start);

// The one start-up of both programs: reads the command line (printing the
// help, the version or the mistake and returning 0 or 2 without a window
// system), then makes the application, named after the command, joins the
// desktop and returns what `run` returns. `run` builds the window and runs
// the event loop; it gets the program's settings, or none with --fresh.
int RunWindowProgram(int argc, char** argv, const ProgramIdentity& program,
                     const std::function<int(const StartFolder&, QSettings*)>& run);

}  // namespace winparts
