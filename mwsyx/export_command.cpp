// `mwsyx export`: the wavetable as a WAV wavetable for software synthesizers.
#include <memory>

#include "command_parts.h"
#include "commands.h"
#include "core/wavetable_wav.h"

namespace mwsyx {
namespace {

struct ExportArguments : FileArguments {
  std::string out;
  std::size_t frame = kDefaultFrame;
  bool normalize = false;
};

// Each check returns before WriteOutput, so a refused input leaves a file already at the output
// path as it was.
int Export(const ExportArguments& a) {
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  const bool ok = ReportProblems(input, problems);
  problems.SayUnlisted();
  if (!ok) {
    Say("nothing exported: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  const syxfiles::TableView view = syxfiles::ViewTable(messages);
  SayNotes(view);
  // Reached only when no message is damaged: the files can be sound and still hold nothing but
  // other kinds of dump.
  if (view.waves.empty()) {
    Say("nothing to export: the input holds no wave dump");
    return kExitBadFile;
  }
  if (!view.has_table) {
    Say("note: no wavetable control dump: the waves take positions 0 onward in file order");
  }
  base::Result<std::vector<std::uint8_t>> wav =
      WavetableWav(syxfiles::PositionCycles(view), a.frame,
                   a.normalize ? Normalize::TablePeak : Normalize::None);
  // A cycle that cannot be resampled stops the export here, with nothing written yet.
  if (!wav) {
    Say(wav.error().text);
    return kExitBadFile;
  }
  if (base::Result<> written = WriteOutput(a.out, *wav); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  return kExitOk;
}

}  // namespace

Command AddExportCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and fills them while parsing, after this function has
  // returned. The copy of the pointer in the returned lambda keeps them alive until the command
  // runs.
  auto a = std::make_shared<ExportArguments>();
  CLI::App* cli = app.add_subcommand(
      "export",
      "Writes the wavetable as a WAV wavetable for software synthesizers: 64 frames,\n"
      "one per control-table position, each the full played cycle resampled\n"
      "band-limited to the frame size (32-bit float, marked with a 'clm ' chunk such\n"
      "as '<!>2048'). Positions without a wave of their own blend their neighbours\n"
      "as the instrument sweeps between them. The same input always gives the same\n"
      "bytes.");
  AddFileArguments(cli, *a);
  AddOutput(cli, a->out, "The .wav file");
  // Without the option a->frame keeps its initial kDefaultFrame. The 2048 in the help is plain
  // text and has to be changed along with that constant.
  cli->add_option("--frame", a->frame,
                  "Samples per frame, " + std::to_string(kMinFrame) + ".." +
                      std::to_string(kMaxFrame) + " (default 2048)")
      ->check(WholeNumber(kMinFrame, kMaxFrame));
  // One factor keeps the frames' levels in proportion: with a peak of 1.26, a sample of 0.63
  // becomes 0.5 in whichever frame it stands.
  cli->add_flag("--normalize", a->normalize,
                "Scale the whole table by one factor so that its highest peak is 1.0 (a\n"
                "band-limited cycle can peak above the stored range: a ramp reaches 1.26)");
  return {cli, [a] { return Export(*a); }};
}

}  // namespace mwsyx
