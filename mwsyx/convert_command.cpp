// `mwsyx convert`: the same messages for the other model or other slots.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <tuple>

#include "command_parts.h"
#include "commands.h"
#include "core/renumber.h"
#include "core/slot_number.h"

namespace mwsyx {
namespace {

// Rewrites the messages of .syx input for a chosen model, device or slots and writes the result in
// one go. The slot numbers are read twice: first against both models, to catch plain mistakes
// before any file is opened, then against the models really found in the input, which settles what
// a number means. Only the second reading fills the Renumbering that Renumber works from. Damaged
// input stops the run before anything is converted, and output is written only once all bytes are
// ready.
struct ConvertArguments : FileArguments {
  std::string to_model;
  std::optional<int> device;
  std::optional<std::string> first_wave, table;
  std::string out;
};

// The models of the input, whose numbers `info` printed.
std::vector<mw::Model> ModelsOf(const std::vector<syxfiles::Located>& messages) {
  // Each model is listed once, in the order it first appears, and messages without a model add
  // nothing. Two messages for one model and a third for the other give a list of two.
  std::vector<mw::Model> models;
  for (const syxfiles::Located& at : messages) {
    const std::optional<mw::Model> m = at.message->model;
    if (m && std::find(models.begin(), models.end(), *m) == models.end()) models.push_back(*m);
  }
  return models;
}

int Convert(const ConvertArguments& a) {
  // The validator of --to lets only mw and mw2 through, so whatever is not mw2 here is mw. The two
  // slots stay empty until the input has been read.
  Renumbering r{a.to_model == "mw2" ? mw::Model::MicrowaveII : mw::Model::Microwave, a.device,
                std::nullopt, std::nullopt};
  // Checked once without the input, so that a plain mistake is told first.
  for (const auto& [given, option, kind] :
       {std::tuple{a.first_wave, "--first-wave", SlotKind::Wave},
        std::tuple{a.table, "--table", SlotKind::Table}}) {
    if (!given) continue;
    // With the input still unread, either model could be the source, so both are offered.
    const std::array models{mw::Model::Microwave, mw::Model::MicrowaveII};
    // A number that is ambiguous between the two models is let through, since the input may hold
    // only one of them and so decide it. The test looks for the word in the error text, so
    // rewording that message in ReadUserNumber would turn such numbers into usage errors here. The
    // number read is dropped.
    if (base::Result<int> user = ReadUserNumber(*given, option, kind, r.to, models);
        !user && user.error().text.find("ambiguous") == std::string::npos) {
      Say(user.error().text);
      return kExitUsage;
    }
  }
  // At this point r holds only the target model and the device, so the slots play no part in this
  // check.
  if (base::Result<> checked = CheckRenumbering(r); !checked) {
    Say(checked.error().text);
    return kExitUsage;
  }
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  const bool ok = ReportProblems(input, problems);
  // Said before the early return, so that the count of unlisted problems is told also when the
  // conversion is refused.
  problems.SayUnlisted();
  if (!ok) {
    Say("nothing converted: the input has damaged messages");
    return kExitBadFile;
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  const std::vector<mw::Model> sources = ModelsOf(messages);
  // The last element of each tuple points at the field of r that the number read is stored in. An
  // option not given leaves its field empty.
  for (const auto& [given, option, kind, user] :
       {std::tuple{a.first_wave, "--first-wave", SlotKind::Wave, &r.first_wave},
        std::tuple{a.table, "--table", SlotKind::Table, &r.table}}) {
    if (!given) continue;
    base::Result<int> read = ReadUserNumber(*given, option, kind, r.to, sources);
    if (!read) {
      Say(read.error().text);
      return kExitUsage;
    }
    *user = *read;
  }
  std::vector<std::string> notes;
  base::Result<std::vector<std::uint8_t>> bytes = Renumber(messages, r, &notes);
  // The notes come before the test of the result, so that those gathered ahead of a failure are
  // still seen.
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
  // Shared with the run function, because the options write into this object during parsing, long
  // after this function has returned.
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
                  std::string("The user wave that the lowest wave moves to (u1..u61 on the\n"
                              "Microwave, u1..u250 on the Microwave II); the others keep their\n"
                              "distance to it. Give it ") +
                      kNumberFormsHelp);
  cli->add_option("--table", a->table,
                  std::string("The user wavetable that the wavetable moves to (u1..u12 on the\n"
                              "Microwave, u1..u32 on the Microwave II), given ") +
                      kNumberFormsHelp);
  AddOutput(cli, a->out, "The .syx file");
  return {cli, [a] { return Convert(*a); }};
}

}  // namespace mwsyx
