/*
 * Sets up the command line, hands it to CLI11 and runs the one subcommand that was parsed. The
 * subcommands have to be added first, because both the check for an unknown first word and the
 * parsing work on what the app then knows. Each returns a handle and a run function; the handle
 * tells after parsing whether its function is to be called. Results of commands, help and version
 * texts pass through FinishStandardOutput, so that lost output changes the exit status.
 */
#include "commands.h"

#include <string>
#include <vector>

#include "command_parts.h"

namespace mwsyx {
namespace {

// CLI11 says only that a command is required when the first word is none.
bool IsUnknownCommand(CLI::App& app, int argc, char** argv, std::string& known) {
  // No word at all, or an option such as --help in first place, is left to CLI11.
  if (argc < 2 || argv[1][0] == '-') return false;
  bool found = false;
  for (const CLI::App* command : app.get_subcommands({})) {
    // The list is filled whether or not the word is found, giving text such as \"info, check,
    // plot\" for the message.
    known += (known.empty() ? "" : ", ") + command->get_name();
    found = found || command->get_name() == argv[1];
  }
  return !found;
}

}  // namespace

int Main(int argc, char** argv) {
  CLI::App app{
      "Looks into, checks, draws, renumbers, exports and sends the SysEx files of the Waldorf\n"
      "Microwave and Microwave II/XT: wave dumps, wavetable control dumps and table selects,\n"
      "one message to a file or many back to back (such as tavrine's waves.syx); and builds\n"
      "tables from single-cycle sound files and WAV wavetables. Where a SysEx FILE is asked\n"
      "for, a folder stands for the .syx files in it, in natural order (wavd2 before wavd10),\n"
      "so the dumps Velmora and Ostrane write can be read as one table, and - stands for\n"
      "standard input. An output named - is standard output.",
      kName};
  app.set_version_flag("--version", std::string(kName) + " " + MWSYX_VERSION,
                       "Print the version and exit");
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 when all is well, 1 when a file is bad or the job could not be done\n"
      "(the reason goes to standard error, naming the file and the byte offset), 2 for a\n"
      "mistake on the command line.\n\n"
      "Run 'mwsyx COMMAND --help' for the options of one command. Examples:\n"
      "  mwsyx info waves.syx\n"
      "  mwsyx check ~/syx/*.syx && echo all good\n"
      "  mwsyx plot waves.syx -o table.png\n"
      "  mwsyx convert waves.syx --to mw2 --first-wave 101 --table 5 -o waves-mw2.syx\n"
      "  mwsyx export waves.syx -o table.wav --frame 2048\n"
      "  mwsyx send waves.syx --port 'USB MIDI' --pause 50\n"
      "  mwsyx render waves.syx --note 48 --seconds 4 --sweep -o sweep.wav\n"
      "  mwsyx build cycles/ --to mw --normalize table -o table.syx\n"
      "  mwsyx import soft-synth-table.wav --to mw2 --table 100 -o table.syx\n"
      "  mwsyx receive --port 'USB MIDI' --timeout 10 -o received.syx\n"
      "  mwsyx backup --port 'USB MIDI' --in 'USB MIDI' --model mw2 --waves 1000-1060 -o "
      "backup.syx");

  // A braced list is evaluated from left to right, so this is also the order in which the
  // subcommands are added to the app and named in the unknown command message.
  const std::vector<Command> commands = {
      AddInfoCommand(app),   AddCheckCommand(app),  AddPlotCommand(app),    AddConvertCommand(app),
      AddExportCommand(app), AddPortsCommand(app),  AddSendCommand(app),    AddRenderCommand(app),
      AddBuildCommand(app),  AddImportCommand(app), AddReceiveCommand(app), AddBackupCommand(app),
  };

  std::string known;
  // This has to come before parsing, where a mistyped word would end in the less helpful message
  // of CLI11.
  if (IsUnknownCommand(app, argc, argv, known)) {
    Say(std::string("unknown command '") + argv[1] + "'; the commands are " + known +
        " (mwsyx --help)");
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help and --version, with exit code 0, and exit() prints the text
    // that belongs to the exception. Its various error codes are all folded into kExitUsage, to
    // keep to the three statuses told in the footer.
    const int code = app.exit(e);
    return FinishStandardOutput(code == 0 ? kExitOk : kExitUsage);
  }
  for (const Command& command : commands) {
    // Exactly one subcommand is required, so after a successful parse the first match is the only
    // one.
    if (command.cli->parsed()) return FinishStandardOutput(command.run());
  }
  return kExitUsage;
}

}  // namespace mwsyx
