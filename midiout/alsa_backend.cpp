/*
 * Sends MIDI messages to the ALSA sequencer through RtMidi and decides whether that sequencer can
 * be used at all. CreateAlsaBackend first checks access to the device file, then builds the
 * backend and asks whether its RtMidi object exists; if either step fails the caller gets null and
 * a reason. Sending goes through RtMidi, while counting connections opens a short-lived sequencer
 * handle of its own.
 */
#include "midiout/alsa_backend.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "midiout/rtmidi_ports.h"

namespace midiout {
namespace {

constexpr const char* kSequencerDevice = "/dev/snd/seq";

class AlsaBackend final : public RtMidiBackend<Backend, RtMidiOut> {
 public:
  explicit AlsaBackend(const std::string& client_name)
      : RtMidiBackend(client_name, nullptr), client_name_(client_name) {}

  bool Started() { return ports_.Get() != nullptr; }
  const std::string& Broken() const { return ports_.Broken(); }

  base::Result<> Send(std::span<const std::uint8_t> message) override {
    return ports_.Call(kSendFailed,
                       [&] { ports_.Get()->sendMessage(message.data(), message.size()); });
  }

  // Each message is written through to the sequencer before Send returns.
  base::Result<> Drain() override { return {}; }
  std::size_t Unsent() const override { return 0; }

  // RtMidi does not tell its port's subscribers, so the sequencer is asked
  // for the port this process made under the program's name.
  base::Result<> CountConnections(std::size_t& count) override {
    snd_seq_t* seq = nullptr;
    if (const int err = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0); err < 0) {
      return Failure(kNoMidiSystem, std::string("ALSA: ") + snd_strerror(err));
    }
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // Set only once the sequencer is open, so after a failure the caller's count is unchanged.
    count = 0;
    // The query moves on to the id after the one set, so -1 makes it start at client 0; the port
    // loop begins the same way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
      // The handle opened above is a client of this process too, so the process id alone does not
      // single out RtMidi's client; the name must match as well.
      if (snd_seq_client_info_get_pid(client) != getpid() ||
          client_name_ != snd_seq_client_info_get_name(client)) {
        continue;
      }
      snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(seq, port) >= 0) {
        // A port with the READ capability is one that others can receive from. Its read use is its
        // number of subscribers, so two programs listening to one port add 2.
        if ((snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_READ) != 0 &&
            client_name_ == snd_seq_port_info_get_name(port)) {
          count += static_cast<std::size_t>(snd_seq_port_info_get_read_use(port));
        }
      }
    }
    snd_seq_close(seq);
    return {};
  }

 private:
  std::string client_name_;
};

}  // namespace

std::string RtMidiText(const std::string& text) {
  // For "MidiOutAlsa::openPort: no port", scope is 11 and colon is 21, so the text from 23 on, "no
  // port", is returned. A text with no "::" before its first ": " is returned whole.
  const std::size_t scope = text.find("::");
  const std::size_t colon = text.find(": ");
  if (scope != std::string::npos && colon != std::string::npos && scope < colon) {
    return text.substr(colon + 2);
  }
  return text;
}

bool AlsaSequencerPresent(std::string& why_not) {
  if (access(kSequencerDevice, R_OK | W_OK) == 0) return true;
  why_not = std::string("the ALSA sequencer is not available (") + kSequencerDevice + ": " +
            std::strerror(errno) + ")";
  return false;
}

std::unique_ptr<Backend> CreateAlsaBackend(const std::string& client_name, std::string& why_not) {
  if (!AlsaSequencerPresent(why_not)) return nullptr;
  auto backend = std::make_unique<AlsaBackend>(client_name);
  if (!backend->Started()) {
    why_not = "the ALSA sequencer is not available (" + backend->Broken() + ")";
    return nullptr;
  }
  return backend;
}

}  // namespace midiout
