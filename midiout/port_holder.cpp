/*
 * Maps listing numbers to the backend's ports and tracks which one is open. Count takes a new
 * listing; Name and Open use the last one, taking their own only if there is none yet, so a number
 * keeps its meaning until the next Count. All three poll the backend first, so an earlier loss is
 * reported ahead of the call's own outcome.
 */
#include "midiout/port_holder.h"

#include <utility>

#include "midiout/guarded.h"

namespace midiout {

PortHolder::PortHolder(std::string client_name, PortBackend* backend, std::string no_system,
                       std::string side, std::string numbered)
    : client_name_(std::move(client_name)),
      backend_(backend),
      no_system_(std::move(no_system)),
      side_(std::move(side)),
      numbered_(std::move(numbered)) {}

std::string PortHolder::Who() const {
  return open_ ? PortLabel(open_name_) : side_;
}

void PortHolder::Poll(Reports& reports) {
  if (!backend_) return;
  base::Result<> noticed = backend_->Poll();
  if (noticed) return;
  const ReportCode code = CodeOf(noticed.error());
  // Built while open_ still holds, because Who() would otherwise give the side. A vanished port
  // "Synth" reads: MIDI port "Synth": the port vanished; the port is closed. Reports from on_lost_
  // come before it.
  std::string text = Who() + ": " + noticed.error().text;
  if (code == kPortLost && open_) {
    if (on_lost_) on_lost_(reports);
    open_ = false;
    text += "; the port is closed";
  }
  reports.push_back({code, std::move(text)});
}

void PortHolder::TakeListing() {
  ports_.clear();
  // Set even when the listing fails or there is no backend, so Name and Open do not ask again;
  // Count does.
  listed_ = true;
  if (!backend_) return;
  std::vector<std::string> names;
  // A system that cannot be listed has no ports; opening one says why.
  if (backend_->ListPorts(names)) ports_ = std::move(names);
}

std::string PortHolder::NameOf(int index) const {
  if (index == -1) return client_name_ + " (own virtual port)";
  return ports_.at(static_cast<std::size_t>(index));
}

void PortHolder::NoSuchPort(int index, const std::string& what, Reports& reports) const {
  // The size becomes an int before 1 is taken off, so an empty listing gives "-1 to -1" rather
  // than a wrapped unsigned number; three ports give "-1 to 2".
  reports.push_back({kNoSuchPort, numbered_ + " " + std::to_string(index) + ": " + what +
                                      "there is no such port (ports are -1 to " +
                                      std::to_string(static_cast<int>(ports_.size()) - 1) + ")"});
}

int PortHolder::Count(Reports& reports) {
  Guarded(reports, kNoMidiSystem, side_ + ": listing the ports", [&] {
    Poll(reports);
    TakeListing();
  });
  return static_cast<int>(ports_.size());
}

std::string PortHolder::Name(int index, Reports& reports) {
  std::string name;
  Guarded(reports, kNoSuchPort, numbered_ + " " + std::to_string(index), [&] {
    Poll(reports);
    if (!listed_) TakeListing();
    if (index < -1 || index >= static_cast<int>(ports_.size())) {
      NoSuchPort(index, "", reports);
      return;
    }
    name = NameOf(index);
  });
  return name;
}

bool PortHolder::OpenListed(int index, Reports& reports, const Hook& before_connect) {
  const std::string name = NameOf(index);
  if (!backend_) {
    reports.push_back({kNoMidiSystem, PortLabel(name) + ": cannot open: " + no_system_});
    return false;
  }
  // Must come before the backend opens: PortInput empties its packet ring here, which is allowed
  // only while nothing pushes.
  if (before_connect) before_connect();
  base::Result<> opened = index == -1 ? backend_->OpenVirtual()
                                      : backend_->Connect(ports_[static_cast<std::size_t>(index)]);
  if (!opened) {
    const ReportCode code = CodeOf(opened.error());
    std::string cause = opened.error().text;
    if (code == kNoMidiSystem && !no_system_.empty()) cause += "; " + no_system_;
    reports.push_back({code, PortLabel(name) + ": cannot open: " + cause});
    return false;
  }
  open_ = true;
  open_name_ = name;
  return true;
}

bool PortHolder::Open(int index, Reports& reports, const Hook& before_connect) {
  Guarded(reports, kOpenFailed, numbered_ + " " + std::to_string(index) + ": cannot open", [&] {
    Poll(reports);
    // Runs before the number is checked, so a bad number also closes the port that was open.
    Close();
    if (!listed_) TakeListing();
    if (index < -1 || index >= static_cast<int>(ports_.size())) {
      NoSuchPort(index, "cannot open: ", reports);
      return;
    }
    OpenListed(index, reports, before_connect);
  });
  return open_;
}

void PortHolder::Close() {
  if (!open_) return;
  // open_name_ stays as it was, so reports made after closing can still name the port.
  open_ = false;
  backend_->Close();
}

}  // namespace midiout
