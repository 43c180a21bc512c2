// `mwsyx receive` and `mwsyx backup`: what arrives at a MIDI input, and
// asking the instrument for its user waves and tables.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <tuple>

#include "command_parts.h"
#include "commands.h"
#include "core/backup.h"
#include "core/port_choice.h"
#include "core/port_link.h"
#include "core/slot_list.h"
#include "midiout/create_input.h"
#include "midiout/create_output.h"
#include "sendwt/sysex_reader.h"

namespace mwsyx {
namespace {

// The largest --timeout accepted: one day, in seconds.
constexpr double kMaxTimeoutS = 24 * 3600;
// The wait given to one Receive call. The loop looks at Ctrl-C, a lost port and the timeout
// between calls, so a longer wait would make it slower to react to them.
constexpr auto kLook = std::chrono::milliseconds(100);
// The input's name on the MIDI system, apart from the output's.
const std::string kInputName = std::string(kName) + "-in";

// A signal handler may portably write little more than this type, so the handler sets the flag and
// the receive loop does the rest.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
}

// Ctrl-C ends the wait and keeps what came.
class InterruptCatcher {
 public:
  // The earlier handler is put back at the end of the scope, so Ctrl-C is caught only while an
  // object of this class lives.
  InterruptCatcher() { previous_ = std::signal(SIGINT, OnInterrupt); }
  ~InterruptCatcher() { std::signal(SIGINT, previous_); }

 private:
  void (*previous_)(int);
};

// Names the file for damaged messages after the output: "a.syx" gives "a.rejected.syx", "a.bin"
// gives "a.bin.rejected.syx". The suffix is compared with case, and a name that is just ".syx"
// counts as having none. Standard output has no name to build on, so the program's own is used.
std::string RejectedName(const std::string& out) {
  if (out == "-") return std::string(kName) + ".rejected.syx";
  const std::string ext = ".syx";
  if (out.size() > ext.size() && out.compare(out.size() - ext.size(), ext.size(), ext) == 0) {
    return out.substr(0, out.size() - ext.size()) + ".rejected" + ext;
  }
  return out + ".rejected.syx";
}

// Each SysEx message carries its own start and end bytes, so a .syx file needs nothing between
// them.
std::vector<std::uint8_t> Joined(const std::vector<std::vector<std::uint8_t>>& messages) {
  std::vector<std::uint8_t> all;
  for (const auto& m : messages) all.insert(all.end(), m.begin(), m.end());
  return all;
}

// Number, label and model are added only where the reader found them, so that a damaged message
// can be described too.
std::string Describe(const mw::ReadMessage& m) {
  std::string text = mw::KindName(m.kind);
  if (m.number) text += " " + std::to_string(*m.number);
  if (!m.user_label.empty()) text += " (" + m.user_label + ")";
  if (m.model) text += std::string(" of the ") + mw::TraitsOf(*m.model).name;
  return text;
}

std::string Problems(const mw::ReadMessage& m) {
  std::string text;
  for (const mw::ReadProblem& p : m.problems) text += (text.empty() ? "" : "; ") + p.Text();
  return text;
}

// Writes the messages kept and the damaged ones; false when a write failed.
bool WriteResults(const std::string& out, const std::vector<std::vector<std::uint8_t>>& kept,
                  const std::vector<std::vector<std::uint8_t>>& rejected) {
  bool ok = true;
  // With nothing kept the output is not opened at all, and a file already there stays.
  if (!kept.empty()) {
    if (base::Result<> w = WriteOutput(out, Joined(kept)); !w) {
      Say(out + ": " + w.error().text);
      ok = false;
    } else {
      Say("wrote " + Plural(kept.size(), "message") + " to " +
          (out == "-" ? "standard output" : out));
    }
  }
  // Tried even if the first write failed, so one bad path does not cost the damaged messages as
  // well.
  if (!rejected.empty()) {
    const std::string name = RejectedName(out);
    if (base::Result<> w = WriteOutput(name, Joined(rejected)); !w) {
      Say(name + ": " + w.error().text);
      ok = false;
    } else {
      Say("kept " + Plural(rejected.size(), "damaged message") + " apart in " + name);
    }
  }
  return ok;
}

// Opens the input port `wanted`; reports go to `failure`.
bool OpenInput(midiout::Input& input, const std::string& wanted, const std::string& failure) {
  std::vector<std::string> names;
  const int count = input.PortCount();
  // A name's place in the list is its port number; ChoosePort's result is used as such below, so
  // no port may be skipped here.
  for (int i = 0; i < count; ++i) names.push_back(input.PortName(i));
  base::Result<int> chosen = ChoosePort(wanted, names, "input");
  if (!chosen) {
    Say(chosen.error().text);
    return false;
  }
  const std::string name = input.PortName(*chosen);
  if (!input.OpenPort({name, *chosen})) {
    // The failure string is a reference to the one the caller's error handler fills, so it can
    // hold the reason that arrived during OpenPort. A copy would still be empty.
    Say(failure.empty() ? "cannot open '" + name + "'" : failure);
    return false;
  }
  if (*chosen == kOwnPort) {
    Say("listening on '" + name +
        "': connect the instrument's output to it (a patchbay, "
        "jack_connect or aconnect)");
  } else {
    Say("listening to '" + name + "'");
  }
  return true;
}

// The initial values are the defaults: port -1 is the program's own port, and a timeout or count
// of 0 sets no limit.
struct ReceiveArguments {
  std::string port = "-1";
  double timeout_s = 0;
  std::size_t count = 0;
  std::string out;
};

// Takes messages one at a time, sorts them into kept and damaged, and writes both files only after
// the loop. However the loop ends, by count, timeout, Ctrl-C or a lost port, what came so far is
// written.
int Receive(const ReceiveArguments& a) {
  const std::unique_ptr<midiout::Input> input = midiout::CreateInput(kInputName);
  std::string failure;
  bool lost = false;
  std::size_t dropped = 0;
  // Set before the port is opened, so that the text of a failed opening is there for OpenInput to
  // show. Dropped messages and a lost port are also remembered, as both change the exit status.
  input->SetErrorHandler([&](const midiout::MidiReport& r) {
    if (r.code == midiout::kReceiveDropped) {
      ++dropped;
      Say(r.text);
    } else if (r.code == midiout::kPortLost) {
      lost = true;
      Say(r.text);
    } else if (r.code != midiout::kInformation && r.code != midiout::kDroppedNoPort) {
      failure = r.text;
    }
  });
  if (!OpenInput(*input, a.port, failure)) return kExitBadFile;

  // Installed once the port is open; until then Ctrl-C has its former effect.
  InterruptCatcher catcher;
  std::vector<std::vector<std::uint8_t>> kept, rejected;
  std::size_t channel = 0;
  auto idle_since = std::chrono::steady_clock::now();
  const auto idle_limit = std::chrono::duration<double>(a.timeout_s);
  // Damaged messages count too: with --count 10, nine good and one damaged end the wait.
  while (!interrupted && !lost && (a.count == 0 || kept.size() + rejected.size() < a.count)) {
    // Measured from the last arrival, not from the start: with --timeout 5, something arriving at
    // 3 s moves the end to 8 s.
    if (a.timeout_s > 0 && std::chrono::steady_clock::now() - idle_since >= idle_limit) {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%g s", a.timeout_s);
      Say(std::string("nothing more arrived within ") + limit);
      break;
    }
    std::optional<std::vector<std::uint8_t>> got = input->Receive(kLook);
    if (!got) continue;
    // Set before the kind of message is looked at, so channel messages also put off the timeout.
    idle_since = std::chrono::steady_clock::now();
    if (got->front() != mw::kSysexStart) {
      ++channel;
      continue;
    }
    const mw::SysexRead read = mw::ReadSysex(*got);
    // Taken before the message is stored, so numbering starts at 1 and runs on through good and
    // damaged ones alike.
    const std::size_t number = kept.size() + rejected.size() + 1;
    if (read.messages.empty()) continue;
    const mw::ReadMessage& m = read.messages.front();
    if (m.ok()) {
      Say("message " + std::to_string(number) + ": " + Describe(m));
      kept.push_back(std::move(*got));
    } else {
      Say("message " + std::to_string(number) + " (" + Describe(m) + ", " +
          Plural(got->size(), "byte") + ") is damaged: " + Problems(m) + "; kept apart in " +
          RejectedName(a.out));
      // Moved only after the report above, which still needs the size of the bytes.
      rejected.push_back(std::move(*got));
    }
  }
  input->Close();
  if (channel > 0) Say(Plural(channel, "channel message") + " not kept");
  if (kept.empty() && rejected.empty()) {
    Say("no SysEx message arrived; " + a.out + " not written");
    return kExitBadFile;
  }
  const bool written = WriteResults(a.out, kept, rejected);
  // Good messages have been written by now, but one damaged or dropped message or a lost port
  // still gives kExitBadFile, so a script can tell that the recording is incomplete.
  return written && rejected.empty() && dropped == 0 && !lost ? kExitOk : kExitBadFile;
}

struct BackupArguments {
  std::string port;
  std::string in;
  std::string model;
  int device = 0;
  std::string waves;
  std::string tables;
  std::string out;
};

// Runs in three stages: turn the options into a list of slots, open both ports, then let BackUp
// ask for each slot and sort the outcome into files and a report. Mistakes in the options end with
// kExitUsage before a port is touched.
int BackUpSlots(const BackupArguments& a) {
  // Any text but "mw2" means the Microwave; the option's check lets only "mw" and "mw2" through.
  const mw::Model model = a.model == "mw2" ? mw::Model::MicrowaveII : mw::Model::Microwave;
  const mw::ModelTraits& traits = mw::TraitsOf(model);
  if (!traits.requests) {
    Say(std::string("the ") + traits.name +
        " takes no dump requests; use its own dump functions and 'mwsyx receive' instead");
    return kExitUsage;
  }
  std::vector<Slot> slots;
  // Everything is asked for only if both options are missing: --waves u1-u5 alone leaves the
  // tables out.
  const bool all = a.waves.empty() && a.tables.empty();
  // The full range is written as text, "u1-u61" for 61 user waves, so that it goes through the
  // same ReadSlotList as the user's own.
  const std::string waves = all ? "u1-u" + std::to_string(traits.user_waves.count()) : a.waves;
  const std::string tables = all ? "u1-u" + std::to_string(traits.user_tables.count()) : a.tables;
  for (const auto& [text, option, kind] : {std::tuple{waves, "--waves", SlotKind::Wave},
                                           std::tuple{tables, "--tables", SlotKind::Table}}) {
    if (text.empty()) continue;
    base::Result<std::vector<int>> list = ReadSlotList(text, option, kind, model);
    if (!list) {
      Say(list.error().text);
      return kExitUsage;
    }
    // Waves come before tables, each in the order ReadSlotList gives.
    for (int n : *list) slots.push_back({kind, n});
  }

  std::string failure;
  const std::unique_ptr<midiout::Output> output = midiout::CreateOutput(kName);
  // Both ports' handlers write to the same string, so it holds the latest error of either.
  output->SetErrorHandler([&](const midiout::OutputError& e) {
    if (e.code != midiout::kInformation) failure = e.text;
  });
  std::vector<std::string> out_names;
  const int out_count = output->PortCount();
  for (int i = 0; i < out_count; ++i) out_names.push_back(output->PortName(i));
  base::Result<int> chosen = ChoosePort(a.port, out_names);
  if (!chosen) {
    Say(chosen.error().text);
    return kExitBadFile;
  }
  // This is only a warning: the request can still arrive if the user has connected the ports.
  if (*chosen == kOwnPort) {
    Say("--port needs the instrument's port: a request sent to mwsyx's own port reaches it only "
        "through a patchbay");
  }
  const std::unique_ptr<midiout::Input> input = midiout::CreateInput(kInputName);
  std::size_t dropped = 0;
  input->SetErrorHandler([&](const midiout::MidiReport& r) {
    if (r.code == midiout::kReceiveDropped) ++dropped;
    if (r.code != midiout::kInformation && r.code != midiout::kDroppedNoPort) failure = r.text;
    if (r.code == midiout::kReceiveDropped || r.code == midiout::kPortLost) Say(r.text);
  });
  // The input listens before the first request goes out.
  if (!OpenInput(*input, a.in, failure)) return kExitBadFile;
  const std::string out_name = output->PortName(*chosen);
  if (!output->OpenPort({out_name, *chosen})) {
    Say(failure.empty() ? "cannot open '" + out_name + "'" : failure);
    return kExitBadFile;
  }
  Say("asking '" + out_name + "' for " + Plural(slots.size(), "slot") + " of the " + traits.name +
      " (device " + std::to_string(a.device) + ")");

  // The link works on both open ports, so they are closed only after BackUp has returned.
  PortLink link(*output, *input);
  const Backup backup =
      BackUp(link, model, a.device, slots, [](const std::string& line) { Say(line); });
  output->Close();
  input->Close();
  // The reason is whatever error a port handler stored last.
  if (backup.link_failed) Say("the requests stopped: " + failure);

  std::vector<std::vector<std::uint8_t>> kept(backup.answers.begin(), backup.answers.end());
  std::vector<std::vector<std::uint8_t>> rejected;
  for (const Rejected& r : backup.rejected) {
    Say("damaged message (" + Plural(r.bytes.size(), "byte") + "): " + r.why);
    rejected.push_back(r.bytes);
  }
  Say(std::to_string(backup.answers.size()) + " of " + std::to_string(slots.size()) +
      " slots answered");
  if (!backup.unanswered.empty()) {
    std::string list;
    for (const Slot& s : backup.unanswered) {
      list += (list.empty() ? "" : ", ") + SlotName(model, s);
      // Kind and number must both match, since a wave and a table can bear the same number. The
      // mark tells a slot that answered with damage from one that stayed silent.
      if (std::find_if(backup.damaged.begin(), backup.damaged.end(), [&](const Slot& d) {
            return d.kind == s.kind && d.number == s.number;
          }) != backup.damaged.end()) {
        list += " (damaged answer)";
      }
    }
    Say("did not answer: " + list);
  }
  // WriteResults skips the empty list, so this call can write only the damaged answers, and the
  // output file is left alone.
  if (kept.empty()) {
    Say("nothing answered; " + a.out + " not written");
    WriteResults(a.out, kept, rejected);
    return kExitBadFile;
  }
  const bool written = WriteResults(a.out, kept, rejected);
  // Unlike in Receive, a damaged answer alone does not fail the command: if the slot is not among
  // the unanswered, the backup is complete.
  return written && backup.unanswered.empty() && !backup.link_failed ? kExitOk : kExitBadFile;
}

}  // namespace

Command AddReceiveCommand(CLI::App& app) {
  // Filled by the parser after this function returns and kept alive by the lambda.
  auto a = std::make_shared<ReceiveArguments>();
  CLI::App* cli = app.add_subcommand(
      "receive",
      "Records the SysEx messages that arrive at a MIDI input into a .syx file, each\n"
      "checked as it comes, with a line for each on standard error. A damaged message\n"
      "is named and kept apart in NAME.rejected.syx beside the output. Stops after\n"
      "--count messages, once --timeout passes with nothing arriving, or at Ctrl-C;\n"
      "what arrived is written then. Channel messages are counted, not kept.");
  cli->add_option("--port", a->port,
                  "Input port: its full name as 'mwsyx ports --in' lists it, a part of the\n"
                  "name that only one port has, or -1 (the default) for mwsyx's own port,\n"
                  "for the instrument's output to be connected to");
  // An explicit 0 passes the check and means the same as the default, to wait on.
  cli->add_option("--timeout", a->timeout_s,
                  "Stop once this many seconds pass with nothing arriving (default: wait on)")
      ->check(CLI::Range(0.0, kMaxTimeoutS));
  // The check starts at 1, so a count of 0 can only mean that the option was not given.
  cli->add_option("--count", a->count, "Stop after this many SysEx messages")
      ->check(WholeNumber(1, 1'000'000));
  AddOutput(cli, a->out, "The .syx file");
  return {cli, [a] { return Receive(*a); }};
}

Command AddBackupCommand(CLI::App& app) {
  auto a = std::make_shared<BackupArguments>();
  CLI::App* cli = app.add_subcommand(
      "backup",
      "Asks a Microwave II/XT for its user waves and wavetables, one slot after the\n"
      "other, and writes every answer into one .syx file, which 'mwsyx send' restores.\n"
      "A slot that does not answer within 1 s is asked once more, and is listed at the\n"
      "end if it still does not. Damaged answers are kept apart in NAME.rejected.syx.\n"
      "Without --waves and --tables every user wave and wavetable is asked for.");
  cli->add_option("--port", a->port, "Output port to the instrument, as for 'mwsyx send'")
      ->required();
  cli->add_option("--in", a->in,
                  "Input port from the instrument: its full name as 'mwsyx ports --in' lists\n"
                  "it, or a part of the name that only one port has")
      ->required();
  // Accepting "mw" here leaves the answer to BackUpSlots, which can point to the instrument's own
  // dump functions, where the parser would only reject the word.
  cli->add_option("--model", a->model,
                  "The instrument: mw2 (Microwave II/XT). The Microwave takes no requests;\n"
                  "use its dump functions and 'mwsyx receive'")
      ->required()
      ->check(CLI::IsMember({"mw", "mw2"}));
  cli->add_option("--device", a->device, "SysEx device ID of the instrument 0..127 (default 0)")
      ->check(WholeNumber(0, 127));
  // The text is checked in BackUpSlots and not while parsing, because which numbers are valid
  // depends on --model.
  cli->add_option("--waves", a->waves,
                  std::string("User waves: numbers and ranges such as 1000-1060 or u1-u61,\n"
                              "separated by commas, each number ") +
                      kNumberFormsHelp);
  cli->add_option("--tables", a->tables,
                  "User wavetables, as --waves: 96-127 or u1-u32 on the Microwave II");
  AddOutput(cli, a->out, "The .syx file");
  return {cli, [a] { return BackUpSlots(*a); }};
}

}  // namespace mwsyx
