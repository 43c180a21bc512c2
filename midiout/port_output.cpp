/*
 * Checks messages, paces SysEx, hands both kinds of message to the backend and turns failures into
 * reports that name the port. SendShort and SendSysex go through Send, while SendSysexAll runs its
 * own loop over a whole batch; both paths end in SendOne, which keeps the pacing state. The holder
 * is polled before anything is sent, so a port lost in the meantime is noticed first. Reports
 * collect in a local list that is delivered last, after the port's state is settled.
 */
#include "midiout/port_output.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include "midiout/guarded.h"
#include "midiout/message_check.h"

namespace midiout {
namespace {

std::string DescribeShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // Each byte prints as exactly two hex digits, so the text, such as "channel message 90 3C 7F",
  // is 24 characters plus the terminator and fits the buffer.
  char buf[48];
  std::snprintf(buf, sizeof buf, "channel message %02X %02X %02X", status, data1, data2);
  return buf;
}

std::string DescribeSysex(std::size_t size) {
  return "SysEx message of " + std::to_string(size) + " bytes";
}

}  // namespace

PortOutput::PortOutput(std::string client_name, std::unique_ptr<Backend> backend,
                       std::string no_system)
    : HeldPorts(std::move(client_name), std::move(backend), std::move(no_system), "MIDI output",
                "MIDI port") {}

bool PortOutput::Open(int index) {
  Reports reports;
  const bool opened = ports_.Open(index, reports, nullptr);
  // The pause separates SysEx messages to the same port, so the first one to a new port does not
  // wait.
  if (opened) last_sysex_out_.reset();
  Deliver(reports);
  return opened;
}

void PortOutput::Close() {
  Reports reports;
  Guarded(reports, kSendFailed, "MIDI port \"" + ports_.OpenName() + "\": closing", [&] {
    ports_.Poll(reports);
    ports_.Close();
  });
  Deliver(reports);
}

void PortOutput::SendFailed(const base::Error& failure, const std::string& what, Reports& reports) {
  PortFailed(failure, what + " not sent: ", reports);
}

// With kPortLost the holder still counts the port as open, unlike after a loss found by Poll, so
// it is closed here. Any other code leaves the port open for the next message.
void PortOutput::PortFailed(const base::Error& failure, const std::string& lead, Reports& reports) {
  const ReportCode code = CodeOf(failure);
  std::string text = PortLabel(ports_.OpenName()) + ": " + lead + failure.text;
  if (code == kPortLost) {
    ports_.Close();
    text += "; the port is closed";
  }
  reports.push_back({code, std::move(text)});
}

base::Result<> PortOutput::SendOne(std::span<const std::uint8_t> message, bool is_sysex,
                                   std::size_t& taken) {
  // Without a pause, a SysEx message is neither delayed nor drained. With a pause of 50 ms and the
  // last SysEx out at 100 ms, a call at 120 ms waits until 150 ms, and one at 180 ms goes at once.
  const bool paced = is_sysex && pause_.count() > 0;
  if (paced && last_sysex_out_) std::this_thread::sleep_until(*last_sysex_out_ + pause_);
  if (base::Result<> sent = backend_->Send(message); !sent) return sent;
  // Counted before the drain, so a message whose drain fails still counts as taken; SendSysexAll
  // relies on this to work out what is missing.
  ++taken;
  if (paced) {
    // The pause counts from the moment the message has left, not from
    // when it was queued.
    if (base::Result<> drained = backend_->Drain(); !drained) return drained;
    last_sysex_out_ = std::chrono::steady_clock::now();
  }
  return {};
}

bool PortOutput::Send(std::span<const std::uint8_t> message, bool is_sysex, const std::string& what,
                      const base::Result<>& check) {
  Reports reports;
  bool sent = false;
  Guarded(reports, kSendFailed, PortLabel(ports_.OpenName()) + ": " + what + " not sent", [&] {
    ports_.Poll(reports);
    // Comes before the test for an open port, so an invalid message is reported as such even with
    // none open. Windows do not show kDroppedNoPort, which would hide the mistake.
    if (!check) {
      reports.push_back(
          {kInvalidMessage, ports_.Who() + ": " + what + " not sent: " + check.error().text});
      return;
    }
    if (!ports_.IsOpen()) {
      reports.push_back({kDroppedNoPort, "No MIDI port is open: " + what + " dropped"});
      return;
    }
    std::size_t taken = 0;
    if (base::Result<> one = SendOne(message, is_sysex, taken); !one) {
      SendFailed(one.error(), what, reports);
      return;
    }
    sent = true;
  });
  Deliver(reports);
  return sent;
}

bool PortOutput::SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  const std::uint8_t bytes[] = {status, data1, data2};
  return Send(bytes, false, DescribeShort(status, data1, data2),
              CheckChannelMessage(status, data1, data2));
}

bool PortOutput::SendSysex(std::span<const std::uint8_t> message) {
  return Send(message, true, DescribeSysex(message.size()), CheckSysex(message));
}

bool PortOutput::SendSysexAll(std::span<const std::vector<std::uint8_t>> messages) {
  const std::size_t total = messages.size();
  const std::string what = std::to_string(total) + " SysEx message" + (total == 1 ? "" : "s");
  Reports reports;
  bool left = false;
  Guarded(reports, kSendFailed, PortLabel(ports_.OpenName()) + ": " + what + " not sent", [&] {
    ports_.Poll(reports);
    // All messages are checked before the first one is sent, so an invalid third message cannot
    // leave the device with only the first two. The number in the report counts from 1.
    for (std::size_t i = 0; i < total; ++i) {
      if (const base::Result<> check = CheckSysex(messages[i]); !check) {
        reports.push_back({kInvalidMessage, ports_.Who() + ": none of " + what + " sent: message " +
                                                std::to_string(i + 1) + ": " + check.error().text});
        return;
      }
    }
    if (!ports_.IsOpen()) {
      reports.push_back({kDroppedNoPort, "No MIDI port is open: " + what + " dropped"});
      return;
    }
    std::size_t taken = 0;
    base::Result<> status;
    for (std::size_t i = 0; i < total && status; ++i) status = SendOne(messages[i], true, taken);
    // Waits for the queue to go out, since without a pause the backend has only taken the messages
    // so far. The result then speaks for the whole batch.
    if (status) status = backend_->Drain();
    if (status) {
      left = true;
      return;
    }
    // A lost port drops what was still queued; otherwise the queue still
    // goes out and only the messages not taken are missing.
    const std::size_t dropped =
        CodeOf(status.error()) == kPortLost ? std::min(backend_->Unsent(), taken) : std::size_t{0};
    // Of 5 messages, the third fails, so taken is 2. If the port is still there, 5 - 2 + 0 = 3 are
    // missing; if it was lost with 1 still queued, 5 - 2 + 1 = 4. The cap at taken keeps the
    // result from exceeding total. Unsent() is read before PortFailed closes the port.
    const std::size_t unsent = total - taken + dropped;
    if (unsent == 0) {
      // Everything left before the failure: the upload succeeded, and only
      // what happened to the port is left to tell.
      left = true;
      PortFailed(status.error(), "", reports);
      return;
    }
    SendFailed(status.error(), std::to_string(unsent) + " of " + what, reports);
  });
  Deliver(reports);
  return left;
}

bool PortOutput::WaitForConnection(std::chrono::milliseconds limit) {
  constexpr auto kLookInterval = std::chrono::milliseconds(20);
  Reports reports;
  bool connected = false;
  Guarded(reports, kPortLost, ports_.Who() + ": waiting for a connection", [&] {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      ports_.Poll(reports);
      if (!ports_.IsOpen()) {
        // If the poll has just reported why the port is closed, a second report would only repeat
        // it.
        if (reports.empty()) {
          reports.push_back({kDroppedNoPort, "No MIDI port is open: nothing to wait for"});
        }
        return;
      }
      std::size_t count = 0;
      if (base::Result<> counted = backend_->CountConnections(count); !counted) {
        reports.push_back(
            {CodeOf(counted.error()), PortLabel(ports_.OpenName()) + ": " + counted.error().text});
        return;
      }
      if (count > 0) {
        connected = true;
        return;
      }
      const auto now = std::chrono::steady_clock::now();
      // Tested after the connections are counted, so a limit of 0 still looks once. The sleep
      // below is cut to the time left: with 5 ms to go it asks for 5, not 20.
      if (now >= deadline) return;
      std::this_thread::sleep_for(
          std::min<std::chrono::steady_clock::duration>(kLookInterval, deadline - now));
    }
  });
  Deliver(reports);
  return connected;
}

void PortOutput::SetSysexPause(std::chrono::milliseconds pause) {
  Reports reports;
  Guarded(reports, kInvalidSetting, "MIDI output: setting the SysEx pause", [&] {
    ports_.Poll(reports);
    // A negative pause, such as -5 ms, is reported and replaced by 0, so it also ends a pause set
    // earlier instead of leaving that one in force.
    if (pause.count() < 0) {
      reports.push_back({kInvalidSetting, "MIDI output: a SysEx pause of " +
                                              std::to_string(pause.count()) +
                                              " ms is not possible; no pause is used"});
      pause = std::chrono::milliseconds{0};
    }
    pause_ = pause;
  });
  Deliver(reports);
}

void PortOutput::ReportNoticed() {
  Reports reports;
  // A loss found here closes the port, so later messages are dropped with kDroppedNoPort until
  // Open succeeds again.
  Guarded(reports, kPortLost, "MIDI output: checking the port", [&] { ports_.Poll(reports); });
  Deliver(reports);
}

}  // namespace midiout
