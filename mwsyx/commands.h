// The mwsyx command line: CLI11 parses it, each subcommand is one function.
#pragma once

#include <string>

#include "syxfiles/syx_input.h"

namespace mwsyx {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;  // a file is bad, or the job could not be done
inline constexpr int kExitUsage = 2;

int Main(int argc, char** argv);

// "mwsyx: line" on standard error.
void Say(const std::string& line);
// Every problem of the input on standard error; true when there was none.
bool ReportProblems(const syxfiles::Input& input);

}  // namespace mwsyx
