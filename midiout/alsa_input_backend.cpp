/*
 * Receives MIDI from the ALSA sequencer through RtMidi, whose callback pushes each message into a
 * ring that the reader gets from Packets. The factory returns a backend only after the device
 * check and a trial port listing have both succeeded.
 */
#include "midiout/alsa_input_backend.h"

#include "midiout/alsa_backend.h"
#include "midiout/rtmidi_ports.h"

namespace midiout {
namespace {

class AlsaInputBackend final : public RtMidiBackend<InputBackend, RtMidiIn> {
 public:
  // Messages arrive only once a port is open, after the ring is made.
  explicit AlsaInputBackend(const std::string& client_name)
      : RtMidiBackend(client_name,
                      [this](RtMidiIn& in) {
                        // SysEx is wanted; clock and active sensing are not.
                        in.ignoreTypes(false, true, true);
                        // RtMidi hands `this` back as the callback's last argument, so the object
                        // must stay at this address while messages can arrive.
                        in.setCallback(&AlsaInputBackend::OnMessage, this);
                      }),
        ring_(kInputQueueBytes) {}

  PacketRing& Packets() override { return ring_; }

 private:
  static void OnMessage(double, std::vector<unsigned char>* message, void* arg) {
    if (!message) return;
    static_cast<AlsaInputBackend*>(arg)->ring_.Push(*message);
  }

  PacketRing ring_;
};

}  // namespace

std::unique_ptr<InputBackend> CreateAlsaInputBackend(const std::string& client_name,
                                                     std::string& why_not) {
  if (!AlsaSequencerPresent(why_not)) return nullptr;
  auto backend = std::make_unique<AlsaInputBackend>(client_name);
  std::vector<std::string> names;
  // The listing is a trial of RtMidi itself and the names are discarded; an empty list still
  // counts as success.
  if (base::Result<> listed = backend->ListPorts(names); !listed) {
    why_not = "the ALSA sequencer is not available (" + listed.error().text + ")";
    return nullptr;
  }
  return backend;
}

}  // namespace midiout
