// `mwsyx render`: one note of the table played by the preview instrument,
// into a WAV file.
#include <memory>

#include "audio/wav_bytes.h"
#include "command_parts.h"
#include "commands.h"
#include "core/render.h"

namespace mwsyx {
namespace {

// `Render` takes `files` and `max_problems` from the base. CLI11 writes straight into these fields
// while it parses, so the object has to live until the command has run.
struct RenderArguments : FileArguments {
  RenderSettings settings;
  std::string out;
};

// Each step runs only if the one before it succeeded, and writing comes last: damaged input, a
// failed render or a failed conversion returns before `WriteOutput` is reached.
int Render(const RenderArguments& a) {
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  const bool ok = ReportProblems(input, problems);
  // Stands before the test of `ok` so that it runs for good and for damaged input alike.
  problems.SayUnlisted();
  if (!ok) {
    Say("nothing rendered: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  base::Result<Rendered> rendered = RenderNote(messages, a.settings);
  if (!rendered) {
    Say(rendered.error().text);
    return kExitBadFile;
  }
  for (const std::string& note : rendered->notes) Say("note: " + note);
  // The rate here has to be the one `RenderNote` used. Samples rendered at 48000 Hz but labelled
  // 44100 would turn a 440 Hz note into 404.25 Hz.
  base::Result<std::vector<std::uint8_t>> wav =
      audio::FloatWavBytes(rendered->samples, a.settings.rate);
  if (!wav) {
    Say(wav.error().text);
    return kExitBadFile;
  }
  if (base::Result<> written = WriteOutput(a.out, *wav); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  return kExitOk;
}

}  // namespace

// The options hold references to fields of `*a`, which is on the heap so that they stay valid
// after this function returns.
Command AddRenderCommand(CLI::App& app) {
  auto a = std::make_shared<RenderArguments>();
  RenderSettings& s = a->settings;
  CLI::App* cli = app.add_subcommand(
      "render",
      "Plays one note of the wavetable on the preview instrument, the one Velmora and\n"
      "Ostrane offer as \"Preview (this computer)\", and writes it as a WAV file\n"
      "(32-bit float, mono). The preview takes the messages of the input in order as the\n"
      "instrument would and plays the table the input selects (else its first control\n"
      "dump's, else its waves in order). Each wave plays as the instrument's 128-sample\n"
      "cycle; empty positions blend their neighbours.");
  AddFileArguments(cli, *a);
  cli->add_option("--note", s.note, "MIDI note 0..127 (69 is A at 440 Hz)")
      ->required()
      ->check(WholeNumber(0, 127));
  // The lower limit refuses a note of no length during parsing; 0.001 s at 48000 Hz is 48 samples.
  cli->add_option(
         "--seconds", s.seconds,
         "How long the note lasts, up to " + std::to_string(static_cast<int>(kMaxRenderSeconds)))
      ->required()
      ->check(CLI::Range(0.001, kMaxRenderSeconds));
  // The option is kept because `--sweep` has to name it as the one it excludes.
  CLI::Option* position = cli->add_option("--position", s.position,
                                          "Wavetable position 0..63 the note plays (default 0)")
                              ->check(WholeNumber(0, 63));
  // Giving both `--sweep` and `--position` is a parse error, so `Render` never has to choose
  // between them.
  cli->add_flag("--sweep", s.sweep,
                "Sweep from position 0 to 60 over the note, like an envelope on the\n"
                "wavetable position")
      ->excludes(position);
  cli->add_flag("--smooth", s.smooth,
                "Band-limited playback instead of the instrument's plain table lookup,\n"
                "which aliases at high notes as the instrument does");
  cli->add_option("--rate", s.rate,
                  "Sample rate in Hz, " + std::to_string(kMinRenderRate) + ".." +
                      std::to_string(kMaxRenderRate) + " (default " +
                      std::to_string(kDefaultRenderRate) + ")")
      ->check(WholeNumber(kMinRenderRate, kMaxRenderRate));
  AddOutput(cli, a->out, "The .wav file");
  // The lambda holds its own `shared_ptr`, which keeps the parsed values alive as long as the
  // command.
  return {cli, [a] { return Render(*a); }};
}

}  // namespace mwsyx
