// `mwsyx import`: a WAV wavetable of a software synthesizer as a table for
// the instrument.
#include <memory>
#include <optional>

#include "audio/cycle_import.h"
#include "audio/sound_file.h"
#include "command_parts.h"
#include "commands.h"
#include "core/table_build.h"
#include "core/wavetable_wav.h"
#include "table_output.h"

namespace mwsyx {
namespace {

// Enough for 1024 frames of the largest frame size; more is no wavetable.
constexpr std::uint64_t kMaxSamples = std::uint64_t{1024} * kMaxFrame;
// The frames a table may hold one to one: one per position.
constexpr std::size_t kOneToOneFrames = mw::kTableEntries;

struct ImportArguments : TableOptions {
  std::string input;
  std::optional<std::size_t> frame;
};

// The frame size a `clm ` chunk names ("<!>2048 ..."), if it names one.
std::optional<std::size_t> ClmFrame(const std::string& text) {
  if (text.rfind("<!>", 0) != 0) return std::nullopt;
  std::size_t value = 0, digits = 0;
  for (std::size_t i = 3; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9; ++i) {
    value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    ++digits;
  }
  if (digits == 0 || value < kMinFrame || value > kMaxFrame) return std::nullopt;
  return value;
}

std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\0') break;
    shown += (c >= ' ' && c <= '~') ? c : '?';
  }
  return shown;
}

int Import(const ImportArguments& a) {
  base::Result<TableTarget> target = TargetOf(a);
  if (!target) {
    Say(target.error().text);
    return kExitUsage;
  }
  const std::string named = "'" + a.input + "'";
  base::Result<audio::SoundFile> sound = audio::SoundFile::Open(a.input);
  if (!sound) {
    Say(sound.error().text);
    return kExitBadFile;
  }
  std::optional<std::size_t> from_chunk;
  if (const std::optional<std::string> clm = sound->ChunkData("clm ", 64)) {
    from_chunk = ClmFrame(*clm);
    if (!from_chunk) {
      Say("note: " + named + ": its clm chunk ('" + Printable(*clm) +
          "') names no frame size; taking " + std::to_string(a.frame.value_or(kDefaultFrame)));
    }
  }
  if (a.frame && from_chunk && *from_chunk != *a.frame) {
    Say("note: " + named + ": its clm chunk says " + std::to_string(*from_chunk) +
        " samples per frame; taking " + std::to_string(*a.frame) + " as --frame says");
  }
  const std::size_t frame = a.frame ? *a.frame : from_chunk.value_or(kDefaultFrame);
  const std::uint64_t samples = sound->frames();
  if (samples == 0) {
    Say(named + ": holds no samples");
    return kExitBadFile;
  }
  if (samples > kMaxSamples) {
    Say(named + ": " + std::to_string(samples) +
        " samples is more than a wavetable holds (at most " + std::to_string(kMaxSamples) + ")");
    return kExitBadFile;
  }
  if (samples % frame != 0) {
    Say(named + ": its " + std::to_string(samples) + " samples are not a whole number of " +
        std::to_string(frame) + "-sample frames; give the frame size with --frame");
    return kExitBadFile;
  }
  base::Result<std::vector<float>> mono = sound->ReadAllMono();
  if (!mono) {
    Say(mono.error().text);
    return kExitBadFile;
  }
  if (mono->size() != samples) {
    Say(named + ": " + std::to_string(mono->size()) + " of its " + std::to_string(samples) +
        " samples could be read");
    return kExitBadFile;
  }
  const std::size_t frames = static_cast<std::size_t>(samples / frame);
  std::vector<std::size_t> chosen;
  if (frames <= kMaxTableWaves) {
    chosen = EvenlySpread(frames, frames - 1);
  } else if (frames <= kOneToOneFrames) {
    // One frame per position, as export writes them; the last positions
    // are the instrument's own.
    chosen = EvenlySpread(kMaxTableWaves, kMaxTableWaves - 1);
    Say("note: " + named + ": frames " + std::to_string(kMaxTableWaves) + " to " +
        std::to_string(frames - 1) + " stand at positions the instrument fixes and are left out");
  } else {
    chosen = EvenlySpread(kMaxTableWaves, frames - 1);
    Say("note: " + named + ": " + std::to_string(kMaxTableWaves) + " of its " +
        std::to_string(frames) + " frames are taken, evenly spread");
  }

  std::vector<NamedCycle> cycles;
  for (std::size_t index : chosen) {
    const std::span<const float> one(mono->data() + index * frame, frame);
    base::Result<std::array<float, audio::kPlayedSamples>> cycle = audio::PlayedLengthCycle(one);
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
  cli->add_option("FILE", a->input, "The WAV wavetable")->required()->check(CLI::ExistingFile);
  AddTableOptions(cli, *a);
  cli->add_option("--frame", a->frame,
                  "Samples per frame, " + std::to_string(kMinFrame) + ".." +
                      std::to_string(kMaxFrame) +
                      ", when the file has no clm chunk or says it wrongly (default 2048)")
      ->check(WholeNumber(kMinFrame, kMaxFrame));
  return {cli, [a] { return Import(*a); }};
}

}  // namespace mwsyx
