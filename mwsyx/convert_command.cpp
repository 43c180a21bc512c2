// `mwsyx convert`: the same messages for the other model or other slots.
#include <memory>
#include <optional>

#include "command_parts.h"
#include "commands.h"
#include "core/renumber.h"

namespace mwsyx {
namespace {

struct ConvertArguments : FileArguments {
  std::string to_model;
  std::optional<int> device, first_wave, table;
  std::string out;
};

int Convert(const ConvertArguments& a) {
  const Renumbering r{a.to_model == "mw2" ? mw::Model::MicrowaveII : mw::Model::Microwave, a.device,
                      a.first_wave, a.table};
  if (base::Result<> checked = CheckRenumbering(r); !checked) {
    Say(checked.error().text);
    return kExitUsage;
  }
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  const bool ok = ReportProblems(input, problems);
  problems.SayUnlisted();
  if (!ok) {
    Say("nothing converted: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  std::vector<std::string> notes;
  base::Result<std::vector<std::uint8_t>> bytes = Renumber(messages, r, &notes);
  for (const std::string& note : notes) Say("note: " + note);
  if (!bytes) {
    Say(bytes.error().text);
    return kExitBadFile;
  }
  if (base::Result<> written = WriteOutput(a.out, *bytes); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  return kExitOk;
}

}  // namespace

Command AddConvertCommand(CLI::App& app) {
  auto a = std::make_shared<ConvertArguments>();
  CLI::App* cli = app.add_subcommand(
      "convert",
      "Rebuilds the same waves, wavetables and table selects for the other model or\n"
      "for other slots. Numbers move by their user numbers: User Wave 5 stays User\n"
      "Wave 5 unless --first-wave moves the lowest one. Control-table entries follow\n"
      "their waves. Numbers outside the user waves and wavetables (the instrument's\n"
      "own, or a memory card's, such as the waves 307 to 309 tavrine writes) are\n"
      "carried over unchanged, with a note on standard error; only a number that the\n"
      "target's message cannot hold is refused.");
  AddFileArguments(cli, *a);
  cli->add_option("--to", a->to_model, "Target model: mw (Microwave) or mw2 (Microwave II/XT)")
      ->required()
      ->check(CLI::IsMember({"mw", "mw2"}));
  cli->add_option("--device", a->device, "SysEx device ID 0..127 (default: each message's own)")
      ->check(WholeNumber(0, 127));
  cli->add_option("--first-wave", a->first_wave,
                  "User wave number that the lowest wave moves to (1..61 on the Microwave,\n"
                  "1..250 on the Microwave II); the others keep their distance to it")
      ->check(WholeNumber(1, 250));
  cli->add_option("--table", a->table,
                  "User wavetable number that the wavetable moves to (1..12 on the\n"
                  "Microwave, 1..32 on the Microwave II)")
      ->check(WholeNumber(1, 32));
  AddOutput(cli, a->out, "The .syx file");
  return {cli, [a] { return Convert(*a); }};
}

}  // namespace mwsyx
