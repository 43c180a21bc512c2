// From an opened sound to its wave spectra, printing what the analysis has
// always printed. A regular file is streamed: only the windows the waves use
// are read, a batch at a time; so is a pipe whose header gives the data size.
// A pipe of unknown length is read whole.
#pragma once

#include <optional>
#include <string>

#include "Corvex/fft.h"
#include "analysis/resynthesis.h"
#include "audio/sound_file.h"
#include "command_line.h"
#include "snd/snd_reader.h"

namespace tavrine {

// How a run ends before its stream is written.
struct Stop {
  int status;
  std::string message;  // for standard error, newline included
};

// Fills `spectra` for the settings of `o`, or says why the run stops.
std::optional<Stop> AnalyseSound(snd::Reader& reader, const Options& o, corvex::Corvex& fft,
                                 resynth::WaveSpectra& spectra);

// The same for a sound file of another format (WAV, AIFF, FLAC, ...),
// always streamed: libsndfile knows its length and seeks.
std::optional<Stop> AnalyseSound(audio::SoundFile& sound, const Options& o, corvex::Corvex& fft,
                                 resynth::WaveSpectra& spectra);

}  // namespace tavrine
