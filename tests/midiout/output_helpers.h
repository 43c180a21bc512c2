// Helpers for the MIDI output tests: collecting reports, setting the
// environment for one test, finding a port and building an upload.
#pragma once

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "midiout/output.h"
#include "sendwt/midi_messages.h"
#include "sendwt/sysex.h"

namespace mw {
// Readable test names for tests that take a model.
inline void PrintTo(Model model, std::ostream* os) {
  *os << (model == Model::Microwave ? "Microwave" : "MicrowaveII");
}
}  // namespace mw

namespace outtest {

// Every report of an output, and the thread that received it.
class ReportLog {
 public:
  void Attach(midiout::Output& out) {
    out.SetErrorHandler([this](const midiout::OutputError& e) {
      reports.push_back(e);
      threads.push_back(std::this_thread::get_id());
    });
  }
  // Reports a window would show.
  std::vector<midiout::OutputError> Shown() const {
    std::vector<midiout::OutputError> shown;
    for (const auto& r : reports) {
      if (r.code != midiout::kInformation && r.code != midiout::kDroppedNoPort) shown.push_back(r);
    }
    return shown;
  }
  std::string Text() const {
    std::string all;
    for (const auto& r : reports) all += "[" + std::to_string(r.code) + "] " + r.text + "\n";
    return all;
  }

  std::vector<midiout::OutputError> reports;
  std::vector<std::thread::id> threads;
};

// Sets (or with nullopt unsets) an environment variable until the end of
// the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

// Index of the port with this name in a fresh listing, or nullopt.
inline std::optional<int> IndexOf(midiout::Output& out, const std::string& name) {
  const int count = out.PortCount();
  for (int i = 0; i < count; ++i) {
    if (out.PortName(i) == name) return i;
  }
  return std::nullopt;
}

// What the designer sends: 61 wave dumps, the wavetable control dump whose
// first 61 positions name them, and the table select. Each wave differs.
inline std::vector<mw::Message> DesignerUpload(mw::Model model) {
  const int first_wave = model == mw::Model::Microwave ? 246 : 1896;
  const int table = model == mw::Model::Microwave ? 32 : 96;
  std::vector<mw::Message> messages;
  mw::ControlTable entries;
  entries.fill(mw::kEmptyEntry);
  for (int w = 0; w < 61; ++w) {
    mw::Wave samples;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      samples[k] = static_cast<std::uint8_t>((k * 4 + static_cast<std::size_t>(w) * 7) & 0xFF);
    }
    messages.push_back(mw::BuildWaveDump(model, 0, first_wave + w, samples));
    entries[static_cast<std::size_t>(w)] = static_cast<std::uint16_t>(first_wave + w);
  }
  messages.push_back(mw::BuildWavetableDump(model, 0, table, entries));
  messages.push_back(mw::BuildTableSelect(model, 0, 0, table));
  return messages;
}

inline std::vector<std::uint8_t> Joined(const std::vector<mw::Message>& messages) {
  std::vector<std::uint8_t> all;
  for (const auto& m : messages) all.insert(all.end(), m.begin(), m.end());
  return all;
}

}  // namespace outtest
