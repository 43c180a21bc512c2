#include "midiout/port_input.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "midiout/guarded.h"

namespace midiout {
namespace {

// How often Receive looks for packets while it waits.
constexpr auto kLookInterval = std::chrono::milliseconds(1);

}  // namespace

PortInput::PortInput(std::string client_name, std::unique_ptr<InputBackend> backend,
                     std::string no_system)
    : client_name_(std::move(client_name)),
      backend_(std::move(backend)),
      no_system_(std::move(no_system)) {}

PortInput::~PortInput() {
  try {
    if (backend_ && open_) backend_->Close();
  } catch (...) {
    // Nothing can be reported from here.
  }
}

void PortInput::Deliver(const Reports& reports) const {
  for (const MidiReport& r : reports) Report(r.code, r.text);
}

void PortInput::PollBackend(Reports& reports) {
  if (!backend_) return;
  if (Result noticed = backend_->Poll()) {
    std::string text =
        (open_ ? PortLabel(open_name_) : std::string("MIDI input")) + ": " + noticed->cause;
    if (noticed->code == kPortLost && open_) {
      // What arrived before the loss can still be taken.
      Assemble(reports);
      open_ = false;
      text += "; the port is closed";
    }
    reports.push_back({noticed->code, std::move(text)});
  }
}

void PortInput::TakeListing() {
  ports_.clear();
  listed_ = true;
  if (!backend_) return;
  std::vector<std::string> names;
  if (!backend_->ListPorts(names)) ports_ = std::move(names);
}

std::string PortInput::NameOf(int index) const {
  if (index == -1) return client_name_ + " (own virtual port)";
  return ports_.at(static_cast<std::size_t>(index));
}

void PortInput::Forget() {
  assembler_.Reset();
  ready_.clear();
  if (backend_) backend_->Packets().Reset();
}

int PortInput::PortCount() {
  Reports reports;
  Guarded(reports, kNoMidiSystem, "MIDI input: listing the ports", [&] {
    PollBackend(reports);
    TakeListing();
  });
  Deliver(reports);
  return static_cast<int>(ports_.size());
}

std::string PortInput::PortName(int index) {
  Reports reports;
  std::string name;
  Guarded(reports, kNoSuchPort, "MIDI input port " + std::to_string(index), [&] {
    PollBackend(reports);
    if (!listed_) TakeListing();
    const int count = static_cast<int>(ports_.size());
    if (index < -1 || index >= count) {
      reports.push_back({kNoSuchPort, "MIDI input port " + std::to_string(index) +
                                          ": there is no such port (ports are -1 to " +
                                          std::to_string(count - 1) + ")"});
      return;
    }
    name = NameOf(index);
  });
  Deliver(reports);
  return name;
}

bool PortInput::Open(int index) {
  Reports reports;
  Guarded(reports, kOpenFailed, "MIDI input port " + std::to_string(index) + ": cannot open", [&] {
    PollBackend(reports);
    if (open_) {
      open_ = false;
      backend_->Close();
    }
    if (!listed_) TakeListing();
    const int count = static_cast<int>(ports_.size());
    if (index < -1 || index >= count) {
      reports.push_back({kNoSuchPort, "MIDI input port " + std::to_string(index) +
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
    Forget();
    Result failed = index == -1 ? backend_->OpenVirtual() : backend_->Connect(ports_[index]);
    if (failed) {
      std::string cause = failed->cause;
      if (failed->code == kNoMidiSystem && !no_system_.empty()) cause += "; " + no_system_;
      reports.push_back({failed->code, PortLabel(name) + ": cannot open: " + cause});
      return;
    }
    open_ = true;
    open_name_ = name;
  });
  Deliver(reports);
  return open_;
}

void PortInput::Close() {
  Reports reports;
  Guarded(reports, kPortLost, "MIDI input port \"" + open_name_ + "\": closing", [&] {
    PollBackend(reports);
    if (open_) {
      open_ = false;
      backend_->Close();
    }
    Forget();
  });
  Deliver(reports);
}

void PortInput::Assemble(Reports& reports) {
  PacketRing& ring = backend_->Packets();
  std::vector<std::string> dropped;
  std::vector<std::vector<std::uint8_t>> messages;
  while (ready_.empty()) {
    std::size_t lost = 0;
    const bool got = ring.Pop(packet_, lost);
    assembler_.Lost(lost, ring.capacity(), dropped);
    if (!got) break;
    assembler_.Feed(packet_, messages, dropped);
    for (auto& m : messages) ready_.push_back(std::move(m));
    messages.clear();
  }
  for (const std::string& d : dropped) {
    reports.push_back({kReceiveDropped, PortLabel(open_name_) + ": " + d});
  }
}

std::optional<std::vector<std::uint8_t>> PortInput::Receive(std::chrono::milliseconds limit) {
  Reports reports;
  std::optional<std::vector<std::uint8_t>> message;
  Guarded(reports, kPortLost, "MIDI input port \"" + open_name_ + "\": receiving", [&] {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (open_) Assemble(reports);
      if (!ready_.empty()) {
        message = std::move(ready_.front());
        ready_.pop_front();
        return;
      }
      PollBackend(reports);
      if (!ready_.empty()) continue;
      if (!open_) {
        if (reports.empty()) {
          reports.push_back({kDroppedNoPort, "No MIDI input port is open: nothing to receive"});
        }
        return;
      }
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return;
      std::this_thread::sleep_for(
          std::min<std::chrono::steady_clock::duration>(kLookInterval, deadline - now));
    }
  });
  Deliver(reports);
  return message;
}

void PortInput::ReportNoticed() {
  Reports reports;
  Guarded(reports, kPortLost, "MIDI input: checking the port", [&] { PollBackend(reports); });
  Deliver(reports);
}

}  // namespace midiout
