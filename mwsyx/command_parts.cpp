/*
 * Carries the messages, output and option checks that the commands have in common. Standard error
 * takes messages one line at a time, while standard output is buffered and its first failure is
 * remembered in one variable shared by printing, flushing and closing. That failure reaches the
 * exit status only through FinishStandardOutput, which therefore has to be the last step of a run
 * that prints.
 */
#include "command_parts.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_descriptor.h"
#include "base/replaced_file.h"

namespace mwsyx {

void Say(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kName, line.c_str());
}

namespace {
int output_error = 0;  // errno of the first failed write to standard output
}  // namespace

void Print(const std::string& line) {
  // The writes stand before the test of output_error so that they are tried each time; with the
  // operands swapped, nothing more would be printed after the first failure. Later failures do not
  // replace the first reason.
  if ((std::fputs(line.c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF) &&
      output_error == 0) {
    output_error = errno;
  }
}

void FlushOutput() {
  if (std::fflush(stdout) != 0 && output_error == 0) output_error = errno;
}

// A failure turns status 0 into 1 but leaves another status as it is, so a usage error stays 2.
// Nothing may be printed to standard output afterwards.
int FinishStandardOutput(int status) {
  FlushOutput();
  // The error flag has to be read before fclose, after which the stream may no longer be used.
  const bool clean = !std::ferror(stdout);
  errno = 0;
  if (std::fclose(stdout) != 0 && output_error == 0) output_error = errno;
  if (clean && output_error == 0) return status;
  Say(std::string("standard output could not be written") +
      (output_error != 0 ? std::string(": ") + std::strerror(output_error) : ""));
  return status == 0 ? 1 : status;
}

std::string Plural(std::size_t count, const std::string& one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

void AddFileArguments(CLI::App* command, FileArguments& arguments) {
  command
      ->add_option("FILE", arguments.files,
                   "A .syx file, a folder of them, or - for standard input")
      ->required()
      ->check(CLI::ExistingPath | CLI::IsMember({syxfiles::kStandardInput}));
  command
      ->add_option("--max-problems", arguments.max_problems,
                   "List at most this many problems, then only their count (default " +
                       std::to_string(kDefaultMaxProblems) + ")")
      ->check(WholeNumber(0, 1'000'000'000));
}

void ProblemList::Add(const std::string& line) {
  // The count goes on past the limit, since SayUnlisted needs the full number. With a limit of 50
  // and 53 problems, 50 are listed and SayUnlisted tells of \"3 more problems\" and \"53 in all\".
  if (count_++ < limit_) Say(line);
}

void ProblemList::SayUnlisted() const {
  if (count_ <= limit_) return;
  Say(Plural(count_ - limit_, "more problem") + " not listed (" + std::to_string(count_) +
      " in all; --max-problems N lists more)");
}

bool ReportProblems(const syxfiles::Input& input, ProblemList& list) {
  for (const base::Error& e : input.unreadable) list.Add(e.text);
  for (const auto& file : input.files) {
    for (const std::string& line : file->Problems()) list.Add(line);
  }
  // The answer comes from the input and not from the list, so a limit of 0 hides the lines without
  // making the input pass.
  return input.ok();
}

void SayNotes(const syxfiles::TableView& view) {
  for (const std::string& note : view.notes) Say("note: " + note);
}

CLI::Validator WholeNumber(long long min, long long max) {
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  // CLI11 takes an empty string as accepted and other text as the message. The bounds are captured
  // by value because the validator outlives this call.
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        std::size_t used = 0;
        long long value = 0;
        try {
          value = std::stoll(text, &used, 10);
        } catch (const std::exception&) {
          used = 0;
        }
        // stoll stops at the first character that does not fit, so \"12abc\" gives 12 with used at
        // 2 of 5 and is refused. A number too large for long long throws and ends here too.
        if (used == 0 || used != text.size()) {
          return "'" + text + "' is not a whole number from " + range;
        }
        if (value < min || value > max) return text + " is outside " + range;
        return "";
      },
      range);
}

CLI::Option* AddOutput(CLI::App* command, std::string& out, const std::string& what) {
  return command->add_option("-o,--output", out, what + " to write, or - for standard output")
      ->required();
}

base::Result<> WriteOutput(const std::string& out, std::span<const std::uint8_t> bytes) {
  if (out != "-") return base::ReplaceFile(out, bytes);
  if (::isatty(STDOUT_FILENO) != 0) {
    return base::Error{base::Code::kBadInput,
                       "not writing binary data to a terminal: redirect standard output, or "
                       "name a file with -o"};
  }
  // WriteFully goes straight to the descriptor, past the buffer of stdout. Text still in that
  // buffer would otherwise come out after the bytes.
  FlushOutput();
  if (base::Result<> written = base::WriteFully(STDOUT_FILENO, bytes); !written) {
    return written.error().Within("standard output");
  }
  return {};
}

}  // namespace mwsyx
