// The preview instrument's memory, as the instrument keeps it for what we
// send: wave dumps fill its user-wave memory, control dumps its wavetables,
// and a table select chooses the table that plays. Messages of both models
// are kept apart, as two instruments would keep them; the device ID and the
// instrument number of a table select are not looked at, since there is
// only one preview to address.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Corvex/fft.h"
#include "sendwt/sysex_reader.h"
#include "table_sound.h"

namespace preview {

struct TableChoice {
  mw::Model model;
  int table;  // as sent

  auto operator<=>(const TableChoice&) const = default;
};

// "wavetable 32 (User Table 1)": the number as sent, and the user's label
// when it has one.
std::string TableName(TableChoice choice);

class Memory {
 public:
  Memory();

  // Takes every message in `bytes` (one message or a stream of them), as
  // the instrument would: a damaged message is ignored, with a notice.
  // True when the sound of the selected table changed.
  bool TakeSysex(std::span<const std::uint8_t> bytes);

  // What a table select does.
  void Select(TableChoice choice);
  std::optional<TableChoice> Selected() const { return selected_; }
  // Whether a control dump for `choice` has arrived.
  bool HasTable(TableChoice choice) const { return tables_.contains(KeyOf(choice)); }

  // What the selected table plays; null while no table is selected or the
  // selected one has not arrived.
  std::shared_ptr<const TableSound> Sound() const { return sound_; }

  // A note started: while no table is selected it is silent, which the
  // user is told once.
  void NoteStarted();

  // What the user should be told since the last call: damaged messages, a
  // note while no table is selected, a selected table that has not
  // arrived, waves a table names that the preview does not have (each once).
  std::vector<std::string> TakeNotices();

 private:
  using Key = std::pair<mw::Model, int>;
  static Key KeyOf(TableChoice choice) { return {choice.model, choice.table}; }

  void Take(const mw::ReadMessage& m, bool& changed);
  void Rebuild();

  std::map<Key, mw::Wave> waves_;
  std::map<Key, mw::ControlTable> tables_;
  std::optional<TableChoice> selected_;
  std::shared_ptr<const TableSound> sound_;
  std::uint64_t serial_ = 0;
  corvex::Corvex fft_;
  // (model, table, wave) already reported as missing.
  std::set<std::tuple<mw::Model, int, int>> reported_;
  std::vector<std::string> notices_;
  bool said_no_table_ = false;
};

}  // namespace preview
