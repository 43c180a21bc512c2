// The input the programs use: port list, open/close, joining packets into
// messages and reports, over one MIDI system's backend.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "midiout/held_ports.h"
#include "midiout/input.h"
#include "midiout/input_backend.h"
#include "midiout/message_assembler.h"

namespace midiout {

class PortInput final : public HeldPorts<Input, InputBackend> {
 public:
  // Without a backend there is no MIDI system; `no_system` says why and is
  // added to every report about it.
  PortInput(std::string client_name, std::unique_ptr<InputBackend> backend, std::string no_system);
  bool Open(int index) override;
  void Close() override;
  std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds limit) override;
  void ReportNoticed() override;

 private:
  void Forget();
  // Joins what has arrived until a message is whole or nothing is left.
  void Assemble(Reports& reports);

  MessageAssembler assembler_;
  std::vector<std::uint8_t> packet_;
  std::deque<std::vector<std::uint8_t>> ready_;
};

}  // namespace midiout
