/*
 * Carries one run from arguments to written stream. The options are scanned and checked, the input
 * is opened once and handed to one of two readers, and AnalyseSound fills the spectra, from which
 * Resynthesize builds the wavetables that SendWavetable writes. Each step returns early on
 * failure, and the destination is prepared only after the analysis has succeeded.
 */
#include "run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/resynthesis.h"
#include "audio/sound_file.h"
#include "banner.h"
#include "base/file_descriptor.h"
#include "command_line.h"
#include "sendwt/send_wavetable.h"
#include "snd/snd_reader.h"
#include "sound_analysis.h"

namespace tavrine {
namespace {

constexpr const char* kSpectrumDir = "output";

// Returns the status as well as printing, so that callers can report and leave in one statement.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "tavrine: %s\n", why.c_str());
  return kExitRefused;
}

// The input, opened once: every later question about it asks this.
struct Input {
  base::FileDescriptor fd;
  struct stat st {};
};

base::Result<Input> OpenInput(const std::string& path) {
  base::Result<base::FileDescriptor> fd = base::Open(path, O_RDONLY);
  if (!fd) return std::move(fd).error();
  Input in{std::move(*fd), {}};
  // Asks the open descriptor, not the path, so the answer is about the very file that will be
  // read.
  if (::fstat(in.fd.get(), &in.st) != 0) {
    return base::SystemError(errno, "cannot examine '" + path + "'");
  }
  return in;
}

// A regular file that does not start as a .snd file is read through
// libsndfile; pipes and devices stay with the .snd reader, which reads them
// in one pass.
bool IsOtherSoundFile(const Input& in) {
  // The order matters: StartsAsSnd is called only for regular files.
  return S_ISREG(in.st.st_mode) && !audio::StartsAsSnd(in.fd.get());
}

// What verbose mode shows of a sound file of another format.
void PrintSoundFile(const audio::SoundFile& sound) {
  std::printf("sr: %x\n", sound.sample_rate());
  std::printf("cc: %x\n", static_cast<unsigned>(sound.channels()));
  std::printf("format: %s\n", sound.format().c_str());
}

void PrintHeader(const snd::Header& h) {
  std::printf("sr: %x\n", h.samplingrate);
  std::printf("sz: %x\n", h.datasize);
  std::printf("df: %x\n", h.dataformat);
  std::printf("cc: %x\n", h.channelcount);
  std::printf("dl: %x\n", h.datalocation);
}

// Writing the stream over the sound it comes from would destroy the sound.
bool IsTheInput(const std::string& destination, const struct stat& input) {
  struct stat out {};
  // Device and inode identify the file, so "waves.syx", "./waves.syx" and a link to it all match.
  // A destination that does not exist yet fails stat and cannot be the input.
  return ::stat(destination.c_str(), &out) == 0 && out.st_dev == input.st_dev &&
         out.st_ino == input.st_ino;
}

int RefuseToReplaceInput(const Options& o) {
  return Refuse("'" + o.outputfile + "' is the input sound; the stream would replace it (give " +
                "another destination with -o)");
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs(Banner().c_str(), stdout);
    return kExitOk;
  }

  Options o = ScanOptions(args, stdout);
  // Has to come before CheckLimits, which refuses 0. "-n" without digits also reads as 0 and so
  // gives 64.
  if (o.wave_count == 0) o.wave_count = 64;
  if (const std::string wrong = CheckLimits(o); !wrong.empty()) return Refuse(wrong);

  std::printf("read input from %s\n", o.input.c_str());
  corvex::Corvex fft;
  // Being static, it is shared by all calls, so Run must not be active twice at once.
  static resynth::WaveSpectra spectra;  // 256 KB: kept off the stack
  std::uint32_t samplingrate = 0;
  // Stays empty when the analysis succeeds; otherwise holds the exit status and the text to print.
  std::optional<Stop> stop;
  base::Result<Input> input = OpenInput(o.input);
  if (!input) return Refuse(input.error().text);
  // Kept apart because the descriptor is moved into a reader below, while IsTheInput still needs
  // the file's identity.
  const struct stat input_stat = input->st;
  if (IsOtherSoundFile(*input)) {
    base::Result<audio::SoundFile> sound = audio::SoundFile::Open(std::move(input->fd), o.input);
    if (!sound) return Refuse(sound.error().text);
    if (IsTheInput(o.outputfile, input_stat)) return RefuseToReplaceInput(o);
    if (o.verbose) PrintSoundFile(*sound);
    samplingrate = sound->sample_rate();
    stop = AnalyseSound(*sound, o, fft, spectra);
  } else {
    snd::Reader reader;
    if (base::Result<> opened = reader.Open(std::move(input->fd), o.input); !opened) {
      return Refuse(opened.error().text);
    }
    if (IsTheInput(o.outputfile, input_stat)) return RefuseToReplaceInput(o);
    if (o.verbose) PrintHeader(reader.header());
    samplingrate = reader.header().samplingrate;
    stop = AnalyseSound(reader, o, fft, spectra);
  }
  if (stop) {
    // Flushed first so that the progress text comes before the error when both go to the same
    // terminal. The message already has its prefix and newline, hence no Refuse.
    std::fflush(stdout);
    std::fputs(stop->message.c_str(), stderr);
    return stop->status;
  }

  // Known before anything is written, the spectrum text files included.
  base::Result<base::ReplacedFile> destination =
      base::ReplacedFile::Prepare(o.outputfile, mw::kStreamFileMode);
  if (!destination) return Refuse(destination.error().text);

  // Filled by position, in the same order as SettingsOf in sound_analysis.cpp. The two have to
  // change together, or analysis and resynthesis would work from different settings.
  const resynth::Settings settings{o.avrg,       o.verbose, o.wave_count,
                                   o.multiplier, o.periode, o.maxharm};
  resynth::WaveTable wavetables;
  resynth::Resynthesize(spectra, samplingrate, settings, kSpectrumDir, stdout, wavetables);

  std::fflush(stdout);
  // The user counts wavetables from 1, the call from 0: 1..128 becomes 0..127.
  const base::Result<> sent =
      mw::SendWavetable(*destination, o.device, o.firstwave, o.wtnr - 1, wavetables);
  if (!sent) return Refuse(sent.error().text);
  return kExitOk;
}

}  // namespace tavrine
