// `mwsyx ports` and `mwsyx send`: the MIDI outputs, and sending through one.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "command_parts.h"
#include "commands.h"
#include "core/port_choice.h"
#include "midiout/create_input.h"
#include "midiout/create_output.h"

namespace mwsyx {
namespace {

// Upper limit of `--pause`, ten seconds between two messages.
constexpr int kMaxPauseMs = 10000;
constexpr double kDefaultWaitS = 10;
// Upper limit of `--wait`, one hour; as milliseconds that is 3600000.
constexpr double kMaxWaitS = 3600;

// `wait_s` matters only when the chosen port is mwsyx's own; for other ports `Send` does not look
// at it.
struct SendArguments : FileArguments {
  std::string port;
  int pause_ms = 0;
  double wait_s = kDefaultWaitS;
};

// The index in the result is the port number. `Send` depends on this, because it passes the number
// `ChoosePort` picks from this list back to `PortName` and `OpenPort`.
std::vector<std::string> PortNames(midiout::Output& output) {
  std::vector<std::string> names;
  const int count = output.PortCount();
  for (int i = 0; i < count; ++i) names.push_back(output.PortName(i));
  return names;
}

// The ports that send, for `receive --port` and `backup --in`.
int InputPorts() {
  // The suffix gives the input side a client name different from the one used for output.
  const std::unique_ptr<midiout::Input> input = midiout::CreateInput(std::string(kName) + "-in");
  const int count = input->PortCount();
  for (int i = 0; i < count; ++i) std::printf("%d\t%s\n", i, input->PortName(i).c_str());
  // The loop above covers only the counted ports, so mwsyx's own port gets a line of its own, with
  // the number `--port` accepts for it.
  std::printf("-1\t%s (its own port, for a patchbay to connect)\n",
              input->PortName(kOwnPort).c_str());
  return kExitOk;
}

int Ports(bool inputs) {
  if (inputs) return InputPorts();
  const std::unique_ptr<midiout::Output> output = midiout::CreateOutput(kName);
  const std::vector<std::string> names = PortNames(*output);
  for (std::size_t i = 0; i < names.size(); ++i) std::printf("%zu\t%s\n", i, names[i].c_str());
  std::printf("-1\t%s (its own port, for a patchbay to connect)\n",
              output->PortName(kOwnPort).c_str());
  return kExitOk;
}

// Nothing reaches mwsyx's own port until something connects to it, so a
// send there waits for a connection first.
bool WaitForListener(midiout::Output& output, const std::string& name, double wait_s,
                     const std::string& failure) {
  // `%g` drops needless zeros: 10.0 gives "10 s" and 2.5 gives "2.5 s". The same text is used
  // again if the wait runs out.
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g s", wait_s);
  Say(std::string("waiting up to ") + limit + " for something to connect to '" + name +
      "' (a patchbay, jack_connect or aconnect; --wait sets the time)");
  // Fractions of a second survive as milliseconds, so 0.5 becomes 500; what is below a millisecond
  // is cut off, so 0.0004 becomes 0.
  const auto ms = std::chrono::milliseconds(static_cast<long long>(wait_s * 1000.0));
  if (output.WaitForConnection(ms)) return true;
  // `failure` refers to the string that the error handler in `Send` fills, so an error that
  // arrives during the wait is seen here and replaces the plain timeout text.
  Say(failure.empty() ? "nothing connected to '" + name + "' within " + limit + "; nothing sent"
                      : failure + "; nothing sent");
  return false;
}

// The whole input is read and checked before an output is created, so damaged input never opens a
// port. After that the order is: handler, choice of port, opening, waiting if needed, pause,
// messages, close.
int Send(const SendArguments& a) {
  const syxfiles::Input input = syxfiles::ReadInput(a.files);
  ProblemList problems(a.max_problems);
  const bool ok = ReportProblems(input, problems);
  problems.SayUnlisted();
  if (!ok) {
    Say("nothing sent: the input has damaged messages");
    return kExitBadFile;
  }
  // `SendSysexAll` takes a span of byte vectors, so each message is copied into one of its own.
  // Gathering them first also gives the totals for the line printed before sending.
  std::vector<std::vector<std::uint8_t>> messages;
  std::size_t bytes = 0;
  for (const syxfiles::Located& at : input.Messages()) {
    messages.emplace_back(at.message->bytes.begin(), at.message->bytes.end());
    bytes += at.message->bytes.size();
  }

  const std::unique_ptr<midiout::Output> output = midiout::CreateOutput(kName);
  std::string failure;
  // Set before the port is opened so that errors from opening are caught too. Mere information is
  // ignored, since any text left in `failure` makes the command fail at the end; a later error
  // replaces an earlier one.
  output->SetErrorHandler([&](const midiout::OutputError& e) {
    if (e.code != midiout::kInformation) failure = e.text;
  });
  base::Result<int> chosen = ChoosePort(a.port, PortNames(*output));
  if (!chosen) {
    Say(chosen.error().text);
    return kExitBadFile;
  }
  const std::string name = output->PortName(*chosen);
  // The handler may have received no text, so there is a message of our own to fall back on.
  if (!output->OpenPort({name, *chosen})) {
    Say(failure.empty() ? "cannot open '" + name + "'" : failure);
    return kExitBadFile;
  }
  // The wait comes after `OpenPort` because others can connect to mwsyx's own port only once it
  // exists.
  if (*chosen == kOwnPort && !WaitForListener(*output, name, a.wait_s, failure)) {
    output->Close();
    return kExitBadFile;
  }
  output->SetSysexPause(std::chrono::milliseconds(a.pause_ms));
  Say("sending " + Plural(messages.size(), "message") + " (" + Plural(bytes, "byte") + ") to '" +
      name + "'");
  // On a terminal the progress redraws one line with a carriage return; in a log or a pipe each
  // message gets a line of its own.
  const bool live = ::isatty(STDERR_FILENO) != 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // Messages go out one at a time, as spans of length 1, so that progress can be shown and a
    // failure can name its message: index 2 of 5 is reported as "message 3 of 5".
    if (!output->SendSysexAll(std::span(&messages[i], 1))) {
      // Ends the unfinished progress line, or the error text would be written onto it.
      if (live) std::fputc('\n', stderr);
      Say("message " + std::to_string(i + 1) + " of " + std::to_string(messages.size()) +
          " not sent: " + failure);
      output->Close();
      return kExitBadFile;
    }
    if (live) {
      std::fprintf(stderr, "\r%s: sent %zu of %zu", kName, i + 1, messages.size());
    } else {
      std::fprintf(stderr, "%s: sent %zu of %zu\n", kName, i + 1, messages.size());
    }
  }
  if (live) std::fputc('\n', stderr);
  output->Close();
  // An error may reach the handler although each send returned true. Testing after `Close` also
  // catches one raised while closing.
  if (!failure.empty()) {
    Say(failure);
    return kExitBadFile;
  }
  return kExitOk;
}

}  // namespace

Command AddPortsCommand(CLI::App& app) {
  // The flag is written during parsing, after this function has returned, so it needs storage that
  // the lambda shares.
  auto inputs = std::make_shared<bool>(false);
  CLI::App* cli = app.add_subcommand(
      "ports",
      "Lists the MIDI output ports (ALSA sequencer, or JACK with MIDIOUT_API=jack):\n"
      "number and name, one a line.");
  cli->add_flag("--in", *inputs, "List the input ports instead, for receive and backup");
  return {cli, [inputs] { return Ports(*inputs); }};
}

Command AddSendCommand(CLI::App& app) {
  auto a = std::make_shared<SendArguments>();
  CLI::App* cli = app.add_subcommand(
      "send",
      "Sends the messages of the files through a MIDI output, in order, with the\n"
      "progress on standard error. Every message is checked first: if one is bad,\n"
      "nothing is sent.");
  AddFileArguments(cli, *a);
  cli->add_option("--port", a->port,
                  "Output port: its full name as 'mwsyx ports' lists it, a part of the name\n"
                  "that only one port has, or -1 for mwsyx's own port")
      ->required();
  cli->add_option("--pause", a->pause_ms,
                  "Milliseconds between messages, for instruments that drop dumps sent back to\n"
                  "back (default 0)")
      ->check(WholeNumber(0, kMaxPauseMs));
  // Zero is allowed and passes a wait of 0 ms to `WaitForConnection`.
  cli->add_option("--wait", a->wait_s,
                  "With --port -1: seconds to wait for something to connect to mwsyx's own\n"
                  "port before sending (default 10); nothing connected in time is a failure")
      ->check(CLI::Range(0.0, kMaxWaitS));
  return {cli, [a] { return Send(*a); }};
}

}  // namespace mwsyx
