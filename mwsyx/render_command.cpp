#include "render_command.h"

#include "audio/wav_bytes.h"
#include "base/replaced_file.h"
#include "commands.h"
#include "syxfiles/syx_input.h"

namespace mwsyx {

CLI::App* AddRenderCommand(CLI::App& app, RenderCommand& command) {
  CLI::App* render = app.add_subcommand(
      "render",
      "Plays one note of the wavetable on the preview instrument, the one Velmora and\n"
      "Ostrane offer as \"Preview (this computer)\", and writes it as a WAV file\n"
      "(32-bit float, mono). The preview takes the messages of the input in order as the\n"
      "instrument would and plays the table the input selects (else its first control\n"
      "dump's, else its waves in order). Each wave plays as the instrument's 128-sample\n"
      "cycle; empty positions blend their neighbours.");
  render->add_option("FILE", command.files, "A .syx file, or a folder of them")
      ->required()
      ->check(CLI::ExistingPath);
  render->add_option("--note", command.settings.note, "MIDI note 0..127 (60 is middle C)")
      ->required()
      ->check(CLI::Range(0, 127));
  render
      ->add_option(
          "--seconds", command.settings.seconds,
          "How long the note lasts, up to " + std::to_string(static_cast<int>(kMaxRenderSeconds)))
      ->required()
      ->check(CLI::Range(0.001, kMaxRenderSeconds));
  CLI::Option* position = render
                              ->add_option("--position", command.settings.position,
                                           "Wavetable position 0..63 the note plays (default 0)")
                              ->check(CLI::Range(0, 63));
  render
      ->add_flag("--sweep", command.settings.sweep,
                 "Sweep from position 0 to 60 over the note, like an envelope on the\n"
                 "wavetable position")
      ->excludes(position);
  render->add_flag("--smooth", command.settings.smooth,
                   "Band-limited playback instead of the instrument's plain table lookup,\n"
                   "which aliases at high notes as the instrument does");
  render
      ->add_option("--rate", command.settings.rate,
                   "Sample rate in Hz, " + std::to_string(kMinRenderRate) + ".." +
                       std::to_string(kMaxRenderRate) + " (default " +
                       std::to_string(kDefaultRenderRate) + ")")
      ->check(CLI::Range(kMinRenderRate, kMaxRenderRate));
  render->add_option("-o,--output", command.out, "The .wav file to write")->required();
  return render;
}

int RunRender(const RenderCommand& command) {
  const syxfiles::Input input = syxfiles::ReadInput(command.files);
  if (!ReportProblems(input)) {
    Say("nothing rendered: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  base::Result<Rendered> rendered = RenderNote(messages, command.settings);
  if (!rendered) {
    Say(rendered.error().text);
    return kExitBadFile;
  }
  for (const std::string& note : rendered->notes) Say("note: " + note);
  base::Result<std::vector<std::uint8_t>> wav =
      audio::FloatWavBytes(rendered->samples, command.settings.rate);
  if (!wav) {
    Say(wav.error().text);
    return kExitBadFile;
  }
  if (base::Result<> written = base::ReplaceFile(command.out, *wav); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  return kExitOk;
}

}  // namespace mwsyx
