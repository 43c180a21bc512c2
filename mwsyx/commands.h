// The mwsyx command line: CLI11 parses it, each subcommand is one function.
#pragma once

namespace mwsyx {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;  // a file is bad, or the job could not be done
inline constexpr int kExitUsage = 2;

int Main(int argc, char** argv);

}  // namespace mwsyx
