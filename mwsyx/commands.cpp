#include "commands.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/replaced_file.h"
#include "core/port_choice.h"
#include "core/renumber.h"
#include "core/report.h"
#include "core/wavetable_wav.h"
#include "midiout/create_output.h"
#include "plot/table_picture.h"
#include "render_command.h"
#include "syxfiles/syx_input.h"
#include "syxfiles/table_view.h"

namespace mwsyx {
namespace {

constexpr const char* kName = "mwsyx";
constexpr int kMaxPauseMs = 10000;

int Info(const std::vector<std::string>& paths) {
  const syxfiles::Input input = syxfiles::ReadInput(paths);
  for (const base::Error& e : input.unreadable) Say(e.text);
  for (const auto& file : input.files) {
    std::printf("%s\n%s\n", file->file.name.c_str(), MessageHeading().c_str());
    for (const mw::ReadMessage& m : file->read.messages)
      std::printf("%s\n", MessageLine(m).c_str());
    std::printf("%s\n", SummaryLine(*file).c_str());
    std::fflush(stdout);
    for (const std::string& line : file->Problems()) Say(line);
  }
  return input.ok() ? kExitOk : kExitBadFile;
}

int Check(const std::vector<std::string>& paths) {
  const syxfiles::Input input = syxfiles::ReadInput(paths);
  ReportProblems(input);
  for (const auto& file : input.files) {
    if (!file->ok()) Say(SummaryLine(*file));
  }
  return input.ok() ? kExitOk : kExitBadFile;
}

void SayNotes(const syxfiles::TableView& view) {
  for (const std::string& note : view.notes) Say("note: " + note);
}

int Plot(const std::vector<std::string>& paths, const std::string& out) {
  const syxfiles::Input input = syxfiles::ReadInput(paths);
  const bool ok = ReportProblems(input);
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
  if (base::Result<> saved = SaveTablePicture(out, view.waves); !saved) {
    Say(saved.error().text);
    return kExitBadFile;
  }
  return ok ? kExitOk : kExitBadFile;
}

int Convert(const std::vector<std::string>& paths, const Renumbering& r, const std::string& out) {
  if (base::Result<> checked = CheckRenumbering(r); !checked) {
    Say(checked.error().text);
    return kExitUsage;
  }
  const syxfiles::Input input = syxfiles::ReadInput(paths);
  if (!ReportProblems(input)) {
    Say("nothing converted: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  base::Result<std::vector<std::uint8_t>> bytes = Renumber(messages, r);
  if (!bytes) {
    Say(bytes.error().text);
    return kExitBadFile;
  }
  if (base::Result<> written = base::ReplaceFile(out, *bytes); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  return kExitOk;
}

int Export(const std::vector<std::string>& paths, std::size_t frame, const std::string& out) {
  const syxfiles::Input input = syxfiles::ReadInput(paths);
  if (!ReportProblems(input)) {
    Say("nothing exported: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  const syxfiles::TableView view = syxfiles::ViewTable(messages);
  SayNotes(view);
  if (view.waves.empty()) {
    Say("nothing to export: the input holds no wave dump");
    return kExitBadFile;
  }
  if (!view.has_table) {
    Say("note: no wavetable control dump: the waves take positions 0 onward in file order");
  }
  base::Result<std::vector<std::uint8_t>> wav = WavetableWav(syxfiles::PositionCycles(view), frame);
  if (!wav) {
    Say(wav.error().text);
    return kExitBadFile;
  }
  if (base::Result<> written = base::ReplaceFile(out, *wav); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  return kExitOk;
}

std::vector<std::string> PortNames(midiout::Output& output) {
  std::vector<std::string> names;
  const int count = output.PortCount();
  for (int i = 0; i < count; ++i) names.push_back(output.PortName(i));
  return names;
}

int Ports() {
  const std::unique_ptr<midiout::Output> output = midiout::CreateOutput(kName);
  const std::vector<std::string> names = PortNames(*output);
  for (std::size_t i = 0; i < names.size(); ++i) std::printf("%zu\t%s\n", i, names[i].c_str());
  std::printf("-1\t%s (its own port, for a patchbay to connect)\n",
              output->PortName(kOwnPort).c_str());
  return kExitOk;
}

int Send(const std::vector<std::string>& paths, const std::string& port, int pause_ms) {
  const syxfiles::Input input = syxfiles::ReadInput(paths);
  if (!ReportProblems(input)) {
    Say("nothing sent: the input has damaged messages");
    return kExitBadFile;
  }
  std::vector<std::vector<std::uint8_t>> messages;
  std::size_t bytes = 0;
  for (const syxfiles::Located& at : input.Messages()) {
    messages.emplace_back(at.message->bytes.begin(), at.message->bytes.end());
    bytes += at.message->bytes.size();
  }

  const std::unique_ptr<midiout::Output> output = midiout::CreateOutput(kName);
  std::string failure;
  output->SetErrorHandler([&](const midiout::OutputError& e) {
    if (e.code != midiout::kInformation) failure = e.text;
  });
  base::Result<int> chosen = ChoosePort(port, PortNames(*output));
  if (!chosen) {
    Say(chosen.error().text);
    return kExitBadFile;
  }
  const std::string name = output->PortName(*chosen);
  if (!output->Open(*chosen)) {
    Say(failure.empty() ? "cannot open '" + name + "'" : failure);
    return kExitBadFile;
  }
  output->SetSysexPause(std::chrono::milliseconds(pause_ms));
  Say("sending " + std::to_string(messages.size()) + " messages (" + std::to_string(bytes) +
      " bytes) to '" + name + "'");
  const bool live = ::isatty(STDERR_FILENO) != 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (!output->SendSysexAll(std::span(&messages[i], 1))) {
      if (live) std::fputc('\n', stderr);
      Say("message " + std::to_string(i + 1) + " of " + std::to_string(messages.size()) +
          " not sent: " + failure);
      output->Close();
      return kExitBadFile;
    }
    if (live) {
      std::fprintf(stderr, "\r%s: sent %zu of %zu", kName, i + 1, messages.size());
    } else {
      std::fprintf(stderr, "%s: sent %zu of %zu\n", kName, i + 1, messages.size());
    }
  }
  if (live) std::fputc('\n', stderr);
  output->Close();
  if (!failure.empty()) {
    Say(failure);
    return kExitBadFile;
  }
  return kExitOk;
}

}  // namespace

void Say(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kName, line.c_str());
}

bool ReportProblems(const syxfiles::Input& input) {
  for (const base::Error& e : input.unreadable) Say(e.text);
  for (const auto& file : input.files) {
    for (const std::string& line : file->Problems()) Say(line);
  }
  return input.ok();
}

int Main(int argc, char** argv) {
  CLI::App app{
      "Looks into, checks, draws, renumbers, exports and sends the SysEx files of the Waldorf\n"
      "Microwave and Microwave II/XT: wave dumps, wavetable control dumps and table selects,\n"
      "one message to a file or many back to back (such as tavrine's waves.syx). Where a FILE\n"
      "is asked for, a folder stands for the .syx files in it, in natural order (wavd2 before\n"
      "wavd10), so the dumps Velmora and Ostrane write can be read as one table.",
      kName};
  app.set_version_flag("--version", std::string(kName) + " " + MWSYX_VERSION,
                       "Print the version and exit");
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 when all is well, 1 when a file is bad or the job could not be done\n"
      "(the reason goes to standard error, naming the file and the byte offset), 2 for a\n"
      "mistake on the command line.\n\n"
      "Run 'mwsyx COMMAND --help' for the options of one command. Examples:\n"
      "  mwsyx info waves.syx\n"
      "  mwsyx check ~/syx/*.syx && echo all good\n"
      "  mwsyx plot waves.syx -o table.png\n"
      "  mwsyx convert waves.syx --to mw2 --first-wave 101 --table 5 -o waves-mw2.syx\n"
      "  mwsyx export waves.syx -o table.wav --frame 2048\n"
      "  mwsyx send waves.syx --port 'USB MIDI' --pause 50\n"
      "  mwsyx render waves.syx --note 48 --seconds 4 --sweep -o sweep.wav");

  std::vector<std::string> files;
  std::string out, to_model, port;
  std::optional<int> device, first_wave, table;
  std::size_t frame = kDefaultFrame;
  int pause_ms = 0;

  auto add_files = [&](CLI::App* command) {
    command->add_option("FILE", files, "A .syx file, or a folder of them")
        ->required()
        ->check(CLI::ExistingPath);
  };

  CLI::App* info = app.add_subcommand(
      "info",
      "One line per message: offset, model, kind, device, number with its user label,\n"
      "length, and the checksum (OK, or what was expected and what was found); then a\n"
      "summary per file. Problems go to standard error.");
  add_files(info);
  CLI::App* check = app.add_subcommand(
      "check",
      "As info, but silent when every file is good: for scripts. Problems go to\n"
      "standard error and the exit status is 1.");
  add_files(check);

  CLI::App* plot = app.add_subcommand(
      "plot",
      "Draws every wave as the 128-sample cycle the instrument plays (the 64 stored\n"
      "samples, then the same backwards and negated), in wavetable order, each\n"
      "labelled with its number, into one PNG picture. Needs no display.");
  add_files(plot);
  plot->add_option("-o,--output", out, "The picture to write (.png)")->required();

  CLI::App* convert = app.add_subcommand(
      "convert",
      "Rebuilds the same waves, wavetables and table selects for the other model or\n"
      "for other slots. Numbers move by their user numbers: User Wave 5 stays User\n"
      "Wave 5 unless --first-wave moves the lowest one. Control-table entries follow\n"
      "their waves; the instrument's own waves and empty positions stay as they are.\n"
      "Numbers outside the user waves and wavetables are refused.");
  add_files(convert);
  convert->add_option("--to", to_model, "Target model: mw (Microwave) or mw2 (Microwave II/XT)")
      ->required()
      ->check(CLI::IsMember({"mw", "mw2"}));
  convert->add_option("--device", device, "SysEx device ID 0..127 (default: each message's own)")
      ->check(CLI::Range(0, 127));
  convert->add_option("--first-wave", first_wave,
                      "User wave number that the lowest wave moves to (1..61 on the Microwave,\n"
                      "1..250 on the Microwave II); the others keep their distance to it");
  convert->add_option("--table", table,
                      "User wavetable number that the wavetable moves to (1..12 on the\n"
                      "Microwave, 1..32 on the Microwave II)");
  convert->add_option("-o,--output", out, "The .syx file to write")->required();

  CLI::App* export_command = app.add_subcommand(
      "export",
      "Writes the wavetable as a WAV wavetable for software synthesizers: 64 frames,\n"
      "one per control-table position, each the full played cycle resampled\n"
      "band-limited to the frame size (32-bit float, marked with a 'clm ' chunk such\n"
      "as '<!>2048'). Positions without a wave of their own blend their neighbours\n"
      "as the instrument sweeps between them.");
  add_files(export_command);
  export_command->add_option("-o,--output", out, "The .wav file to write")->required();
  export_command
      ->add_option("--frame", frame,
                   "Samples per frame, " + std::to_string(kMinFrame) + ".." +
                       std::to_string(kMaxFrame) + " (default 2048)")
      ->check(CLI::Range(kMinFrame, kMaxFrame));

  CLI::App* ports = app.add_subcommand(
      "ports",
      "Lists the MIDI output ports (ALSA sequencer, or JACK with MIDIOUT_API=jack):\n"
      "number and name, one a line.");
  CLI::App* send = app.add_subcommand(
      "send",
      "Sends the messages of the files through a MIDI output, in order, with the\n"
      "progress on standard error. Every message is checked first: if one is bad,\n"
      "nothing is sent.");
  add_files(send);
  send->add_option("--port", port,
                   "Output port: its full name as 'mwsyx ports' lists it, a part of the name\n"
                   "that only one port has, or -1 for mwsyx's own port")
      ->required();
  send->add_option("--pause", pause_ms,
                   "Milliseconds between messages, for instruments that drop dumps sent back to\n"
                   "back (default 0)")
      ->check(CLI::Range(0, kMaxPauseMs));

  RenderCommand render_command;
  CLI::App* render = AddRenderCommand(app, render_command);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitOk : kExitUsage;
  }

  if (info->parsed()) return Info(files);
  if (check->parsed()) return Check(files);
  if (plot->parsed()) return Plot(files, out);
  if (convert->parsed()) {
    const Renumbering r{to_model == "mw2" ? mw::Model::MicrowaveII : mw::Model::Microwave, device,
                        first_wave, table};
    return Convert(files, r, out);
  }
  if (export_command->parsed()) return Export(files, frame, out);
  if (ports->parsed()) return Ports();
  if (send->parsed()) return Send(files, port, pause_ms);
  if (render->parsed()) return RunRender(render_command);
  return kExitUsage;
}

}  // namespace mwsyx
