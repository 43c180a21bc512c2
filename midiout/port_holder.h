// What the output and the input share over their backend: which port a
// listing number means, which port is open, and the
// reports about listing, opening and what the backend noticed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "midiout/port_backend.h"
#include "midiout/report.h"

namespace midiout {

class PortHolder {
 public:
  using Reports = std::vector<MidiReport>;
  using Hook = std::function<void()>;

  // `side` names the holder in reports ("MIDI output"); `numbered` goes
  // before a port number ("MIDI port"). Without a backend there is no MIDI
  // system; `no_system` says why and is added to every report about it.
  PortHolder(std::string client_name, PortBackend* backend, std::string no_system, std::string side,
             std::string numbered);

  // `on_lost` runs when the backend reports the open port lost, before it
  // counts as closed; it may add reports.
  void SetOnLost(std::function<void(Reports&)> on_lost) { on_lost_ = std::move(on_lost); }

  bool IsOpen() const { return open_; }
  const std::string& OpenName() const { return open_name_; }
  // The open port's label, or the side when none is open.
  std::string Who() const;
  const std::string& Side() const { return side_; }

  // Adds what the backend noticed to `reports`.
  void Poll(Reports& reports);

  int Count(Reports& reports);
  std::string Name(int index, Reports& reports);
  // Closes any open port first; `before_connect` runs just before the
  // backend opens the new one.
  bool Open(int index, Reports& reports, const Hook& before_connect);
  // Marks the port closed and has the backend close it.
  void Close();
  // Marks the port closed; the backend has closed it already.
  void Lost() { open_ = false; }

 private:
  void TakeListing();
  std::string NameOf(int index) const;
  bool OpenListed(int index, Reports& reports, const Hook& before_connect);
  void NoSuchPort(int index, const std::string& what, Reports& reports) const;

  std::string client_name_;
  PortBackend* backend_;
  std::string no_system_;
  std::string side_;
  std::string numbered_;
  std::function<void(Reports&)> on_lost_;

  std::vector<std::string> ports_;
  bool listed_ = false;

  bool open_ = false;
  std::string open_name_;
};

}  // namespace midiout
