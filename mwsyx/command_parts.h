// What the command files of mwsyx share: how each adds itself to the command
// line, the file arguments and the problem listing of the commands that
// read .syx files, option values with plain messages, and writing a result
// to a file or to standard output.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "syxfiles/syx_input.h"
#include "syxfiles/table_view.h"

namespace mwsyx {

inline constexpr const char* kName = "mwsyx";
inline constexpr std::size_t kDefaultMaxProblems = 50;

// A subcommand as added to the command line, and what runs it once parsed.
struct Command {
  CLI::App* cli;
  std::function<int()> run;
};

// "mwsyx: " + line, on standard error.
void Say(const std::string& line);

// `line` and a newline on standard output. The reason of the first failed
// write is kept for FinishStandardOutput.
void Print(const std::string& line);

// Flushes standard output, keeping the reason of a failure.
void FlushOutput();

// Flushes and closes standard output; output that could not be written (a
// full disk, a closed pipe) turns `status` into a failure, with a message.
int FinishStandardOutput(int status);

// The FILE arguments (files, folders, "-" for standard input) and
// --max-problems.
struct FileArguments {
  std::vector<std::string> files;
  std::size_t max_problems = kDefaultMaxProblems;
};
void AddFileArguments(CLI::App* command, FileArguments& arguments);

// Lists problems on standard error up to a limit, then only counts them.
class ProblemList {
 public:
  explicit ProblemList(std::size_t limit) : limit_(limit) {}
  void Add(const std::string& line);
  // "... more problems not listed", when there were more than the limit.
  void SayUnlisted() const;

 private:
  std::size_t limit_;
  std::size_t count_ = 0;
};

// Every problem of the input; true when there was none.
bool ReportProblems(const syxfiles::Input& input, ProblemList& list);

// The notes of a table on standard error.
void SayNotes(const syxfiles::TableView& view);

// A validator for a whole number in min..max, whose message names the
// value given ("'abc' is not a whole number from 16 to 65536").
CLI::Validator WholeNumber(long long min, long long max);

// The output option of the commands that write a file; "-" is standard output.
CLI::Option* AddOutput(CLI::App* command, std::string& out, const std::string& what);

// Writes `bytes` to `out`: a file replaced in one step, or standard output
// for "-" (refused when it is a terminal).
base::Result<> WriteOutput(const std::string& out, std::span<const std::uint8_t> bytes);

std::string Plural(std::size_t count, const std::string& one);

}  // namespace mwsyx
