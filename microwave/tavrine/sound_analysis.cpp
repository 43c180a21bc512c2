/*
 * Turns an opened sound into wave spectra, or into a Stop that tells Run what to print and which
 * status to return. A SoundFile and a streamable .snd reader both go through StreamFrames, which
 * pulls windows through a callback; any other .snd input is loaded whole by AnalyseWholeSound.
 * Both ways divide the windows among the waves alike, and StreamFrames holds back its verbose
 * output to match the order of the whole-sound path.
 */
#include "sound_analysis.h"

#include <cstdio>

#include "analysis/wave_sections.h"
#include "run.h"

namespace tavrine {
namespace {

// What the program has always said when the FFT tables cannot be had.
constexpr const char* kFftNoMemory = "Memory allocation failed! \n";

// Run prints the message exactly as it stands, so the prefix and the newline are added here.
Stop Refused(const std::string& why) {
  return {kExitRefused, "tavrine: " + why + "\n"};
}

// Out of memory is its own status; every other error refuses the input.
Stop Failed(const base::Error& e, bool in_fft) {
  if (e.code != base::Code::kOutOfMemory) return Refused(e.text);
  return {kExitNoMemory, in_fft ? kFftNoMemory : "tavrine: " + e.text + "\n"};
}

// An empty string means there is nothing to warn about.
void Warn(const std::string& warning) {
  if (!warning.empty()) std::fprintf(stderr, "tavrine: warning: %s\n", warning.c_str());
}

std::string TooShort(const Options& o, std::size_t samples, std::size_t windows) {
  // One window more than there are waves, because the callers divide windows - 1 by the wave
  // count: 64 waves need 65 windows.
  const std::size_t needed = static_cast<std::size_t>(o.wave_count) + 1;
  return "'" + o.input + "' is too short for " + std::to_string(o.wave_count) + " waves: its " +
         std::to_string(samples) + " samples make " + std::to_string(windows) + " windows of " +
         std::to_string(resynth::kWindow) + ", and at least " + std::to_string(needed) +
         " windows (more than " +
         std::to_string(static_cast<std::size_t>(o.wave_count) * resynth::kWindow) +
         " samples) are needed; ask for fewer waves with -n or use a longer sound";
}

// Needs at least one window, since windows - 1 is unsigned. It shows the same reduced count that
// was divided among the waves.
void PrintSections(std::size_t windows, int windows_per_wave) {
  std::printf("%zu windows processed, %d windows per wave\n", windows - 1, windows_per_wave);
}

resynth::Settings SettingsOf(const Options& o) {
  return {o.avrg, o.verbose, o.wave_count, o.multiplier, o.periode, o.maxharm};
}

// The streamed analysis of `samples` mono samples that `read` delivers.
std::optional<Stop> StreamFrames(std::size_t samples, const resynth::WindowReader& read,
                                 const Options& o, corvex::Corvex& fft,
                                 resynth::WaveSpectra& spectra) {
  const std::size_t windows = resynth::WindowCount(samples);
  // Rounds down: with 64 waves, 130 windows give 129 / 64 = 2 per wave, 65 give 1 and 64 give 0,
  // which is refused below. CheckLimits has already ruled out a wave count of 0.
  const int windows_per_wave = static_cast<int>((windows - 1) / o.wave_count);
  // The messages of the whole-sound path, in its order; printed once the
  // windows have been read, so that a read error leaves them out as there.
  auto print_analysis = [&] {
    if (!o.verbose) return;
    std::printf("sample is loaded.\n");
    resynth::PrintProgress(stdout, windows, samples);
    PrintSections(windows, windows_per_wave);
  };
  // Decided from the counts alone, before the FFT is set up or a window is read.
  if (windows_per_wave == 0) {
    print_analysis();
    return Refused(TooShort(o, samples, windows));
  }
  // The window width has to be set before StreamWaveSpectra uses fft. On failure only the loading
  // line is printed, as the whole-sound path has printed no more than that when its transform
  // begins.
  if (base::Result<corvex::complex*> tables = fft.SetFFTWindowWidth(resynth::kWindow); !tables) {
    if (o.verbose) std::printf("sample is loaded.\n");
    return Failed(tables.error(), true);
  }
  if (base::Result<> done =
          resynth::StreamWaveSpectra(fft, read, windows_per_wave, SettingsOf(o), spectra);
      !done) {
    // Passes false, so running out of memory here gives the error's own text and not the FFT
    // message.
    return Failed(done.error(), false);
  }
  print_analysis();
  return std::nullopt;
}

std::optional<Stop> StreamFile(snd::Reader& reader, const Options& o, corvex::Corvex& fft,
                               resynth::WaveSpectra& spectra) {
  // Measuring comes first: the warning and the frame count are asked for only once it has
  // succeeded.
  if (base::Result<> measured = reader.Measure(); !measured) return Failed(measured.error(), false);
  Warn(reader.warning());
  // StreamWaveSpectra asks in windows, the reader works in frames: window 3 starts at frame 3 *
  // kWindow. The callback refers to reader, so it must not outlive this call.
  const resynth::WindowReader read = [&](std::size_t first, std::size_t count, std::int16_t* out) {
    return reader.ReadFrames(first * resynth::kWindow, count * resynth::kWindow, out);
  };
  return StreamFrames(static_cast<std::size_t>(reader.frames()), read, o, fft, spectra);
}

std::optional<Stop> AnalyseWholeSound(snd::Reader& reader, const Options& o, corvex::Corvex& fft,
                                      resynth::WaveSpectra& spectra) {
  base::Result<snd::Samples> loaded = reader.Load(resynth::kWindow);
  if (!loaded) return Failed(loaded.error(), false);
  snd::Samples samples = std::move(loaded).value();
  Warn(reader.warning());
  if (o.verbose) std::printf("sample is loaded.\n");

  // Progress is written only in verbose mode; a null stream stands for none.
  const base::Result<std::size_t> transformed = resynth::ComputeWindowSpectra(
      fft, samples.data(), samples.count(), o.verbose ? stdout : nullptr);
  if (!transformed) return Failed(transformed.error(), true);
  const std::size_t windows = *transformed;
  const int windows_per_wave = static_cast<int>((windows - 1) / o.wave_count);
  if (o.verbose) PrintSections(windows, windows_per_wave);
  // Comes after PrintSections, so verbose mode shows the counts before the refusal, as
  // print_analysis does when streaming.
  if (windows_per_wave == 0) return Refused(TooShort(o, samples.count(), windows));

  // Signed and unsigned views of the sample buffer may alias.
  resynth::BuildWaveSpectra(reinterpret_cast<const std::uint16_t*>(samples.data()),
                            windows_per_wave, SettingsOf(o), spectra);
  return std::nullopt;
}

}  // namespace

std::optional<Stop> AnalyseSound(audio::SoundFile& sound, const Options& o, corvex::Corvex& fft,
                                 resynth::WaveSpectra& spectra) {
  Warn(sound.warning());
  const resynth::WindowReader read = [&](std::size_t first, std::size_t count, std::int16_t* out) {
    return sound.ReadFrames(first * resynth::kWindow, count * resynth::kWindow, out);
  };
  // No measuring step here: the frame count is taken from the sound as it was opened.
  return StreamFrames(static_cast<std::size_t>(sound.frames()), read, o, fft, spectra);
}

std::optional<Stop> AnalyseSound(snd::Reader& reader, const Options& o, corvex::Corvex& fft,
                                 resynth::WaveSpectra& spectra) {
  // Both branches fill the same spectra, so Run need not know which one was taken.
  return reader.Streamable() ? StreamFile(reader, o, fft, spectra)
                             : AnalyseWholeSound(reader, o, fft, spectra);
}

}  // namespace tavrine
