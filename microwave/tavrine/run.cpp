#include "run.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "analysis/resynthesis.h"
#include "banner.h"
#include "command_line.h"
#include "sendwt/send_wavetable.h"
#include "snd/snd_reader.h"
#include "sound_analysis.h"

namespace tavrine {
namespace {

constexpr const char* kSpectrumDir = "output";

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

  corvex::Corvex fft;
  static resynth::WaveSpectra spectra;  // 256 KB: kept off the stack
  if (const std::optional<Stop> stop = AnalyseSound(reader, o, fft, spectra)) {
    std::fflush(stdout);
    std::fputs(stop->message.c_str(), stderr);
    return stop->status;
  }

  // Known before anything is written, the spectrum text files included.
  base::Result<base::ReplacedFile> destination =
      base::ReplacedFile::Prepare(o.outputfile, mw::kStreamFileMode);
  if (!destination) return Refuse(destination.error().text);

  const resynth::Settings settings{o.avrg,       o.verbose, o.wt_number,
                                   o.multiplier, o.periode, o.maxharm};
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
