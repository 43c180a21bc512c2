// `mwsyx info` and `mwsyx check`: what the files hold, and what is wrong
// with them.
#include <memory>

#include "command_parts.h"
#include "commands.h"
#include "core/report.h"

namespace mwsyx {
namespace {

void SayFileNotes(const syxfiles::ReadFile& file) {
  for (const std::string& note : file.Notes()) Say(note);
}

// Listing and summary go to standard output, problems and notes to standard error. One problem
// list serves all the files, so max_problems limits the whole run and not each file.
int Info(const FileArguments& a) {
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  // Unreadable files have no messages to list, so their errors are reported ahead of the tables.
  for (const base::Error& e : input.unreadable) problems.Add(e.text);
  for (const auto& file : input.files) {
    Print(file->name);
    Print(MessageHeading());
    for (const mw::ReadMessage& m : file->read.messages) Print(MessageLine(m));
    Print(SummaryLine(*file));
    FlushOutput();  // before the problems, which go to standard error
    for (const std::string& line : file->Problems()) problems.Add(line);
    SayFileNotes(*file);
  }
  problems.SayUnlisted();
  // Notes have no part in the status: a wave dumped twice still gives kExitOk.
  return input.ok() ? kExitOk : kExitBadFile;
}

// Prints nothing to standard output. The result of ReportProblems is not needed, as the status
// comes from input.ok().
int Check(const FileArguments& a) {
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  ReportProblems(input, problems);
  problems.SayUnlisted();
  for (const auto& file : input.files) {
    SayFileNotes(*file);
    // The summary appears for bad files only; a good file is silent unless it has notes.
    if (!file->ok()) Say(SummaryLine(*file));
  }
  return input.ok() ? kExitOk : kExitBadFile;
}

}  // namespace

Command AddInfoCommand(CLI::App& app) {
  // Shared with the returned lambda, because the parser writes into it after this function ends.
  auto a = std::make_shared<FileArguments>();
  CLI::App* cli = app.add_subcommand(
      "info",
      "One line per message: offset, model, kind, device, number with its user label,\n"
      "length, and the checksum (OK, or what was expected and what was found); then a\n"
      "summary per file. Problems go to standard error, and so do notes such as a wave\n"
      "dumped twice.");
  AddFileArguments(cli, *a);
  return {cli, [a] { return Info(*a); }};
}

Command AddCheckCommand(CLI::App& app) {
  auto a = std::make_shared<FileArguments>();
  CLI::App* cli = app.add_subcommand(
      "check",
      "As info, but silent when every file is good: for scripts. Problems go to\n"
      "standard error and the exit status is 1. A wave dumped twice is noted on\n"
      "standard error without changing the status.");
  AddFileArguments(cli, *a);
  return {cli, [a] { return Check(*a); }};
}

}  // namespace mwsyx
