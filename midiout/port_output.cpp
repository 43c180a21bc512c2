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
    : client_name_(std::move(client_name)),
      backend_(std::move(backend)),
      no_system_(std::move(no_system)) {}

PortOutput::~PortOutput() {
  try {
    if (backend_ && open_) backend_->Close();
  } catch (...) {
    // Nothing can be reported from here.
  }
}

void PortOutput::Deliver(const Reports& reports) const {
  for (const OutputError& r : reports) Report(r.code, r.text);
}

void PortOutput::PollBackend(Reports& reports) {
  if (!backend_) return;
  if (Result noticed = backend_->Poll()) {
    std::string text =
        (open_ ? PortLabel(open_name_) : std::string("MIDI output")) + ": " + noticed->cause;
    if (noticed->code == kPortLost) {
      open_ = false;
      text += "; the port is closed";
    }
    reports.push_back({noticed->code, std::move(text)});
  }
}

void PortOutput::TakeListing() {
  ports_.clear();
  listed_ = true;
  if (!backend_) return;
  std::vector<std::string> names;
  // A system that cannot be listed has no ports; opening one says why.
  if (!backend_->ListPorts(names)) ports_ = std::move(names);
}

std::string PortOutput::NameOf(int index) const {
  if (index == -1) return client_name_ + " (own virtual port)";
  return ports_.at(static_cast<std::size_t>(index));
}

std::string PortOutput::WithNote(const Failure& failure) const {
  if (failure.code != kNoMidiSystem || no_system_.empty()) return failure.cause;
  return failure.cause + "; " + no_system_;
}

int PortOutput::PortCount() {
  Reports reports;
  Guarded(reports, kNoMidiSystem, "MIDI output: listing the ports", [&] {
    PollBackend(reports);
    TakeListing();
  });
  Deliver(reports);
  return static_cast<int>(ports_.size());
}

std::string PortOutput::PortName(int index) {
  Reports reports;
  std::string name;
  Guarded(reports, kNoSuchPort, "MIDI port " + std::to_string(index), [&] {
    PollBackend(reports);
    if (!listed_) TakeListing();
    const int count = static_cast<int>(ports_.size());
    if (index < -1 || index >= count) {
      reports.push_back({kNoSuchPort, "MIDI port " + std::to_string(index) +
                                          ": there is no such port (ports are -1 to " +
                                          std::to_string(count - 1) + ")"});
      return;
    }
    name = NameOf(index);
  });
  Deliver(reports);
  return name;
}

bool PortOutput::Open(int index) {
  Reports reports;
  Guarded(reports, kOpenFailed, "MIDI port " + std::to_string(index) + ": cannot open", [&] {
    PollBackend(reports);
    if (open_) {
      open_ = false;
      backend_->Close();
    }
    if (!listed_) TakeListing();
    const int count = static_cast<int>(ports_.size());
    if (index < -1 || index >= count) {
      reports.push_back({kNoSuchPort, "MIDI port " + std::to_string(index) +
                                          ": cannot open: there is no such port (ports are -1 "
                                          "to " +
                                          std::to_string(count - 1) + ")"});
      return;
    }
    const std::string name = NameOf(index);
    if (!backend_) {
      reports.push_back({kNoMidiSystem, PortLabel(name) + ": cannot open: " + no_system_});
      return;
    }
    Result failed = index == -1 ? backend_->OpenVirtual() : backend_->Connect(ports_[index]);
    if (failed) {
      reports.push_back({failed->code, PortLabel(name) + ": cannot open: " + WithNote(*failed)});
      return;
    }
    open_ = true;
    open_name_ = name;
    last_sysex_out_.reset();
  });
  Deliver(reports);
  return open_;
}

void PortOutput::Close() {
  Reports reports;
  Guarded(reports, kSendFailed, "MIDI port \"" + open_name_ + "\": closing", [&] {
    PollBackend(reports);
    if (!open_) return;
    open_ = false;
    backend_->Close();
  });
  Deliver(reports);
}

std::string PortOutput::Who() const {
  return open_ ? PortLabel(open_name_) : std::string("MIDI output");
}

void PortOutput::SendFailed(const Failure& failure, const std::string& what, Reports& reports) {
  PortFailed(failure, what + " not sent: ", reports);
}

void PortOutput::PortFailed(const Failure& failure, const std::string& lead, Reports& reports) {
  std::string text = PortLabel(open_name_) + ": " + lead + failure.cause;
  if (failure.code == kPortLost) {
    open_ = false;
    backend_->Close();
    text += "; the port is closed";
  }
  reports.push_back({failure.code, std::move(text)});
}

Result PortOutput::SendOne(std::span<const std::uint8_t> message, bool is_sysex,
                           std::size_t& taken) {
  const bool paced = is_sysex && pause_.count() > 0;
  if (paced && last_sysex_out_) std::this_thread::sleep_until(*last_sysex_out_ + pause_);
  if (Result failed = backend_->Send(message)) return failed;
  ++taken;
  if (paced) {
    // The pause counts from the moment the message has left, not from
    // when it was queued.
    if (Result failed = backend_->Drain()) return failed;
    last_sysex_out_ = std::chrono::steady_clock::now();
  }
  return std::nullopt;
}

bool PortOutput::Send(std::span<const std::uint8_t> message, bool is_sysex, const std::string& what,
                      const base::Result<>& check) {
  Reports reports;
  bool sent = false;
  Guarded(reports, kSendFailed, PortLabel(open_name_) + ": " + what + " not sent", [&] {
    PollBackend(reports);
    if (!check) {
      reports.push_back(
          {kInvalidMessage, Who() + ": " + what + " not sent: " + check.error().text});
      return;
    }
    if (!open_) {
      reports.push_back({kDroppedNoPort, "No MIDI port is open: " + what + " dropped"});
      return;
    }
    std::size_t taken = 0;
    if (Result failed = SendOne(message, is_sysex, taken)) {
      SendFailed(*failed, what, reports);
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
  Guarded(reports, kSendFailed, PortLabel(open_name_) + ": " + what + " not sent", [&] {
    PollBackend(reports);
    for (std::size_t i = 0; i < total; ++i) {
      if (const base::Result<> check = CheckSysex(messages[i]); !check) {
        reports.push_back({kInvalidMessage, Who() + ": none of " + what + " sent: message " +
                                                std::to_string(i + 1) + ": " + check.error().text});
        return;
      }
    }
    if (!open_) {
      reports.push_back({kDroppedNoPort, "No MIDI port is open: " + what + " dropped"});
      return;
    }
    std::size_t taken = 0;
    Result failed;
    for (std::size_t i = 0; i < total && !failed; ++i) failed = SendOne(messages[i], true, taken);
    if (!failed) failed = backend_->Drain();
    if (!failed) {
      left = true;
      return;
    }
    // A lost port drops what was still queued; otherwise the queue still
    // goes out and only the messages not taken are missing.
    const std::size_t dropped =
        failed->code == kPortLost ? std::min(backend_->Unsent(), taken) : std::size_t{0};
    const std::size_t unsent = total - taken + dropped;
    if (unsent == 0) {
      // Everything left before the failure: the upload succeeded, and only
      // what happened to the port is left to tell.
      left = true;
      PortFailed(*failed, "", reports);
      return;
    }
    SendFailed(*failed, std::to_string(unsent) + " of " + what, reports);
  });
  Deliver(reports);
  return left;
}

bool PortOutput::WaitForConnection(std::chrono::milliseconds limit) {
  constexpr auto kLookInterval = std::chrono::milliseconds(20);
  Reports reports;
  bool connected = false;
  Guarded(reports, kPortLost, Who() + ": waiting for a connection", [&] {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      PollBackend(reports);
      if (!open_) {
        if (reports.empty()) {
          reports.push_back({kDroppedNoPort, "No MIDI port is open: nothing to wait for"});
        }
        return;
      }
      std::size_t count = 0;
      if (Result failed = backend_->CountConnections(count)) {
        reports.push_back({failed->code, PortLabel(open_name_) + ": " + failed->cause});
        return;
      }
      if (count > 0) {
        connected = true;
        return;
      }
      const auto now = std::chrono::steady_clock::now();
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
    PollBackend(reports);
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
  Guarded(reports, kPortLost, "MIDI output: checking the port", [&] { PollBackend(reports); });
  Deliver(reports);
}

}  // namespace midiout
