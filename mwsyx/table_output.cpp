/*
 * Turns the options shared by table-writing commands into a target, then builds and writes the
 * table for it. `AddTableOptions` binds the options to a `TableOptions`; once parsing has filled
 * that, `TargetOf` translates it, and `WriteTable` takes both the target and the options. Text
 * values are checked against their allowed words during parsing, and `TargetOf` relies on that.
 */
#include "table_output.h"

#include "command_parts.h"
#include "commands.h"
#include "core/slot_number.h"

namespace mwsyx {

void AddTableOptions(CLI::App* command, TableOptions& o) {
  command->add_option("--to", o.to_model, "Target model: mw (Microwave) or mw2 (Microwave II/XT)")
      ->required()
      ->check(CLI::IsMember({"mw", "mw2"}));
  command
      ->add_option("--device", o.device, "SysEx device ID 0..127 (default 127, as tavrine writes)")
      ->check(WholeNumber(0, 127));
  // Wave and table numbers stay text here, because reading them needs the model and `--to` may
  // come later on the command line.
  command->add_option("--first-wave", o.first_wave,
                      std::string("The user wave of the first cycle (default u1); the others\n"
                                  "follow it. Give it ") +
                          kNumberFormsHelp);
  command->add_option("--table", o.table,
                      std::string("The user wavetable (default u1), given ") + kNumberFormsHelp);
  command
      ->add_option("--normalize", o.normalize,
                   "none (default) keeps the levels; wave scales each wave so that its peak\n"
                   "reaches full range; table scales all by one factor, so that the highest\n"
                   "peak of the table reaches full range")
      ->check(CLI::IsMember({"none", "wave", "table"}));
  AddOutput(command, o.out, "The .syx file");
}

base::Result<TableTarget> TargetOf(const TableOptions& o) {
  TableTarget target;
  // Anything but "mw2" counts as the Microwave; the `IsMember` check on `--to` leaves only "mw"
  // for that case.
  target.model = o.to_model == "mw2" ? mw::Model::MicrowaveII : mw::Model::Microwave;
  target.device = o.device;
  target.level = o.normalize == "wave"    ? Level::Wave
                 : o.normalize == "table" ? Level::Table
                                          : Level::None;
  // The new file is of the target model alone: its numbers are the ones
  // info will print for it.
  if (o.first_wave) {
    // Without the option `target.first_wave` keeps the default of `TableTarget`.
    base::Result<int> user =
        ReadUserNumber(*o.first_wave, "--first-wave", SlotKind::Wave, target.model);
    if (!user) return std::move(user).error();
    target.first_wave = *user;
  }
  if (o.table) {
    base::Result<int> user = ReadUserNumber(*o.table, "--table", SlotKind::Table, target.model);
    if (!user) return std::move(user).error();
    target.table = *user;
  }
  return target;
}

int WriteTable(std::span<const NamedCycle> cycles, const TableTarget& target,
               const TableOptions& o) {
  base::Result<BuiltTable> built = BuildTable(cycles, target);
  // A table that cannot be built gives the usage status, while a failed write gives the bad-file
  // status.
  if (!built) {
    Say(built.error().text);
    return kExitUsage;
  }
  if (base::Result<> written = WriteOutput(o.out, built->bytes); !written) {
    Say(written.error().text);
    return kExitBadFile;
  }
  for (const BuiltWave& w : built->waves) {
    // With the table itself on standard output, report lines printed there would mix with the
    // SysEx bytes.
    if (o.out == "-") {
      Say(ReportLine(w));
    } else {
      Print(ReportLine(w));
    }
  }
  return kExitOk;
}

}  // namespace mwsyx
