// The part of the output and the input that only keeps ports: the backend,
// the port list and which port is open, and delivering reports to the
// caller's handler.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "midiout/port_holder.h"

namespace midiout {

// Side is Output or Input, B the backend it runs over.
template <typename Side, typename B>
class HeldPorts : public Side {
 public:
  // Sends what was taken and closes the port; reports nothing, because the
  // owner is going away.
  ~HeldPorts() override {
    try {
      if (backend_ && ports_.IsOpen()) backend_->Close();
    } catch (...) {
      // Nothing can be reported from here.
    }
  }

  HeldPorts(const HeldPorts&) = delete;
  HeldPorts& operator=(const HeldPorts&) = delete;

  int PortCount() override {
    Reports reports;
    const int count = ports_.Count(reports);
    Deliver(reports);
    return count;
  }

  std::string PortName(int index) override {
    Reports reports;
    std::string name = ports_.Name(index, reports);
    Deliver(reports);
    return name;
  }

  bool IsOpen() const override { return ports_.IsOpen(); }

 protected:
  using Reports = PortHolder::Reports;

  // Without a backend there is no MIDI system; `no_system` says why and is
  // added to every report about it. `side` and `numbered` as for PortHolder.
  HeldPorts(std::string client_name, std::unique_ptr<B> backend, std::string no_system,
            std::string side, std::string numbered)
      : backend_(std::move(backend)),
        ports_(std::move(client_name), backend_.get(), std::move(no_system), std::move(side),
               std::move(numbered)) {}

  void Deliver(const Reports& reports) const {
    for (const MidiReport& r : reports) this->Report(r.code, r.text);
  }

  std::unique_ptr<B> backend_;
  PortHolder ports_;
};

}  // namespace midiout
