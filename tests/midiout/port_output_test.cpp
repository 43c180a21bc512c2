// The output's own rules, over a scripted backend: which port a listing
// index means, what is reported and how, pacing, and that nothing thrown
// escapes.
#include "midiout/port_output.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "output_helpers.h"

namespace midiout {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Drives a PortOutput over a backend that does no MIDI at all and checks what the caller gets
// back, what is reported and what reaches the backend. A test writes failures into a Script, calls
// the output, then reads the Script's records and the report log. The Script is shared between the
// test and the backend, so it can be changed while a port is open and read after the output is
// gone. Failures held in optional slots happen once, while the throw settings and refuse_after
// stay in force until changed. Pacing is judged by the times the backend notes for each send and
// drain.
enum class Throw { None, StdException, Other };

// A scripted failure, taken once.
using Scripted = std::optional<base::Error>;

// The slot is emptied before the error is returned, so the next call of the same kind succeeds
// without the test clearing anything.
base::Result<> Take(Scripted& slot) {
  if (Scripted e = std::exchange(slot, std::nullopt)) return *e;
  return {};
}

// The fields down to throw_in_send tell the backend how to behave; those from connected on record
// what it was asked to do.
struct Script {
  std::vector<std::string> ports;
  Scripted connect_failure;
  Scripted send_failure;
  Scripted poll_result;
  Scripted drain_failure;
  // A fixed answer for Unsent(); it does not follow from sent, so a case can claim any number
  // still queued.
  std::size_t unsent = 0;
  std::size_t connections = 0;
  // After this many messages are taken, Send fails with `refusal` without
  // taking the message.
  std::size_t refuse_after = SIZE_MAX;
  // Returned by copy at each refused Send and never used up, unlike the Scripted slots.
  base::Error refusal = Failure(kSendFailed, "");
  Throw throw_in_list = Throw::None;
  Throw throw_in_connect = Throw::None;
  Throw throw_in_send = Throw::None;

  // Names are added before the port is looked up, so failed attempts are in here too.
  std::vector<std::string> connected;
  int virtual_opens = 0;
  int closes = 0;
  // Holds a message even when send_failure makes its Send fail; a message stopped by refuse_after
  // or by a throw is not added.
  std::vector<std::vector<std::uint8_t>> sent;
  std::vector<Clock::time_point> send_times;
  std::vector<Clock::time_point> drain_times;
};

void MaybeThrow(Throw t) {
  if (t == Throw::StdException) throw std::runtime_error("scripted failure");
  // An int does not derive from std::exception, so only a catch-all handler stops it.
  if (t == Throw::Other) throw 42;
}

class ScriptedBackend final : public Backend {
 public:
  explicit ScriptedBackend(std::shared_ptr<Script> s) : s_(std::move(s)) {}
  base::Result<> ListPorts(std::vector<std::string>& names) override {
    MaybeThrow(s_->throw_in_list);
    names = s_->ports;
    return {};
  }
  base::Result<> Connect(const std::string& port_name) override {
    MaybeThrow(s_->throw_in_connect);
    s_->connected.push_back(port_name);
    // A port missing from the list fails first and leaves connect_failure in its slot for a later
    // call.
    if (std::find(s_->ports.begin(), s_->ports.end(), port_name) == s_->ports.end()) {
      return Failure(kNoSuchPort, "the port is no longer there");
    }
    return Take(s_->connect_failure);
  }
  base::Result<> OpenVirtual() override {
    ++s_->virtual_opens;
    return {};
  }
  void Close() override { ++s_->closes; }
  base::Result<> Send(std::span<const std::uint8_t> message) override {
    MaybeThrow(s_->throw_in_send);
    // sent stops growing once this matches, so every later Send is refused as well. With
    // refuse_after 2, messages 1 and 2 are taken and the third is refused.
    if (s_->sent.size() == s_->refuse_after) return s_->refusal;
    s_->send_times.push_back(Clock::now());
    // The span only views the caller's bytes, so they are copied to outlive the call.
    s_->sent.emplace_back(message.begin(), message.end());
    return Take(s_->send_failure);
  }
  base::Result<> Drain() override {
    // The time is noted before the outcome is known, so a failed drain is counted as well.
    s_->drain_times.push_back(Clock::now());
    return Take(s_->drain_failure);
  }
  base::Result<> Poll() override { return Take(s_->poll_result); }
  base::Result<> CountConnections(std::size_t& count) override {
    count = s_->connections;
    return {};
  }
  std::size_t Unsent() const override { return s_->unsent; }

 private:
  std::shared_ptr<Script> s_;
};

// A complete SysEx message: 0xF0, data bytes below 0x80, 0xF7. Its length is the "7 bytes" in the
// expected report texts.
const std::vector<std::uint8_t> kDump = {0xF0, 0x3E, 0x00, 0x00, 0x44, 0x01, 0xF7};

// Members are destroyed in reverse order, so out goes before log. The handler that Attach installs
// points at log, which must therefore be declared ahead of out.
class PortOutputTest : public testing::Test {
 protected:
  PortOutputTest() {
    script->ports = {"synth:in", "sampler:in"};
    out = std::make_unique<PortOutput>("prog", std::make_unique<ScriptedBackend>(script), "");
    log.Attach(*out);
  }
  std::shared_ptr<Script> script = std::make_shared<Script>();
  outtest::ReportLog log;
  std::unique_ptr<PortOutput> out;
};

TEST_F(PortOutputTest, OwnPortComesFirstAndListedPortsFollow) {
  // The count leaves out the output's own port, which is reached as -1.
  ASSERT_EQ(out->PortCount(), 2);
  EXPECT_EQ(out->PortName(-1), "prog (own virtual port)");
  EXPECT_EQ(out->PortName(0), "synth:in");
  EXPECT_EQ(out->PortName(1), "sampler:in");
  EXPECT_TRUE(out->Open(-1));
  EXPECT_EQ(script->virtual_opens, 1);
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST_F(PortOutputTest, IndexMeansThePortOfTheLastListing) {
  ASSERT_EQ(out->PortCount(), 2);
  script->ports = {"sampler:in"};  // the synth was unplugged after the menu was filled

  EXPECT_EQ(out->PortName(0), "synth:in");
  // The index is looked up in the names kept from the last PortCount. Asking the backend's present
  // list would have opened "sampler:in", which is now its number 0.
  EXPECT_FALSE(out->Open(0));
  EXPECT_EQ(script->connected, std::vector<std::string>{"synth:in"});
  ASSERT_EQ(log.reports.size(), 1u);
  EXPECT_EQ(log.reports[0].code, kNoSuchPort);
  EXPECT_EQ(log.reports[0].text,
            "MIDI port \"synth:in\": cannot open: the port is no longer there");

  // Counting again takes a new listing, and from here on index 0 means "sampler:in".
  ASSERT_EQ(out->PortCount(), 1);
  EXPECT_TRUE(out->Open(0));
  EXPECT_EQ(script->connected.back(), "sampler:in");
}

// With two ports the valid indexes are -1, 0 and 1. The values -2 and 2 lie just outside at either
// end, and 1000 is far off.
class PortIndexOutside : public PortOutputTest, public testing::WithParamInterface<int> {};

TEST_P(PortIndexOutside, IsReportedWithTheIndex) {
  const int index = GetParam();
  ASSERT_EQ(out->PortCount(), 2);
  EXPECT_EQ(out->PortName(index), "");
  EXPECT_FALSE(out->Open(index));
  // One report comes from PortName and one from Open, so even asking for a name is reported when
  // the index is wrong.
  ASSERT_EQ(log.reports.size(), 2u) << log.Text();
  for (const auto& r : log.reports) {
    EXPECT_EQ(r.code, kNoSuchPort);
    EXPECT_NE(r.text.find("MIDI port " + std::to_string(index) + ":"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("-1 to 1"), std::string::npos) << r.text;
  }
  EXPECT_TRUE(script->connected.empty());
}

INSTANTIATE_TEST_SUITE_P(Indexes, PortIndexOutside, testing::Values(-2, 2, 1000));

TEST_F(PortOutputTest, APortIdentityOpensThePortByNameAfterTheListMoved) {
  // Ports() puts the own port first, so listed[k] carries index k - 1.
  const std::vector<PortId> listed = out->Ports();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], (PortId{"prog (own virtual port)", -1}));
  EXPECT_EQ(listed[2], (PortId{"sampler:in", 1}));
  // A port came; "sampler:in" is number 2 now.
  script->ports = {"new:in", "synth:in", "sampler:in"};
  // The stored index 1 now belongs to "synth:in", so connecting to "sampler:in" shows that the
  // name decides.
  ASSERT_TRUE(out->OpenPort(listed[2])) << log.Text();
  EXPECT_EQ(script->connected, std::vector<std::string>{"sampler:in"});
  ASSERT_TRUE(out->OpenPort(listed[0])) << log.Text();
  EXPECT_EQ(script->virtual_opens, 1);
  EXPECT_TRUE(log.reports.empty()) << log.Text();

  script->ports = {"new:in"};
  EXPECT_FALSE(out->OpenPort(listed[1]));
  // The own port was open until the failed OpenPort; it is not kept or restored.
  EXPECT_FALSE(out->IsOpen());
  ASSERT_EQ(log.reports.size(), 1u) << log.Text();
  EXPECT_EQ(log.reports[0].code, kNoSuchPort);
  EXPECT_EQ(log.reports[0].text,
            "MIDI port \"synth:in\": cannot open: the port is no longer there");
}

TEST_F(PortOutputTest, OpeningClosesTheOpenPortFirst) {
  ASSERT_TRUE(out->Open(0));
  ASSERT_TRUE(out->Open(1));
  // The first Open had nothing to close, so the single close belongs to the switch from port 0 to
  // port 1.
  EXPECT_EQ(script->closes, 1);
  EXPECT_EQ(script->connected, (std::vector<std::string>{"synth:in", "sampler:in"}));
  out->Close();
  out->Close();  // closing twice is fine
  // One close from the switch and one from the first Close(). The second Close() does not reach
  // the backend.
  EXPECT_EQ(script->closes, 2);
  EXPECT_FALSE(out->IsOpen());
}

TEST_F(PortOutputTest, MessagesReachTheBackendUnchanged) {
  ASSERT_TRUE(out->Open(0));
  EXPECT_TRUE(out->SendSysex(kDump));
  EXPECT_TRUE(out->SendShort(0x90, 67, 127));
  EXPECT_EQ(script->sent, (std::vector<std::vector<std::uint8_t>>{kDump, {0x90, 67, 127}}));
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST_F(PortOutputTest, SendingWithNoPortOpenDropsWithCode8) {
  EXPECT_FALSE(out->SendSysex(kDump));  // before any open
  ASSERT_TRUE(out->Open(0));
  out->Close();
  // The report gives the bytes in hex: 60 is 3C and 127 is 7F.
  EXPECT_FALSE(out->SendShort(0x80, 60, 127));  // after close
  EXPECT_TRUE(script->sent.empty());
  // Each dropped message has its own report, including the one sent before any port was opened.
  ASSERT_EQ(log.reports.size(), 2u);
  EXPECT_EQ(log.reports[0].code, kDroppedNoPort);
  EXPECT_EQ(log.reports[0].text, "No MIDI port is open: SysEx message of 7 bytes dropped");
  EXPECT_EQ(log.reports[1].code, kDroppedNoPort);
  EXPECT_EQ(log.reports[1].text, "No MIDI port is open: channel message 80 3C 7F dropped");
}

TEST_F(PortOutputTest, InvalidMessagesNeverReachTheBackend) {
  ASSERT_TRUE(out->Open(0));
  // Lacks the closing 0xF7.
  EXPECT_FALSE(out->SendSysex(std::vector<std::uint8_t>{0xF0, 0x3E, 0x00}));
  // In MIDI a program change (0xC0) has one data byte, and it is refused in this three-byte form.
  EXPECT_FALSE(out->SendShort(0xC0, 5, 0));
  EXPECT_TRUE(script->sent.empty());
  ASSERT_EQ(log.reports.size(), 2u);
  for (const auto& r : log.reports) {
    EXPECT_EQ(r.code, kInvalidMessage);
    // rfind with start 0 can match only at the very beginning, so this tests for a prefix.
    EXPECT_EQ(r.text.rfind("MIDI port \"synth:in\": ", 0), 0u) << r.text;
  }
  EXPECT_TRUE(out->IsOpen());
}

TEST_F(PortOutputTest, FailuresNameThePortAndTheCause) {
  script->connect_failure = Failure(kOpenFailed, "the device is busy");
  EXPECT_FALSE(out->Open(0));
  EXPECT_FALSE(out->IsOpen());
  // Succeeds because the scripted failure was used up by the first Open.
  ASSERT_TRUE(out->Open(0));
  script->send_failure = Failure(kSendFailed, "the queue refused it");
  EXPECT_FALSE(out->SendShort(0x90, 60, 127));
  EXPECT_TRUE(out->IsOpen());  // a failed send leaves the port open

  ASSERT_EQ(log.reports.size(), 2u) << log.Text();
  EXPECT_EQ(log.reports[0].code, kOpenFailed);
  EXPECT_EQ(log.reports[0].text, "MIDI port \"synth:in\": cannot open: the device is busy");
  EXPECT_EQ(log.reports[1].code, kSendFailed);
  EXPECT_EQ(log.reports[1].text,
            "MIDI port \"synth:in\": channel message 90 3C 7F not sent: the queue refused it");
}

TEST_F(PortOutputTest, LostPortDuringASendClosesIt) {
  ASSERT_TRUE(out->Open(1));
  script->send_failure = Failure(kPortLost, "the server stopped");
  EXPECT_FALSE(out->SendSysex(kDump));
  EXPECT_FALSE(out->IsOpen());
  // The output itself closes the backend when a send fails with kPortLost; after kSendFailed the
  // port stays open.
  EXPECT_EQ(script->closes, 1);
  EXPECT_FALSE(out->SendSysex(kDump));
  ASSERT_EQ(log.reports.size(), 2u) << log.Text();
  EXPECT_EQ(log.reports[0].code, kPortLost);
  EXPECT_EQ(log.reports[0].text,
            "MIDI port \"sampler:in\": SysEx message of 7 bytes not sent: the server stopped; the "
            "port is closed");
  EXPECT_EQ(log.reports[1].code, kDroppedNoPort);
}

TEST_F(PortOutputTest, WhatWasNoticedInTheBackgroundIsReportedAtTheNextCall) {
  ASSERT_TRUE(out->Open(0));
  script->poll_result = Failure(kPortLost, "the port vanished");
  // The output polls before it sends. The loss is reported and the port closed first, and then the
  // message itself is dropped with a second report.
  EXPECT_FALSE(out->SendShort(0x90, 60, 127));
  EXPECT_TRUE(script->sent.empty());
  ASSERT_EQ(log.reports.size(), 2u) << log.Text();
  EXPECT_EQ(log.reports[0].code, kPortLost);
  EXPECT_EQ(log.reports[0].text, "MIDI port \"synth:in\": the port vanished; the port is closed");
  EXPECT_EQ(log.reports[1].code, kDroppedNoPort);
  EXPECT_FALSE(out->IsOpen());
}

TEST_F(PortOutputTest, BackgroundNoticesAreReportedWhenAsked) {
  ASSERT_TRUE(out->Open(0));
  out->ReportNoticed();
  EXPECT_TRUE(log.reports.empty()) << log.Text();
  script->poll_result = Failure(kPortLost, "the JACK server \"x\" stopped");
  out->ReportNoticed();
  // The loss has been told and the port is closed, so asking again adds nothing.
  out->ReportNoticed();
  ASSERT_EQ(log.reports.size(), 1u) << log.Text();
  EXPECT_EQ(log.reports[0].code, kPortLost);
  EXPECT_EQ(log.reports[0].text,
            "MIDI port \"synth:in\": the JACK server \"x\" stopped; the port is closed");
  EXPECT_FALSE(out->IsOpen());
  EXPECT_TRUE(script->sent.empty());
}

std::vector<std::vector<std::uint8_t>> FiveDumps() {
  std::vector<std::vector<std::uint8_t>> dumps;
  // Byte 5 differs in each dump, so a swapped or repeated message shows up when the contents are
  // compared.
  for (std::uint8_t i = 0; i < 5; ++i) dumps.push_back({0xF0, 0x3E, 0x00, 0x00, 0x44, i, 0xF7});
  return dumps;
}

// Plain values for the table below; the test turns them into an error with Failure. An empty pair
// of braces serves the cases in which nothing is refused.
struct Refusal {
  ReportCode code = kSendFailed;
  const char* cause = "";
};

// One row of the batch test: how the backend behaves, then the expected result of SendSysexAll,
// its report and whether the port survives.
struct BatchCase {
  const char* label;
  bool open;
  std::size_t refuse_after;  // SIZE_MAX: every message is taken
  Refusal refusal;
  Scripted drain_failure;
  // Counts towards the number in the report when the port is lost: in LostAtTheThird, 3 messages
  // were never taken and 1 is still queued, which gives 4 of 5.
  std::size_t still_queued;  // what the backend says has not left
  int invalid_at;            // -1: all valid
  bool left;
  // How many messages the backend took, which is not how many left it. StallWhileDraining has 5
  // taken and 3 of them still queued.
  std::size_t sent;
  ReportCode code;  // of the one report; kInformation: no report
  const char* text;
  bool open_after;
  // GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
  // bytes of the struct.
  friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.label; }
};

class SysexBatch : public PortOutputTest, public testing::WithParamInterface<BatchCase> {};

// Runs one row: sets up the script, sends five dumps as a batch, then compares the result, the
// messages taken, the drain, the report and the port's state.
TEST_P(SysexBatch, EndsOnceAllHaveLeftOrSaysHowManyWereNotSent) {
  const BatchCase& c = GetParam();
  if (c.open) {
    ASSERT_TRUE(out->Open(0));
  }
  script->refuse_after = c.refuse_after;
  script->refusal = Failure(c.refusal.code, c.refusal.cause);
  script->drain_failure = c.drain_failure;
  script->unsent = c.still_queued;
  auto dumps = FiveDumps();
  // Spoils byte 3, counted from 0, with a value too high for a data byte. Messages are numbered
  // from 1 in the report, so index 3 appears as "message 4". The whole batch is checked before the
  // first send, which is why that row expects nothing sent.
  if (c.invalid_at >= 0) dumps[static_cast<std::size_t>(c.invalid_at)][3] = 0x80;

  EXPECT_EQ(out->SendSysexAll(dumps), c.left);

  ASSERT_EQ(script->sent.size(), c.sent);
  // What was taken must be the first c.sent dumps, in order and unchanged.
  for (std::size_t i = 0; i < c.sent; ++i) EXPECT_EQ(script->sent[i], dumps[i]) << i;
  // Success means drained after the last message, not merely queued.
  if (c.left) {
    // One drain serves the whole batch; it is not repeated after each message.
    ASSERT_EQ(script->drain_times.size(), 1u);
    EXPECT_GE(script->drain_times[0], script->send_times.back());
  }
  // kInformation marks a row without a report, so its text is not compared.
  if (c.code == kInformation) {
    EXPECT_TRUE(log.reports.empty()) << log.Text();
  } else {
    ASSERT_EQ(log.reports.size(), 1u) << log.Text();
    EXPECT_EQ(log.reports[0].code, c.code);
    EXPECT_EQ(log.reports[0].text, c.text);
  }
  EXPECT_EQ(out->IsOpen(), c.open_after);
}

// The count of unsent messages depends on whether the port survives. RefusedAtTheThird keeps it
// open, so the 2 queued messages can still leave and only 5 - 2 = 3 are reported. With the port
// lost, queued messages are added. StallOnceAllHaveLeft has none queued, so the call returns true
// although the port is closed and reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, SysexBatch,
    testing::Values(
        BatchCase{
            "AllLeave", true, SIZE_MAX, {}, std::nullopt, 0, -1, true, 5, kInformation, "", true},
        BatchCase{"StallWhileDraining",
                  true,
                  SIZE_MAX,
                  {},
                  Failure(kPortLost, "the server stopped running its cycles"),
                  3,
                  -1,
                  false,
                  5,
                  kPortLost,
                  "MIDI port \"synth:in\": 3 of 5 SysEx messages not sent: the server stopped "
                  "running its cycles; the port is closed",
                  false},
        // The stall is found only after the last message left: a success,
        // and the port it cost is still told.
        BatchCase{"StallOnceAllHaveLeft",
                  true,
                  SIZE_MAX,
                  {},
                  Failure(kPortLost, "the server stopped running its cycles"),
                  0,
                  -1,
                  true,
                  5,
                  kPortLost,
                  "MIDI port \"synth:in\": the server stopped running its cycles; the port is "
                  "closed",
                  false},
        BatchCase{"LostAtTheThird",
                  true,
                  2,
                  {kPortLost, "the server stopped"},
                  std::nullopt,
                  1,
                  -1,
                  false,
                  2,
                  kPortLost,
                  "MIDI port \"synth:in\": 4 of 5 SysEx messages not sent: the server stopped; the "
                  "port is closed",
                  false},
        BatchCase{"RefusedAtTheThird",
                  true,
                  2,
                  {kSendFailed, "too large"},
                  std::nullopt,
                  2,
                  -1,
                  false,
                  2,
                  kSendFailed,
                  "MIDI port \"synth:in\": 3 of 5 SysEx messages not sent: too large",
                  true},
        BatchCase{"NoPortOpen",
                  false,
                  SIZE_MAX,
                  {},
                  std::nullopt,
                  0,
                  -1,
                  false,
                  0,
                  kDroppedNoPort,
                  "No MIDI port is open: 5 SysEx messages dropped",
                  false},
        BatchCase{"OneNotWhole",
                  true,
                  SIZE_MAX,
                  {},
                  std::nullopt,
                  0,
                  3,
                  false,
                  0,
                  kInvalidMessage,
                  "MIDI port \"synth:in\": none of 5 SysEx messages sent: message 4: byte 3 of "
                  "the SysEx message is 0x80; data bytes must be below 0x80",
                  true}),
    [](const testing::TestParamInfo<BatchCase>& param_info) {
      // The label becomes part of the test's name, so it must be unique in the suite and hold only
      // letters, digits and underscores.
      return std::string(param_info.param.label);
    });

enum class Step { List, Connect, Send };

struct ThrowCase {
  const char* label;
  Step step;
  Throw kind;
  ReportCode code;
  friend void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.label; }
};

class ThrownInBackend : public PortOutputTest, public testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrownInBackend, BecomesAReportAndNeverEscapes) {
  const ThrowCase& c = GetParam();
  // Only the Send cases need a port open first. The throw is set afterwards, and the other two
  // cases must fail in the listing or the opening itself.
  if (c.step == Step::Send) {
    ASSERT_TRUE(out->Open(0));
  }
  (c.step == Step::List      ? script->throw_in_list
   : c.step == Step::Connect ? script->throw_in_connect
                             : script->throw_in_send) = c.kind;
  // Starts as true so that the false expected below has to come from the call.
  bool result = true;
  EXPECT_NO_THROW({
    switch (c.step) {
      case Step::List:
        // PortCount has no bool result; a count of 0 stands for failure here.
        result = out->PortCount() != 0;
        break;
      case Step::Connect:
        result = out->Open(0);
        break;
      case Step::Send:
        result = out->SendSysex(kDump);
        break;
    }
  });
  EXPECT_FALSE(result);
  ASSERT_EQ(log.reports.size(), 1u) << log.Text();
  EXPECT_EQ(log.reports[0].code, c.code);
  EXPECT_NE(log.reports[0].text.find("internal error"), std::string::npos) << log.reports[0].text;
}

// The code follows the step that threw and not the kind of exception: connect_std and
// connect_other both expect kOpenFailed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThrownInBackend,
    testing::Values(ThrowCase{"list_std", Step::List, Throw::StdException, kNoMidiSystem},
                    ThrowCase{"connect_std", Step::Connect, Throw::StdException, kOpenFailed},
                    ThrowCase{"connect_other", Step::Connect, Throw::Other, kOpenFailed},
                    ThrowCase{"send_std", Step::Send, Throw::StdException, kSendFailed},
                    ThrowCase{"send_other", Step::Send, Throw::Other, kSendFailed}),
    [](const testing::TestParamInfo<ThrowCase>& param_info) {
      return std::string(param_info.param.label);
    });

TEST_F(PortOutputTest, PauseRunsFromWhenTheLastSysexLeft) {
  constexpr auto kPause = 40ms;
  // Set before any port is open, and still in force after Open.
  out->SetSysexPause(kPause);
  ASSERT_TRUE(out->Open(0));
  ASSERT_TRUE(out->SendSysex(kDump));
  ASSERT_TRUE(out->SendShort(0x90, 60, 127));  // channel messages are not paced
  ASSERT_TRUE(out->SendSysex(kDump));
  ASSERT_TRUE(out->SendSysex(kDump));
  ASSERT_EQ(script->send_times.size(), 4u);
  ASSERT_EQ(script->drain_times.size(), 3u);  // each SysEx is waited out
  // Sends 0, 2 and 3 are SysEx and send 1 is the channel message, so send 2 is measured from drain
  // 0 and send 3 from drain 1. Only a lower bound is tested, so a slow machine cannot make this
  // fail.
  EXPECT_GE(script->send_times[2] - script->drain_times[0], kPause);
  EXPECT_GE(script->send_times[3] - script->drain_times[1], kPause);
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST_F(PortOutputTest, NoPauseMeansNoWaitingForMessagesToLeave) {
  ASSERT_TRUE(out->Open(0));
  ASSERT_TRUE(out->SendSysex(kDump));
  ASSERT_TRUE(out->SendSysex(kDump));
  // SendSysex drains only when a pause is set. SendSysexAll drains in either case, as the AllLeave
  // row shows.
  EXPECT_TRUE(script->drain_times.empty());
}

TEST_F(PortOutputTest, NegativePauseIsReportedAndMeansNoPause) {
  out->SetSysexPause(-5ms);
  ASSERT_EQ(log.reports.size(), 1u);
  EXPECT_EQ(log.reports[0].code, kInvalidSetting);
  EXPECT_NE(log.reports[0].text.find("-5 ms"), std::string::npos) << log.reports[0].text;
  ASSERT_TRUE(out->Open(0));
  ASSERT_TRUE(out->SendSysex(kDump));
  ASSERT_TRUE(out->SendSysex(kDump));
  EXPECT_TRUE(script->drain_times.empty());
}

TEST_F(PortOutputTest, DestructionClosesThePortWithoutReports) {
  ASSERT_TRUE(out->Open(0));
  // The backend goes too, but the test still holds the Script and can read the close count.
  out.reset();
  EXPECT_EQ(script->closes, 1);
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST(PortOutputWithoutSystem, HasOnlyItsOwnPortAndSaysWhyNothingOpens) {
  // A null backend stands for a missing MIDI system; the third argument is the reason, repeated in
  // the report when an open fails.
  PortOutput out("prog", nullptr, "the ALSA sequencer is not available (/dev/snd/seq: gone)");
  outtest::ReportLog log;
  log.Attach(out);
  EXPECT_EQ(out.PortCount(), 0);
  EXPECT_EQ(out.PortName(-1), "prog (own virtual port)");
  EXPECT_FALSE(out.Open(-1));
  EXPECT_FALSE(out.SendShort(0xB0, 123, 0));
  // PortCount and PortName(-1) add no report; the two are from Open and SendShort.
  ASSERT_EQ(log.reports.size(), 2u) << log.Text();
  EXPECT_EQ(log.reports[0].code, kNoMidiSystem);
  EXPECT_EQ(log.reports[0].text,
            "MIDI port \"prog (own virtual port)\": cannot open: the ALSA sequencer is not "
            "available (/dev/snd/seq: gone)");
  EXPECT_EQ(log.reports[1].code, kDroppedNoPort);
}

}  // namespace
}  // namespace midiout
