#include "midiout/alsa_backend.h"

#include <alsa/asoundlib.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace midiout {
namespace {

constexpr const char* kSequencerDevice = "/dev/snd/seq";

class AlsaBackend final : public Backend {
 public:
  AlsaBackend(std::string client_name, std::unique_ptr<RtMidiOut> out)
      : client_name_(std::move(client_name)), out_(std::move(out)) {
    out_->setErrorCallback(&AlsaBackend::OnError, this);
  }

  Result ListPorts(std::vector<std::string>& names) override {
    return Call(kOpenFailed, [&] {
      names.clear();
      const unsigned count = out_->getPortCount();
      for (unsigned i = 0; i < count; ++i) names.push_back(out_->getPortName(i));
    });
  }

  Result Connect(const std::string& port_name) override {
    std::vector<std::string> names;
    if (Result failed = ListPorts(names)) return failed;
    unsigned index = 0;
    while (index < names.size() && names[index] != port_name) ++index;
    if (index == names.size()) return Failure{kNoSuchPort, "the port is no longer there"};
    if (Result failed = Call(kOpenFailed, [&] { out_->openPort(index, client_name_); })) {
      Close();
      return failed;
    }
    target_ = port_name;
    return std::nullopt;
  }

  Result OpenVirtual() override {
    Result failed = Call(kOpenFailed, [&] { out_->openVirtualPort(client_name_); });
    if (failed) Close();
    return failed;
  }

  // RtMidi keeps a virtual port until its object goes, so closing starts
  // a fresh one.
  void Close() override {
    target_.clear();
    out_.reset();
    try {
      out_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, client_name_);
      out_->setErrorCallback(&AlsaBackend::OnError, this);
    } catch (const RtMidiError& e) {
      broken_ = RtMidiText(e.getMessage());
    } catch (const std::exception& e) {
      broken_ = e.what();
    }
  }

  Result Send(std::span<const std::uint8_t> message) override {
    return Call(kSendFailed, [&] { out_->sendMessage(message.data(), message.size()); });
  }

  // Each message is written through to the sequencer before Send returns.
  Result Drain() override { return std::nullopt; }
  std::size_t Unsent() const override { return 0; }

  // RtMidi does not tell its port's subscribers, so the sequencer is asked
  // for the port this process made under the program's name.
  Result CountConnections(std::size_t& count) override {
    snd_seq_t* seq = nullptr;
    if (const int err = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0); err < 0) {
      return Failure{kNoMidiSystem, std::string("ALSA: ") + snd_strerror(err)};
    }
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    count = 0;
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
      if (snd_seq_client_info_get_pid(client) != getpid() ||
          client_name_ != snd_seq_client_info_get_name(client)) {
        continue;
      }
      snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(seq, port) >= 0) {
        if ((snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_READ) != 0 &&
            client_name_ == snd_seq_port_info_get_name(port)) {
          count += static_cast<std::size_t>(snd_seq_port_info_get_read_use(port));
        }
      }
    }
    snd_seq_close(seq);
    return std::nullopt;
  }

  // The sequencer drops events for a subscription that is gone without a
  // word, so the port is looked for before each call.
  Result Poll() override {
    if (target_.empty()) return std::nullopt;
    std::vector<std::string> names;
    if (ListPorts(names)) return std::nullopt;
    for (const std::string& name : names) {
      if (name == target_) return std::nullopt;
    }
    Close();
    return Failure{kPortLost, "the port vanished"};
  }

 private:
  static void OnError(RtMidiError::Type type, const std::string& text, void* arg) {
    if (type == RtMidiError::DEBUG_WARNING) return;
    static_cast<AlsaBackend*>(arg)->errors_.push_back(RtMidiText(text));
  }

  template <typename Body>
  Result Call(std::uint16_t code, Body body) {
    if (!broken_.empty()) return Failure{kNoMidiSystem, "the ALSA sequencer failed: " + broken_};
    errors_.clear();
    try {
      body();
    } catch (const RtMidiError& e) {
      errors_.push_back(RtMidiText(e.getMessage()));
    } catch (const std::exception& e) {
      errors_.push_back(e.what());
    }
    if (errors_.empty()) return std::nullopt;
    std::string cause = "ALSA: " + errors_.front();
    for (std::size_t i = 1; i < errors_.size(); ++i) cause += "; " + errors_[i];
    errors_.clear();
    return Failure{code, cause};
  }

  std::string client_name_;
  std::unique_ptr<RtMidiOut> out_;
  std::vector<std::string> errors_;
  std::string target_;
  std::string broken_;  // set when the sequencer could not be reopened; out_ is null then
};

}  // namespace

std::string RtMidiText(const std::string& text) {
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
  try {
    return std::make_unique<AlsaBackend>(
        client_name, std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, client_name));
  } catch (const RtMidiError& e) {
    why_not = "the ALSA sequencer is not available (" + RtMidiText(e.getMessage()) + ")";
  } catch (const std::exception& e) {
    why_not = std::string("the ALSA sequencer is not available (") + e.what() + ")";
  }
  return nullptr;
}

}  // namespace midiout
