// The input the programs use: port list, open/close, joining packets into
// messages and reports, over one MIDI system's backend.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "midiout/input.h"
#include "midiout/input_backend.h"
#include "midiout/message_assembler.h"

namespace midiout {

class PortInput final : public Input {
 public:
  // Without a backend there is no MIDI system; `no_system` says why and is
  // added to every report about it.
  PortInput(std::string client_name, std::unique_ptr<InputBackend> backend, std::string no_system);
  ~PortInput() override;

  PortInput(const PortInput&) = delete;
  PortInput& operator=(const PortInput&) = delete;

  int PortCount() override;
  std::string PortName(int index) override;
  bool Open(int index) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds limit) override;
  void ReportNoticed() override;

 private:
  using Reports = std::vector<MidiReport>;

  void Deliver(const Reports& reports) const;
  void PollBackend(Reports& reports);
  void TakeListing();
  std::string NameOf(int index) const;
  void Forget();
  // Joins what has arrived until a message is whole or nothing is left.
  void Assemble(Reports& reports);

  std::string client_name_;
  std::unique_ptr<InputBackend> backend_;
  std::string no_system_;

  std::vector<std::string> ports_;
  bool listed_ = false;

  bool open_ = false;
  std::string open_name_;

  MessageAssembler assembler_;
  std::vector<std::uint8_t> packet_;
  std::deque<std::vector<std::uint8_t>> ready_;
};

}  // namespace midiout
