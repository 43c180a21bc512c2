// The output the programs use: port list, open/close, checks, pacing and
// reports, over one MIDI system's backend.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "midiout/backend.h"
#include "midiout/held_ports.h"
#include "midiout/output.h"

namespace midiout {

class PortOutput final : public HeldPorts<Output, Backend> {
 public:
  // Without a backend there is no MIDI system; `no_system` says why and is
  // added to every report about it.
  PortOutput(std::string client_name, std::unique_ptr<Backend> backend, std::string no_system);
  bool Open(int index) override;
  void Close() override;
  bool SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
  bool SendSysex(std::span<const std::uint8_t> message) override;
  bool SendSysexAll(std::span<const std::vector<std::uint8_t>> messages) override;
  bool WaitForConnection(std::chrono::milliseconds limit) override;
  void SetSysexPause(std::chrono::milliseconds pause) override;
  void ReportNoticed() override;

 private:
  bool Send(std::span<const std::uint8_t> message, bool is_sysex, const std::string& what,
            const base::Result<>& check);
  // Hands one message to the backend, pacing SysEx; `taken` counts it once
  // the backend has it.
  base::Result<> SendOne(std::span<const std::uint8_t> message, bool is_sysex, std::size_t& taken);
  void SendFailed(const base::Error& failure, const std::string& what, Reports& reports);
  // Reports a failure, `lead` before its cause; a lost port is closed.
  void PortFailed(const base::Error& failure, const std::string& lead, Reports& reports);

  std::chrono::milliseconds pause_{0};
  std::optional<std::chrono::steady_clock::time_point> last_sysex_out_;
};

}  // namespace midiout
