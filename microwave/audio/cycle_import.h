// A whole sound file taken as one cycle and brought to a wave the instrument
// can play: mixed to mono, resampled band-limited to the 128 samples the
// instrument plays, reduced to its odd part (the only part a stored wave can
// sound, since the second half is always the first backwards and negated),
// and its first 64 samples quantised to unsigned 8 bits around 128.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "played_cycle.h"
#include "sendwt/sysex.h"

namespace audio {

// One cycle of any length (at least one sample) resampled band-limited to
// the 128 samples the instrument plays.
base::Result<std::array<float, kPlayedSamples>> PlayedLengthCycle(std::span<const float> cycle);

// The whole of a sound file as one cycle of 128 samples, before the odd part
// is taken. Any file libsndfile reads; errors name the file.
base::Result<std::array<float, kPlayedSamples>> ReadCycle(const std::string& path);

// StoredWaveOf the ReadCycle of `path`.
base::Result<mw::Wave> ImportCycle(const std::string& path);

// For a file that is read raw (64 bytes from offset 45) rather than
// imported: when it is a WAV whose samples are not 8-bit unsigned mono, a
// one-line hint that says so and points to the import; otherwise nothing.
std::optional<std::string> RawReadingHint(const std::string& path);

}  // namespace audio
