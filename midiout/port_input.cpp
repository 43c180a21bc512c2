/*
 * Turns packets from the backend's ring into whole messages and hands them out one per Receive.
 * The backend's side pushes into the ring; Assemble pops on the caller's thread, feeds the
 * assembler and puts finished messages in ready_, from which Receive takes the oldest. Reports
 * gather in a local list that is delivered as the call ends.
 */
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
    : HeldPorts(std::move(client_name), std::move(backend), std::move(no_system), "MIDI input",
                "MIDI input port") {
  // What arrived before a loss can still be taken.
  ports_.SetOnLost([this](Reports& reports) { Assemble(reports); });
}

// Drops the half-joined message, the finished ones and the raw packets, so nothing from one port
// runs into the next. The ring may be reset only while nothing pushes, hence the calls just before
// opening and just after closing.
void PortInput::Forget() {
  assembler_.Reset();
  ready_.clear();
  if (backend_) backend_->Packets().Reset();
}

bool PortInput::Open(int index) {
  Reports reports;
  const bool opened = ports_.Open(index, reports, [this] { Forget(); });
  Deliver(reports);
  return opened;
}

void PortInput::Close() {
  Reports reports;
  Guarded(reports, kPortLost, "MIDI input port \"" + ports_.OpenName() + "\": closing", [&] {
    ports_.Poll(reports);
    ports_.Close();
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
    // The lost bytes lay before this packet, so the assembler hears of them before Feed. It also
    // comes before the break, since an empty queue can still tell of a loss.
    assembler_.Lost(lost, ring.capacity(), dropped);
    if (!got) break;
    assembler_.Feed(packet_, messages, dropped);
    for (auto& m : messages) ready_.push_back(std::move(m));
    messages.clear();
  }
  for (const std::string& d : dropped) {
    reports.push_back({kReceiveDropped, PortLabel(ports_.OpenName()) + ": " + d});
  }
}

std::optional<std::vector<std::uint8_t>> PortInput::Receive(std::chrono::milliseconds limit) {
  Reports reports;
  std::optional<std::vector<std::uint8_t>> message;
  Guarded(reports, kPortLost, "MIDI input port \"" + ports_.OpenName() + "\": receiving", [&] {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (ports_.IsOpen()) Assemble(reports);
      if (!ready_.empty()) {
        message = std::move(ready_.front());
        ready_.pop_front();
        return;
      }
      ports_.Poll(reports);
      // The poll may have found the port lost and joined waiting packets through the loss hook; a
      // message from them goes out before the closed port ends the call.
      if (!ready_.empty()) continue;
      if (!ports_.IsOpen()) {
        if (reports.empty()) {
          reports.push_back({kDroppedNoPort, "No MIDI input port is open: nothing to receive"});
        }
        return;
      }
      const auto now = std::chrono::steady_clock::now();
      // Tested after a full look, so a limit of 0 still returns a message that is already there.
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
  Guarded(reports, kPortLost, "MIDI input: checking the port", [&] { ports_.Poll(reports); });
  Deliver(reports);
}

}  // namespace midiout
