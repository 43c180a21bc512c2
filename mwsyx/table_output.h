// What `build` and `import` share: the options that say which model, device
// and slots the new table goes to and how its levels are set, and writing
// the table with one report line per wave.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "core/table_build.h"

namespace mwsyx {

struct TableOptions {
  std::string to_model;
  int device = 127;
  std::optional<std::string> first_wave, table;
  std::string normalize = "none";
  std::string out;
};

void AddTableOptions(CLI::App* command, TableOptions& options);

// The target the options name; the error is a mistake on the command line.
base::Result<TableTarget> TargetOf(const TableOptions& options);

// Builds the table, writes it to the output and reports each wave: on
// standard output, or on standard error when the table goes to standard
// output. Returns the exit status.
int WriteTable(std::span<const NamedCycle> cycles, const TableTarget& target,
               const TableOptions& options);

}  // namespace mwsyx
