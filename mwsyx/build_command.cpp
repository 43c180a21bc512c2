// `mwsyx build`: a wavetable from single-cycle sound files.
#include <algorithm>
#include <memory>
#include <optional>

#include "audio/cycle_import.h"
#include "audio/sound_file.h"
#include "command_parts.h"
#include "commands.h"
#include "core/cycle_files.h"
#include "table_output.h"

namespace mwsyx {
namespace {

// Turns sound files and folders of them into one wavetable. Parsing fills a shared argument
// object, and the run step then passes a series of gates in order: the target, the list of files,
// a trial opening of each, the number of cycles, and the reading of those taken. A gate that fails
// says why on standard error and returns before WriteTable is reached. A mistake in the target
// counts as a usage error, while the later gates report bad files.
struct BuildArguments : TableOptions {
  std::vector<std::string> inputs;
  std::optional<std::size_t> pick;
};

int Build(const BuildArguments& a) {
  base::Result<TableTarget> target = TargetOf(a);
  if (!target) {
    Say(target.error().text);
    return kExitUsage;
  }
  base::Result<std::vector<std::string>> files = CycleFiles(a.inputs);
  if (!files) {
    Say(files.error().text);
    return kExitBadFile;
  }
  // Every file is looked at before any is taken, so that one bad file
  // among hundreds is found at once, and nothing is written.
  bool all_sound = true;
  for (const std::string& file : *files) {
    // The opened file is dropped at once, as only its opening matters here; ReadCycle reads the
    // samples later. The loop goes on after a failure so that one run names each bad file.
    if (base::Result<audio::SoundFile> sound = audio::SoundFile::Open(file); !sound) {
      Say(sound.error().text);
      all_sound = false;
    }
  }
  if (!all_sound) {
    Say("nothing written: every file given must be a sound file of one cycle");
    return kExitBadFile;
  }
  const std::size_t count = files->size();
  // The limit is tested only without --pick, because the validator of --pick already keeps that
  // number within 1 to kMaxTableWaves.
  if (count > kMaxTableWaves && !a.pick) {
    Say(std::to_string(count) + " cycles given, but a table holds " +
        std::to_string(kMaxTableWaves) + ": give at most " + std::to_string(kMaxTableWaves) +
        ", or --pick " + std::to_string(kMaxTableWaves) + " to take that many evenly spread");
    return kExitBadFile;
  }
  // --pick may ask for more than there is: with --pick 20 and 8 files, all 8 are taken.
  const std::size_t taken = a.pick ? std::min(*a.pick, count) : count;

  std::vector<NamedCycle> cycles;
  bool all_read = true;
  // The second argument is the last index, so count must not be zero, or count - 1 would wrap
  // around. FILE is required and CycleFiles refuses a folder without files, which keeps it at 1 or
  // more.
  for (std::size_t index : EvenlySpread(taken, count - 1)) {
    const std::string& file = (*files)[index];
    base::Result<std::array<float, audio::kPlayedSamples>> cycle = audio::ReadCycle(file);
    if (!cycle) {
      Say(cycle.error().text);
      all_read = false;
      continue;
    }
    cycles.push_back({file, *cycle});
  }
  if (!all_read) {
    Say("nothing written: a cycle could not be read");
    return kExitBadFile;
  }
  return WriteTable(cycles, *target, a);
}

}  // namespace

Command AddBuildCommand(CLI::App& app) {
  // The options are bound to the fields of this object by reference, and parsing happens after
  // this function has returned. The run function holds a copy of the pointer, which keeps the
  // object alive until then.
  auto a = std::make_shared<BuildArguments>();
  CLI::App* cli = app.add_subcommand(
      "build",
      "Builds a wavetable from single cycles: each FILE is one cycle (WAV, AIFF, FLAC,\n"
      "... any length, mixed to mono), and a folder stands for its files in natural\n"
      "order. Each cycle is resampled band-limited to the 128 samples the instrument\n"
      "plays and reduced to its odd part, the only part a stored wave can sound (the\n"
      "instrument plays the 64 stored samples, then the same backwards and negated).\n"
      "Up to 61 cycles become consecutive user waves; the table spreads them evenly\n"
      "over positions 0 to 60 and leaves the positions between empty, so that the\n"
      "instrument blends across them; positions 61 to 63 stay empty, as the\n"
      "instrument fixes them. One line per wave says its file, number and position,\n"
      "and how much of the cycle's energy is in the even part that is dropped.\n"
      "Nothing is written when a file is not a sound or holds no samples.");
  cli->add_option("FILE", a->inputs, "A sound file of one cycle, or a folder of them")
      ->required()
      ->check(CLI::ExistingPath);
  AddTableOptions(cli, *a);
  cli->add_option("--pick", a->pick,
                  "Take this many of the cycles, evenly spread from the first to the last\n"
                  "(1 to " +
                      std::to_string(kMaxTableWaves) + "); without it more than " +
                      std::to_string(kMaxTableWaves) + " cycles are refused")
      ->check(WholeNumber(1, static_cast<long long>(kMaxTableWaves)));
  return {cli, [a] { return Build(*a); }};
}

}  // namespace mwsyx
