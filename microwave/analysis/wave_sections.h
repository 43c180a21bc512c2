// The wave spectra from only the windows the waves use: without averaging
// that is the first window of each section, with it the windows of every
// section. The windows are read one batch at a time, in increasing order, so
// memory stays that of one batch whatever the length of the sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "Corvex/fft.h"
#include "base/result.h"
#include "resynthesis.h"

namespace resynth {

// Fills `out` with `count` windows from window `first` on (count * 1024
// samples, zeros past the end of the sound).
using WindowReader =
    std::function<base::Result<>(std::size_t first, std::size_t count, std::int16_t* out)>;

// The windows the analysis walks through for a sound of `samples` samples:
// as long as windows * 1024 < samples, at least one.
std::size_t WindowCount(std::size_t samples);

// The progress lines of ComputeWindowSpectra for the whole sound at once.
void PrintProgress(std::FILE* log, std::size_t windows, std::size_t samples);

// The same rows as ComputeWindowSpectra followed by BuildWaveSpectra, the
// additions made in the same order, but every window the waves do not use is
// neither read nor transformed.
base::Result<> StreamWaveSpectra(corvex::Corvex& fft, const WindowReader& read,
                                 int windows_per_wave, const Settings& settings, WaveSpectra& out);

}  // namespace resynth
