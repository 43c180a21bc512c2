#include "run.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "analysis/resynthesis.h"
#include "banner.h"
#include "command_line.h"
#include "sendwt/send_wavetable.h"
#include "snd/snd_reader.h"

namespace tavrine {
namespace {

constexpr const char* kSpectrumDir = "output";
// What the program has always said when the FFT tables cannot be had.
constexpr const char* kFftNoMemory = "Memory allocation failed! \n";

int Refuse(const std::string& why) {
  std::fprintf(stderr, "tavrine: %s\n", why.c_str());
  return kExitRefused;
}

void PrintHeader(const snd::Header& h) {
  std::printf("sr: %x\n", h.samplingrate);
  std::printf("sz: %x\n", h.datasize);
  std::printf("df: %x\n", h.dataformat);
  std::printf("cc: %x\n", h.channelcount);
  std::printf("dl: %x\n", h.datalocation);
}

std::string TooShort(const Options& o, std::size_t samples, std::size_t windows) {
  const std::size_t needed = static_cast<std::size_t>(o.wt_number) + 1;
  return "'" + o.input + "' is too short for " + std::to_string(o.wt_number) + " waves: its " +
         std::to_string(samples) + " samples make " + std::to_string(windows) + " windows of " +
         std::to_string(resynth::kWindow) + ", and at least " + std::to_string(needed) +
         " windows (more than " +
         std::to_string(static_cast<std::size_t>(o.wt_number) * resynth::kWindow) +
         " samples) are needed; ask for fewer waves with -n or use a longer sound";
}

// Writing the stream over the sound it comes from would destroy the sound.
bool IsTheInput(const std::string& destination, const std::string& input) {
  struct stat out {
  }, in{};
  return ::stat(destination.c_str(), &out) == 0 && ::stat(input.c_str(), &in) == 0 &&
         out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs(Banner().c_str(), stdout);
    return kExitOk;
  }

  Options o = ScanOptions(args, stdout);
  if (o.wt_number == 0) o.wt_number = 64;
  if (const std::string wrong = CheckLimits(o); !wrong.empty()) return Refuse(wrong);

  std::printf("read input from %s\n", o.input.c_str());
  snd::Reader reader;
  if (base::Result<> opened = reader.Open(o.input); !opened) return Refuse(opened.error().text);
  if (IsTheInput(o.outputfile, o.input)) {
    return Refuse("'" + o.outputfile + "' is the input sound; the stream would replace it (give " +
                  "another destination with -o)");
  }
  if (o.verbose) PrintHeader(reader.header());

  base::Result<snd::Samples> loaded = reader.Load(resynth::kWindow);
  if (!loaded) {
    if (loaded.error().code != base::Code::kOutOfMemory) return Refuse(loaded.error().text);
    std::fprintf(stderr, "tavrine: %s\n", loaded.error().text.c_str());
    return kExitNoMemory;
  }
  snd::Samples samples = std::move(loaded).value();
  if (!reader.warning().empty()) {
    std::fprintf(stderr, "tavrine: warning: %s\n", reader.warning().c_str());
  }
  if (o.verbose) std::printf("sample is loaded.\n");

  corvex::Corvex fft;
  const base::Result<std::size_t> transformed = resynth::ComputeWindowSpectra(
      fft, samples.data(), samples.count(), o.verbose ? stdout : nullptr);
  if (!transformed) {
    if (transformed.error().code != base::Code::kOutOfMemory) {
      return Refuse(transformed.error().text);
    }
    std::fputs(kFftNoMemory, stderr);
    return kExitNoMemory;
  }
  const std::size_t windows = *transformed;
  const int windows_per_wave = static_cast<int>((windows - 1) / o.wt_number);
  if (o.verbose) {
    std::printf("%zu windows processed, %d windows per wave\n", windows - 1, windows_per_wave);
  }
  if (windows_per_wave == 0) return Refuse(TooShort(o, samples.count(), windows));

  // Known before anything is written, the spectrum text files included.
  base::Result<base::ReplacedFile> destination =
      base::ReplacedFile::Prepare(o.outputfile, mw::kStreamFileMode);
  if (!destination) return Refuse(destination.error().text);

  const resynth::Settings settings{o.avrg,       o.verbose, o.wt_number,
                                   o.multiplier, o.periode, o.maxharm};
  static resynth::WaveSpectra spectra;  // 256 KB: kept off the stack
  // Signed and unsigned views of the sample buffer may alias.
  resynth::BuildWaveSpectra(reinterpret_cast<const std::uint16_t*>(samples.data()),
                            windows_per_wave, settings, spectra);
  resynth::WaveTable wavetables;
  resynth::Resynthesize(spectra, reader.header().samplingrate, settings, kSpectrumDir, stdout,
                        wavetables);

  std::fflush(stdout);
  const base::Result<> sent =
      mw::SendWavetable(*destination, o.device, o.firstwave, o.wtnr - 1, wavetables);
  if (!sent) return Refuse(sent.error().text);
  return kExitOk;
}

}  // namespace tavrine
