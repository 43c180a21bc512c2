/*
 * Turns a WAV wavetable into frames of equal length, a single frame into an instrument wave, and a
 * frame count into the frames and positions a table takes. The frame size is settled first, from
 * the caller's value, then the clm chunk, then the default, because the whole-frame check and the
 * frame count depend on it. A doubtful clm chunk only adds a note; samples that do not divide into
 * whole frames end in an error.
 */
#include "wavetable_frames.h"

#include "cycle_import.h"
#include "sound_file.h"

namespace audio {
namespace {

// The text comes from the file, so it is cut at the first NUL and bytes outside printable ASCII
// become '?', which keeps the note on one readable line.
std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\0') break;
    shown += (c >= ' ' && c <= '~') ? c : '?';
  }
  return shown;
}

base::Error Refused(const std::string& text) {
  return base::Error{base::Code::kBadInput, text};
}

}  // namespace

std::optional<std::size_t> ClmFrame(const std::string& text) {
  if (text.rfind("<!>", 0) != 0) return std::nullopt;
  std::size_t value = 0, digits = 0;
  // At most nine digits are read, which keeps the value far from overflow. Reading stops at the
  // first other character, so "<!>2048 x" gives 2048.
  for (std::size_t i = 3; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9; ++i) {
    value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    ++digits;
  }
  if (digits == 0 || value < kMinFrame || value > kMaxFrame) return std::nullopt;
  return value;
}

std::optional<std::size_t> NamedFrameSize(const std::string& path) {
  base::Result<SoundFile> sound = SoundFile::Open(path);
  if (!sound) return std::nullopt;
  const std::optional<std::string> clm = sound->ChunkData("clm ", 64);
  if (!clm) return std::nullopt;
  return ClmFrame(*clm);
}

base::Result<WavetableFrames> ReadWavetableFrames(const std::string& path,
                                                  std::optional<std::size_t> frame,
                                                  const std::string& frame_option) {
  const std::string named = "'" + path + "'";
  base::Result<SoundFile> sound = SoundFile::Open(path);
  if (!sound) return std::move(sound).error();
  WavetableFrames frames;
  std::optional<std::size_t> from_chunk;
  if (const std::optional<std::string> clm = sound->ChunkData("clm ", 64)) {
    from_chunk = ClmFrame(*clm);
    if (!from_chunk) {
      frames.notes.push_back(named + ": its clm chunk ('" + Printable(*clm) +
                             "') names no frame size; taking " +
                             std::to_string(frame.value_or(kDefaultFrame)));
    }
  }
  if (frame && from_chunk && *from_chunk != *frame) {
    frames.notes.push_back(named + ": its clm chunk says " + std::to_string(*from_chunk) +
                           " samples per frame; taking " + std::to_string(*frame) + " as " +
                           frame_option + " says");
  }
  frames.frame = frame ? *frame : from_chunk.value_or(kDefaultFrame);
  frames.named_by_chunk = !frame && from_chunk;
  const std::uint64_t samples = sound->frames();
  if (samples == 0) return Refused(named + ": holds no samples");
  // Tested on the count the file reports, before ReadAllMono, so an oversized file is refused
  // without loading its samples.
  if (samples > kMaxWavetableSamples) {
    return Refused(named + ": " + std::to_string(samples) +
                   " samples is more than a wavetable holds (at most " +
                   std::to_string(kMaxWavetableSamples) + ")");
  }
  // For example, 5000 samples at 2048 per frame leave 904 over, and count() would silently drop
  // them.
  if (samples % frames.frame != 0) {
    std::string text = named + ": its " + std::to_string(samples) +
                       " samples are not a whole number of " + std::to_string(frames.frame) +
                       "-sample frames";
    if (!frame_option.empty()) text += "; give the frame size with " + frame_option;
    return Refused(text);
  }
  base::Result<std::vector<float>> mono = sound->ReadAllMono();
  if (!mono) return std::move(mono).error();
  // The whole-frame check used the reported count; a short read would make it meaningless, so it
  // is refused too.
  if (mono->size() != samples) {
    return Refused(named + ": " + std::to_string(mono->size()) + " of its " +
                   std::to_string(samples) + " samples could be read");
  }
  frames.samples = std::move(*mono);
  return frames;
}

// The index is not checked here: Frame only does pointer arithmetic, so the caller must keep it
// below count(), as ImportFrame does.
base::Result<mw::Wave> FrameWave(const WavetableFrames& frames, std::size_t index) {
  base::Result<std::array<float, kPlayedSamples>> cycle = PlayedLengthCycle(frames.Frame(index));
  if (!cycle) return std::move(cycle).error();
  return StoredWaveOf(*cycle);
}

base::Result<mw::Wave> ImportFrame(const std::string& path, std::size_t index) {
  base::Result<WavetableFrames> frames = ReadWavetableFrames(path, std::nullopt);
  if (!frames) return std::move(frames).error();
  if (index >= frames->count()) {
    return Refused("'" + path + "': has " + std::to_string(frames->count()) +
                   " frames, so no frame " + std::to_string(index));
  }
  return FrameWave(*frames, index);
}

std::vector<std::size_t> EvenlySpread(std::size_t count, std::size_t last) {
  std::vector<std::size_t> spread;
  // Zero must leave before count - 1 wraps, and one before den becomes a zero divisor.
  if (count == 0) return spread;
  if (count == 1) return {0};
  const std::size_t den = count - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t num = i * last;
    std::size_t q = num / den;
    const std::size_t twice_rest = 2 * (num % den);
    // Rounds in integers by comparing twice the remainder with den. For count 5 and last 10, den
    // is 4: i = 1 gives 10/4, a tie at even 2, which stays; i = 3 gives 30/4, a tie at odd 7,
    // which becomes 8. The result is 0, 2, 5, 8, 10.
    if (twice_rest > den || (twice_rest == den && q % 2 == 1)) ++q;
    spread.push_back(q);
  }
  return spread;
}

TableFrames ChooseTableFrames(std::size_t count, const std::string& file) {
  const std::string named = "'" + file + "'";
  constexpr std::size_t kWaves = mw::kNamedPositions;
  TableFrames chosen;
  if (count <= kWaves) {
    // Takes every frame; three frames end up at positions 0, 30 and 60. With a count of 0 the
    // wrapped count - 1 is never used, since EvenlySpread returns empty first.
    chosen.frames = EvenlySpread(count, count - 1);
  } else if (count <= mw::kTableEntries) {
    // One frame per position, as an export writes them; the last positions
    // are the instrument's own.
    chosen.frames = EvenlySpread(kWaves, kWaves - 1);
    chosen.note = named + ": frames " + std::to_string(kWaves) + " to " +
                  std::to_string(count - 1) +
                  " stand at positions the instrument fixes and are left out";
  } else {
    // With 256 frames this picks 0, 4, 8 and so on up to 255.
    chosen.frames = EvenlySpread(kWaves, count - 1);
    chosen.note = named + ": " + std::to_string(kWaves) + " of its " + std::to_string(count) +
                  " frames are taken, evenly spread";
  }
  chosen.positions = EvenlySpread(chosen.frames.size(), mw::kLastNamedPosition);
  return chosen;
}

}  // namespace audio
