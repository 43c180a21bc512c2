// What the ALSA output and input share over RtMidi: its error texts turned
// into failures, the port list, opening and closing the program's port, and
// noticing that the connected port vanished.
#pragma once

#include <rtmidi/RtMidi.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "midiout/alsa_backend.h"
#include "midiout/report.h"

namespace midiout {

// RtMidiT is RtMidiOut or RtMidiIn.
template <typename RtMidiT>
class RtMidiPorts {
 public:
  // `setup` readies each new RtMidi object beyond its error callback.
  RtMidiPorts(std::string client_name, std::function<void(RtMidiT&)> setup)
      : client_name_(std::move(client_name)), setup_(std::move(setup)) {
    Start();
  }
  RtMidiPorts(const RtMidiPorts&) = delete;
  RtMidiPorts& operator=(const RtMidiPorts&) = delete;

  // Null once the sequencer could not be reopened; Broken() says why.
  RtMidiT* Get() { return rt_.get(); }
  const std::string& Broken() const { return broken_; }

  base::Result<> ListPorts(std::vector<std::string>& names) {
    return Call(kOpenFailed, [&] {
      names.clear();
      const unsigned count = rt_->getPortCount();
      for (unsigned i = 0; i < count; ++i) names.push_back(rt_->getPortName(i));
    });
  }

  base::Result<> Connect(const std::string& port_name) {
    std::vector<std::string> names;
    if (base::Result<> listed = ListPorts(names); !listed) return listed;
    unsigned index = 0;
    while (index < names.size() && names[index] != port_name) ++index;
    if (index == names.size()) return Failure(kNoSuchPort, "the port is no longer there");
    base::Result<> opened = Call(kOpenFailed, [&] { rt_->openPort(index, client_name_); });
    if (!opened) {
      Close();
      return opened;
    }
    target_ = port_name;
    return {};
  }

  base::Result<> OpenVirtual() {
    base::Result<> opened = Call(kOpenFailed, [&] { rt_->openVirtualPort(client_name_); });
    if (!opened) Close();
    return opened;
  }

  // RtMidi keeps a virtual port until its object goes, so closing starts a
  // fresh one; the old one's thread has stopped by then.
  void Close() {
    target_.clear();
    rt_.reset();
    Start();
  }

  // The sequencer ends a subscription whose port is gone without a word, so
  // the port is looked for.
  base::Result<> Poll() {
    if (target_.empty()) return {};
    std::vector<std::string> names;
    if (!ListPorts(names)) return {};
    for (const std::string& name : names) {
      if (name == target_) return {};
    }
    Close();
    return Failure(kPortLost, "the port vanished");
  }

  template <typename Body>
  base::Result<> Call(ReportCode code, Body body) {
    if (!rt_) return Failure(kNoMidiSystem, "the ALSA sequencer failed: " + broken_);
    errors_.clear();
    try {
      body();
    } catch (const RtMidiError& e) {
      errors_.push_back(RtMidiText(e.getMessage()));
    } catch (const std::exception& e) {
      errors_.push_back(e.what());
    }
    if (errors_.empty()) return {};
    std::string cause = "ALSA: " + errors_.front();
    for (std::size_t i = 1; i < errors_.size(); ++i) cause += "; " + errors_[i];
    errors_.clear();
    return Failure(code, cause);
  }

 private:
  void Start() {
    try {
      rt_ = std::make_unique<RtMidiT>(RtMidi::LINUX_ALSA, client_name_);
      rt_->setErrorCallback(&RtMidiPorts::OnError, this);
      if (setup_) setup_(*rt_);
    } catch (const RtMidiError& e) {
      rt_.reset();
      broken_ = RtMidiText(e.getMessage());
    } catch (const std::exception& e) {
      rt_.reset();
      broken_ = e.what();
    }
  }

  static void OnError(RtMidiError::Type type, const std::string& text, void* arg) {
    if (type == RtMidiError::DEBUG_WARNING) return;
    static_cast<RtMidiPorts*>(arg)->errors_.push_back(RtMidiText(text));
  }

  std::string client_name_;
  std::function<void(RtMidiT&)> setup_;
  std::unique_ptr<RtMidiT> rt_;
  std::vector<std::string> errors_;
  std::string target_;
  std::string broken_;  // why the sequencer could not be opened; rt_ is null then
};

// The port half of an ALSA backend; Base is Backend or InputBackend.
template <typename Base, typename RtMidiT>
class RtMidiBackend : public Base {
 public:
  base::Result<> ListPorts(std::vector<std::string>& names) override {
    return ports_.ListPorts(names);
  }
  base::Result<> Connect(const std::string& port_name) override {
    return ports_.Connect(port_name);
  }
  base::Result<> OpenVirtual() override { return ports_.OpenVirtual(); }
  void Close() override { ports_.Close(); }
  base::Result<> Poll() override { return ports_.Poll(); }

 protected:
  RtMidiBackend(const std::string& client_name, std::function<void(RtMidiT&)> setup)
      : ports_(client_name, std::move(setup)) {}

  RtMidiPorts<RtMidiT> ports_;
};

}  // namespace midiout
