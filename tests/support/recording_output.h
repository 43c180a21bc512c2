// A MIDI output for tests: records every message it is handed, in order, and
// behaves like a real output towards the window (ports, open state, error
// reports, code 8 for a message dropped while no port is open).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "midiout/output.h"

namespace testsupport {

struct Handed {
  enum class Kind { Short, Sysex };
  Kind kind;
  std::vector<std::uint8_t> bytes;
  bool delivered;  // false when dropped (no port open) or refused
};

class RecordingOutput : public midiout::Output {
 public:
  // Names of ports -1, 0, 1, ...: the first is the program's own port.
  explicit RecordingOutput(std::vector<std::string> portNames = {"Own port", "Synth A"})
      : names_(std::move(portNames)) {}

  void SetPortNames(std::vector<std::string> names) { names_ = std::move(names); }
  // Opening this index fails with an error report.
  void FailOpening(int index) { failing_.insert(index); }
  // Sends a report as the output would on a failure of its own.
  void InjectError(std::uint16_t code, const std::string& text) const { Report(Code(code), text); }
  // From now on every message handed over while a port is open fails with
  // this report, as when the MIDI system refuses it.
  void FailSending(std::uint16_t code, std::string text) {
    sendFailure_ = midiout::OutputError{Code(code), std::move(text)};
  }
  // The open port goes away: the output closes it and reports why.
  void LosePort(std::uint16_t code, const std::string& text) {
    open_.reset();
    Report(Code(code), text);
  }
  // The open port goes away in the background: the output closes it, and
  // the report waits for the next call, as the real output's does.
  void LosePortQuietly(std::uint16_t code, const std::string& text) {
    open_.reset();
    noticed_ = midiout::OutputError{Code(code), text};
  }

  int PortCount() override { return static_cast<int>(names_.size()) - 1; }

  std::string PortName(int index) override {
    ++nameReads;
    if (index < -1 || index >= PortCount()) return {};
    return names_[static_cast<std::size_t>(index + 1)];
  }

  bool Open(int index) override {
    Close();
    events.push_back("open " + std::to_string(index));
    if (index < -1 || index >= PortCount() || failing_.count(index) != 0) {
      Report(midiout::kNoMidiSystem, "port " + std::to_string(index) + " cannot be opened");
      return false;
    }
    open_ = index;
    return true;
  }

  void Close() override {
    events.push_back("close");
    open_.reset();
  }

  bool IsOpen() const override { return open_.has_value(); }
  std::optional<int> OpenPort() const { return open_; }

  bool SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
    DeliverNoticed();
    return Hand(Handed::Kind::Short, {status, data1, data2});
  }

  bool SendSysex(std::span<const std::uint8_t> message) override {
    DeliverNoticed();
    if (onSysex) onSysex();
    return Hand(Handed::Kind::Sysex, {message.begin(), message.end()});
  }

  // Like the real output: every message is handed over, and one report
  // covers them all.
  bool SendSysexAll(std::span<const std::vector<std::uint8_t>> messages) override {
    DeliverNoticed();
    ++batches;
    bool delivered = true;
    for (const auto& message : messages) {
      if (onSysex) onSysex();
      // A failure set while a message is handed over takes that message.
      const bool taken = IsOpen() && !sendFailure_;
      handed.push_back({Handed::Kind::Sysex, message, taken});
      delivered = delivered && taken;
    }
    if (!IsOpen()) {
      Report(midiout::kDroppedNoPort, "no port is open; messages dropped");
    } else if (sendFailure_) {
      Report(sendFailure_->code, sendFailure_->text);
    }
    return delivered;
  }

  void ReportNoticed() override {
    ++noticeChecks;
    DeliverNoticed();
  }

  void SetSysexPause(std::chrono::milliseconds pause) override { sysexPause = pause; }
  // Its ports are always listening.
  bool WaitForConnection(std::chrono::milliseconds) override { return IsOpen(); }

  // Messages that reached an open port.
  std::vector<Handed> Delivered() const {
    std::vector<Handed> out;
    for (const Handed& h : handed) {
      if (h.delivered) out.push_back(h);
    }
    return out;
  }

  std::vector<std::vector<std::uint8_t>> HandedBytes() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const Handed& h : handed) out.push_back(h.bytes);
    return out;
  }

  std::vector<Handed> handed;       // every message handed over, in order
  std::vector<std::string> events;  // "open <index>", "close"
  int nameReads = 0;
  int batches = 0;                // SendSysexAll calls
  int noticeChecks = 0;           // ReportNoticed calls
  std::function<void()> onSysex;  // runs as each SysEx message is handed over
  std::chrono::milliseconds sysexPause{0};

 private:
  // Tests name codes by their numbers, as windows and scripts see them.
  static midiout::ReportCode Code(std::uint16_t code) {
    return static_cast<midiout::ReportCode>(code);
  }

  void DeliverNoticed() {
    if (auto noticed = std::exchange(noticed_, std::nullopt)) Report(noticed->code, noticed->text);
  }

  bool Hand(Handed::Kind kind, std::vector<std::uint8_t> bytes) {
    const bool delivered = IsOpen() && !sendFailure_;
    handed.push_back({kind, std::move(bytes), delivered});
    if (!IsOpen()) {
      Report(midiout::kDroppedNoPort, "no port is open; message dropped");
      return false;
    }
    if (sendFailure_) {
      Report(sendFailure_->code, sendFailure_->text);
      return false;
    }
    return true;
  }

  std::vector<std::string> names_;
  std::set<int> failing_;
  std::optional<midiout::OutputError> sendFailure_;
  std::optional<midiout::OutputError> noticed_;
  std::optional<int> open_;
};

}  // namespace testsupport
