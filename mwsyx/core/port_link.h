// The request link over a MIDI output and input, as the command line and the
// windows' backup before an upload both use it.
#pragma once

#include "core/backup.h"
#include "midiout/input.h"
#include "midiout/output.h"

namespace mwsyx {

class PortLink final : public RequestLink {
 public:
  PortLink(midiout::Output& output, midiout::Input& input) : output_(output), input_(input) {}
  bool Send(const mw::Message& request) override { return output_.SendSysex(request); }
  std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds limit) override {
    return input_.Receive(limit);
  }

 private:
  midiout::Output& output_;
  midiout::Input& input_;
};

}  // namespace mwsyx
