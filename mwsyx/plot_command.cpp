// `mwsyx plot`: every wave in one picture.
#include <QGuiApplication>
#include <memory>

#include "command_parts.h"
#include "commands.h"
#include "plot/table_picture.h"
#include "syxfiles/table_view.h"

namespace mwsyx {
namespace {

struct PlotArguments : FileArguments {
  std::string out;
};

int Plot(const PlotArguments& a) {
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  const bool ok = ReportProblems(input, problems);
  problems.SayUnlisted();
  if (!ok) {
    Say("nothing drawn: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  const syxfiles::TableView view = syxfiles::ViewTable(messages);
  SayNotes(view);
  if (view.waves.empty()) {
    Say("nothing to draw: the input holds no intact wave dump");
    return kExitBadFile;
  }
  // Text needs the font system, which needs an application; the offscreen
  // platform needs no display.
  // Qt's notes about the session (no runtime folder and the like) are not
  // the user's business here; errors of the picture itself are ours.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static char arg0[] = "mwsyx", arg1[] = "-platform", arg2[] = "offscreen";
  static char* qt_argv[] = {arg0, arg1, arg2, nullptr};
  int qt_argc = 3;
  QGuiApplication app(qt_argc, qt_argv);
  base::Result<std::vector<std::uint8_t>> picture = EncodeTablePicture(a.out, view.waves);
  if (!picture) {
    Say(picture.error().text);
    return kExitBadFile;
  }
  if (base::Result<> written = WriteOutput(a.out, *picture); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  return kExitOk;
}

}  // namespace

Command AddPlotCommand(CLI::App& app) {
  auto a = std::make_shared<PlotArguments>();
  CLI::App* cli = app.add_subcommand(
      "plot",
      "Draws every wave as the 128-sample cycle the instrument plays (the 64 stored\n"
      "samples, then the same backwards and negated), in wavetable order, each\n"
      "labelled with its number, into one PNG picture. Needs no display. A damaged\n"
      "input is refused and nothing is written.");
  AddFileArguments(cli, *a);
  AddOutput(cli, a->out, "The picture (.png)");
  return {cli, [a] { return Plot(*a); }};
}

}  // namespace mwsyx
