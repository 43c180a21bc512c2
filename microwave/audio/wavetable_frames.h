// A WAV wavetable of a software synthesizer: frames of one cycle each, one
// after the other, their size named by a `clm ` chunk ("<!>2048 ...").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "instrument/catalogue.h"
#include "sendwt/sysex.h"

namespace audio {

inline constexpr std::size_t kDefaultFrame = 2048;
inline constexpr std::size_t kMinFrame = 16;
inline constexpr std::size_t kMaxFrame = 65536;
// Enough for 1024 frames of the largest frame size; more is no wavetable.
inline constexpr std::uint64_t kMaxWavetableSamples = std::uint64_t{1024} * kMaxFrame;

// The frame size a `clm ` chunk's text names ("<!>2048 ..."), if it names
// one within kMinFrame..kMaxFrame.
std::optional<std::size_t> ClmFrame(const std::string& text);

struct WavetableFrames {
  std::size_t frame = kDefaultFrame;  // samples per frame
  std::vector<float> samples;         // mono, full scale 1.0, frame after frame
  bool named_by_chunk = false;        // the frame size came from the clm chunk
  std::vector<std::string> notes;     // what the user should know

  std::size_t count() const { return samples.size() / frame; }
  std::span<const float> Frame(std::size_t index) const {
    return {samples.data() + index * frame, frame};
  }
};

// The frame size the clm chunk of the sound file at `path` names; nullopt
// for a file without one, or one libsndfile does not read.
std::optional<std::size_t> NamedFrameSize(const std::string& path);

// The frames of the file at `path`. `frame` is the size the user gave, or
// nullopt to take the clm chunk's, else kDefaultFrame. `frame_option` names
// how the user gives a size (e.g. "--frame"), suggested when the samples are
// not whole frames; empty where there is no such way. Errors name the file.
base::Result<WavetableFrames> ReadWavetableFrames(const std::string& path,
                                                  std::optional<std::size_t> frame,
                                                  const std::string& frame_option = {});

// Frame `index` (from 0) taken as one cycle and mapped as ImportCycle maps
// a whole file.
base::Result<mw::Wave> FrameWave(const WavetableFrames& frames, std::size_t index);

// ReadWavetableFrames of `path` with the size its clm chunk names (or
// 2048), then FrameWave of frame `index`; refuses a frame past the last.
base::Result<mw::Wave> ImportFrame(const std::string& path, std::size_t index);

// `count` values from 0 to `last`, evenly spread, first and last included,
// rounded to nearest (halves to even); {0} for one. Distinct when
// count <= last + 1.
std::vector<std::size_t> EvenlySpread(std::size_t count, std::size_t last);

// The frames a table takes and the positions they stand at. Up to 61
// frames all, evenly spread over positions 0..60; of 62 to 64 (one per
// position) the first 61 at positions 0..60; of more, 61 evenly spread.
struct TableFrames {
  std::vector<std::size_t> frames;
  std::vector<std::size_t> positions;
  std::optional<std::string> note;  // which frames were left out, when some were
};
TableFrames ChooseTableFrames(std::size_t count, const std::string& file);

}  // namespace audio
