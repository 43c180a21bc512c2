// `mwsyx import`: a WAV wavetable of a software synthesizer as a table for
// the instrument.
#include <memory>
#include <optional>

#include "audio/cycle_import.h"
#include "audio/wavetable_frames.h"
#include "command_parts.h"
#include "commands.h"
#include "core/table_build.h"
#include "core/wavetable_wav.h"
#include "table_output.h"

namespace mwsyx {
namespace {

// An empty frame means that --frame was not given, which ReadWavetableFrames can tell apart from a
// size the user chose.
struct ImportArguments : TableOptions {
  std::string input;
  std::optional<std::size_t> frame;
};

// The target is settled before the file is opened, so wrong table options end with kExitUsage and
// trouble with the WAV file with kExitBadFile.
int Import(const ImportArguments& a) {
  base::Result<TableTarget> target = TargetOf(a);
  if (!target) {
    Say(target.error().text);
    return kExitUsage;
  }
  const std::string named = "'" + a.input + "'";
  base::Result<audio::WavetableFrames> frames =
      audio::ReadWavetableFrames(a.input, a.frame, "--frame");
  if (!frames) {
    Say(frames.error().text);
    return kExitBadFile;
  }
  for (const std::string& note : frames->notes) Say("note: " + note);
  // Only the number of frames is needed for the choice; the result lists indices into the file's
  // frames, in the order in which the cycles are built.
  const audio::TableFrames chosen = audio::ChooseTableFrames(frames->count(), a.input);
  if (chosen.note) Say("note: " + *chosen.note);

  std::vector<NamedCycle> cycles;
  // The index counts frames in the file, not entries of the choice, so names and errors still
  // point at the right frame when some were passed over.
  for (std::size_t index : chosen.frames) {
    const std::span<const float> one = frames->Frame(index);
    base::Result<std::array<float, audio::kPlayedSamples>> cycle = audio::PlayedLengthCycle(one);
    // One frame that cannot be converted ends the command before WriteTable, so no table with a
    // gap comes out.
    if (!cycle) {
      Say(cycle.error().Within(named + " frame " + std::to_string(index)).text);
      return kExitBadFile;
    }
    cycles.push_back({a.input + " frame " + std::to_string(index), *cycle});
  }
  return WriteTable(cycles, *target, a);
}

}  // namespace

Command AddImportCommand(CLI::App& app) {
  auto a = std::make_shared<ImportArguments>();
  CLI::App* cli = app.add_subcommand(
      "import",
      "Makes a table for the instrument from a WAV wavetable of a software\n"
      "synthesizer: frames one after the other, their size given by the file's\n"
      "'clm ' chunk ('<!>2048'), by --frame, or 2048. Each frame is taken as one\n"
      "cycle, as build takes a file. Up to 61 frames become consecutive user waves\n"
      "spread evenly over positions 0 to 60; of 62 to 64 frames (one per position,\n"
      "as export writes them) frames 0 to 60 stand at positions 0 to 60; of more,\n"
      "61 are taken evenly spread from the first to the last. Frames are counted\n"
      "from 0. The same report as build, one line per wave.");
  // The file's existence is checked during parsing, so a missing file is reported by CLI11 before
  // Import runs.
  cli->add_option("FILE", a->input, "The WAV wavetable")->required()->check(CLI::ExistingFile);
  AddTableOptions(cli, *a);
  // There is no initial value here, unlike in export: the 2048 of the help is not set by this
  // option.
  cli->add_option("--frame", a->frame,
                  "Samples per frame, " + std::to_string(kMinFrame) + ".." +
                      std::to_string(kMaxFrame) +
                      ", when the file has no clm chunk or says it wrongly (default 2048)")
      ->check(WholeNumber(kMinFrame, kMaxFrame));
  return {cli, [a] { return Import(*a); }};
}

}  // namespace mwsyx
