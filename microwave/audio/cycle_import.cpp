/*
 * Decodes a sound file to mono floats, resamples the whole of it as a single period and passes the
 * result to the wave quantiser. PlayedLengthCycle changes the length alone, ReadCycle puts opening
 * and decoding before it, and ImportCycle adds the quantising; a failure at one step ends the
 * chain and is handed up. RawReadingHint stands apart and opens the file just to look at its
 * format.
 */
#include "cycle_import.h"

#include <sndfile.h>

#include <algorithm>

#include "cycle_resample.h"
#include "played_cycle.h"
#include "sound_file.h"

namespace audio {

base::Result<std::array<float, kPlayedSamples>> PlayedLengthCycle(std::span<const float> cycle) {
  base::Result<std::vector<float>> resampled = ResampleCycle(cycle, kPlayedSamples);
  if (!resampled) return std::move(resampled).error();
  // A successful ResampleCycle returns exactly the size asked for, so the copy below fills the
  // array without running past it.
  std::array<float, kPlayedSamples> played{};
  std::copy(resampled->begin(), resampled->end(), played.begin());
  return played;
}

base::Result<std::array<float, kPlayedSamples>> ReadCycle(const std::string& path) {
  base::Result<SoundFile> sound = SoundFile::Open(path);
  if (!sound) return std::move(sound).error();
  base::Result<std::vector<float>> mono = sound->ReadAllMono();
  if (!mono) return std::move(mono).error();
  // ResampleCycle would refuse an empty cycle too, but it knows no path to put in the message.
  if (mono->empty()) {
    return base::Error{base::Code::kBadInput,
                       "'" + path + "': holds no samples to make a cycle of"};
  }
  base::Result<std::array<float, kPlayedSamples>> cycle = PlayedLengthCycle(*mono);
  if (!cycle) return cycle.error().Within("'" + path + "'");
  return cycle;
}

base::Result<mw::Wave> ImportCycle(const std::string& path) {
  base::Result<std::array<float, kPlayedSamples>> cycle = ReadCycle(path);
  if (!cycle) return std::move(cycle).error();
  return StoredWaveOf(*cycle);
}

std::optional<std::string> RawReadingHint(const std::string& path) {
  base::Result<SoundFile> sound = SoundFile::Open(path);
  if (!sound || !sound->is_wav()) return std::nullopt;
  if (sound->channels() == 1 && sound->is_unsigned_8_bit()) return std::nullopt;
  return "This WAV holds " + sound->format_subtype() +
         (sound->channels() == 1 ? " mono"
                                 : ", " + std::to_string(sound->channels()) + " channels") +
         ", read here as raw bytes; use Import Wave... to take it as a cycle.";
}

}  // namespace audio
