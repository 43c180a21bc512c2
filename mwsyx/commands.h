// The mwsyx command line: CLI11 parses it; each subcommand lives in a file
// of its own and adds itself through one of the functions below.
#pragma once

#include <CLI/CLI.hpp>

namespace mwsyx {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;  // a file is bad, or the job could not be done
inline constexpr int kExitUsage = 2;

struct Command;

Command AddInfoCommand(CLI::App& app);
Command AddCheckCommand(CLI::App& app);
Command AddPlotCommand(CLI::App& app);
Command AddConvertCommand(CLI::App& app);
Command AddExportCommand(CLI::App& app);
Command AddPortsCommand(CLI::App& app);
Command AddSendCommand(CLI::App& app);
Command AddRenderCommand(CLI::App& app);
Command AddBuildCommand(CLI::App& app);
Command AddImportCommand(CLI::App& app);
Command AddReceiveCommand(CLI::App& app);
Command AddBackupCommand(CLI::App& app);

int Main(int argc, char** argv);

}  // namespace mwsyx
