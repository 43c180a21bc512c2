#include "midiout/alsa_input_backend.h"

#include <rtmidi/RtMidi.h>

#include <exception>

#include "midiout/alsa_backend.h"

namespace midiout {
namespace {

class AlsaInputBackend final : public InputBackend {
 public:
  explicit AlsaInputBackend(std::string client_name)
      : client_name_(std::move(client_name)), ring_(kInputQueueBytes) {
    Start();
  }

  Result ListPorts(std::vector<std::string>& names) override {
    return Call(kOpenFailed, [&] {
      names.clear();
      const unsigned count = in_->getPortCount();
      for (unsigned i = 0; i < count; ++i) names.push_back(in_->getPortName(i));
    });
  }

  Result Connect(const std::string& port_name) override {
    std::vector<std::string> names;
    if (Result failed = ListPorts(names)) return failed;
    unsigned index = 0;
    while (index < names.size() && names[index] != port_name) ++index;
    if (index == names.size()) return Failure{kNoSuchPort, "the port is no longer there"};
    if (Result failed = Call(kOpenFailed, [&] { in_->openPort(index, client_name_); })) {
      Close();
      return failed;
    }
    target_ = port_name;
    return std::nullopt;
  }

  Result OpenVirtual() override {
    Result failed = Call(kOpenFailed, [&] { in_->openVirtualPort(client_name_); });
    if (failed) Close();
    return failed;
  }

  // RtMidi keeps a virtual port until its object goes, so closing starts a
  // fresh one; the old one's thread has stopped pushing by then.
  void Close() override {
    target_.clear();
    in_.reset();
    Start();
  }

  PacketRing& Packets() override { return ring_; }

  // The sequencer ends a subscription whose port is gone without a word.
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
  void Start() {
    try {
      in_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, client_name_);
      in_->setErrorCallback(&AlsaInputBackend::OnError, this);
      // SysEx is wanted; clock and active sensing are not.
      in_->ignoreTypes(false, true, true);
      in_->setCallback(&AlsaInputBackend::OnMessage, this);
    } catch (const RtMidiError& e) {
      in_.reset();
      broken_ = RtMidiText(e.getMessage());
    } catch (const std::exception& e) {
      in_.reset();
      broken_ = e.what();
    }
  }

  static void OnMessage(double, std::vector<unsigned char>* message, void* arg) {
    if (!message) return;
    static_cast<AlsaInputBackend*>(arg)->ring_.Push(*message);
  }

  static void OnError(RtMidiError::Type type, const std::string& text, void* arg) {
    if (type == RtMidiError::DEBUG_WARNING) return;
    static_cast<AlsaInputBackend*>(arg)->errors_.push_back(RtMidiText(text));
  }

  template <typename Body>
  Result Call(std::uint16_t code, Body body) {
    if (!in_) return Failure{kNoMidiSystem, "the ALSA sequencer failed: " + broken_};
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
  PacketRing ring_;
  std::unique_ptr<RtMidiIn> in_;
  std::vector<std::string> errors_;
  std::string target_;
  std::string broken_;
};

}  // namespace

std::unique_ptr<InputBackend> CreateAlsaInputBackend(const std::string& client_name,
                                                     std::string& why_not) {
  if (!AlsaSequencerPresent(why_not)) return nullptr;
  auto backend = std::make_unique<AlsaInputBackend>(client_name);
  std::vector<std::string> names;
  if (Result failed = backend->ListPorts(names)) {
    why_not = "the ALSA sequencer is not available (" + failed->cause + ")";
    return nullptr;
  }
  return backend;
}

}  // namespace midiout
