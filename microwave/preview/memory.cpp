/*
 * Keeps the dumps that arrive and turns the selected table into the sound that plays. TakeSysex
 * parses a stream, lets Take store each message and note whether the selected sound is affected,
 * then calls Rebuild at most once, after the last message. Rebuild looks up the table and its
 * waves under the selected model. Notices pile up along the way until TakeNotices empties them.
 */
#include "memory.h"

#include <array>

#include "audio/table_cycles.h"

namespace preview {
namespace {

// Microwave wave 246 reads "wave 246 (User Wave 1)"; a number outside the user range gets no
// label.
std::string Slot(const char* what, int number, const mw::SlotRange& users, const char* label) {
  std::string text = std::string(what) + " " + std::to_string(number);
  if (users.contains(number)) {
    text += " (" + std::string(label) + " " + std::to_string(users.UserNumber(number)) + ")";
  }
  return text;
}

std::string WaveName(mw::Model model, int number) {
  return Slot("wave", number, mw::TraitsOf(model).user_waves, mw::kUserWaveLabel);
}

mw::Wave SilentWave() {
  mw::Wave silent{};
  silent.fill(static_cast<std::uint8_t>(audio::kCentre));
  return silent;
}

// The marker for "the selected table itself has not arrived".
constexpr int kWholeTable = -1;

}  // namespace

std::string TableName(TableChoice choice) {
  return Slot("wavetable", choice.table, mw::TraitsOf(choice.model).user_tables,
              mw::kUserTableLabel);
}

Memory::Memory() = default;

bool Memory::TakeSysex(std::span<const std::uint8_t> bytes) {
  const mw::SysexRead read = mw::ReadSysex(bytes);
  bool changed = false;
  for (const mw::ReadMessage& m : read.messages) Take(m, changed);
  for (const mw::ReadProblem& p : read.problems) {
    notices_.push_back("The preview ignored bytes outside any message: " + p.Text());
  }
  if (changed) Rebuild();
  return changed;
}

void Memory::Take(const mw::ReadMessage& m, bool& changed) {
  // Damaged messages must stop here: the cases below dereference model, number and contents
  // without checking them.
  if (!m.ok()) {
    notices_.push_back("The preview ignored a damaged " + std::string(mw::KindName(m.kind)) + ": " +
                       m.problems.front().Text());
    return;
  }
  switch (m.kind) {
    case mw::MessageKind::WaveDump: {
      waves_[{*m.model, *m.number}] = *m.samples;
      // A wave matters now only if the selected table names it. Otherwise it is just stored, and a
      // later control dump or select picks it up in Rebuild.
      if (selected_ && selected_->model == *m.model) {
        const auto table = tables_.find(KeyOf(*selected_));
        if (table != tables_.end()) {
          for (std::uint16_t entry : table->second) changed = changed || entry == *m.number;
        }
      }
      break;
    }
    case mw::MessageKind::ControlDump:
      tables_[{*m.model, *m.number}] = *m.entries;
      changed = changed || (selected_ && *selected_ == TableChoice{*m.model, *m.number});
      break;
    case mw::MessageKind::TableSelect:
      selected_ = TableChoice{*m.model, *m.number};
      changed = true;
      break;
    case mw::MessageKind::Unknown:
      break;
  }
}

void Memory::Select(TableChoice choice) {
  selected_ = choice;
  Rebuild();
}

void Memory::Rebuild() {
  // Cleared first, so that the early returns below leave no sound from the previous selection.
  sound_.reset();
  if (!selected_) return;
  const TableChoice choice = *selected_;
  const auto table = tables_.find(KeyOf(choice));
  if (table == tables_.end()) {
    // insert reports true only the first time, so repeated rebuilds do not repeat the notice. The
    // marker -1 cannot clash with a wave number, as entries are unsigned.
    if (reported_.insert({choice.model, choice.table, kWholeTable}).second) {
      notices_.push_back("The preview has no " + TableName(choice) +
                         " yet: it stays silent until the table's control dump arrives.");
    }
    return;
  }
  std::array<std::optional<mw::Wave>, mw::kTableEntries> at_position{};
  std::string missing;
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    const std::uint16_t entry = table->second[p];
    if (entry == mw::kEmptyEntry) continue;
    const auto wave = waves_.find({choice.model, entry});
    if (wave != waves_.end()) {
      at_position[p] = wave->second;
      continue;
    }
    // A missing wave becomes explicit silence, while an empty entry stays nullopt, so
    // CyclesOfTable can tell the two apart.
    at_position[p] = SilentWave();
    // A wave named at several positions is listed once, with the first: Microwave wave 300 at 5
    // and 9 reads "wave 300 (User Wave 55) at position 5".
    if (reported_.insert({choice.model, choice.table, entry}).second) {
      missing += (missing.empty() ? "" : ", ") + WaveName(choice.model, entry) + " at position " +
                 std::to_string(p);
    }
  }
  if (!missing.empty()) {
    notices_.push_back("The preview does not have every wave " + TableName(choice) +
                       " names (the instrument's own waves, or waves not sent yet): " + missing +
                       ". Those positions are silent.");
  }
  // Incremented before use, so the first sound gets 1 and differs from a default TableSound's 0.
  sound_ = MakeTableSound(audio::CyclesOfTable(at_position), ++serial_, fft_);
}

void Memory::NoteStarted() {
  if (selected_ || said_no_table_) return;
  said_no_table_ = true;
  notices_.push_back(
      "The preview plays nothing yet: it has no wavetable selected. Send the table first; an "
      "upload ends with the message that selects it.");
}

std::vector<std::string> Memory::TakeNotices() {
  return std::exchange(notices_, {});
}

}  // namespace preview
