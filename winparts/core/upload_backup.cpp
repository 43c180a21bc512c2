/*
 * Covers the steps around a backup: finding the slots an upload will overwrite, choosing the input
 * the answers come in on, asking for the slots, and giving the result a file name, its bytes and a
 * text about what is missing. SlotsOverwritten supplies the list that BackUpBeforeUpload works
 * through, and the mwsyx::Backup it returns feeds BackupBytes and MissingSlotsText.
 */
#include "upload_backup.h"

#include <ctime>

#include "core/port_link.h"
#include "sendwt/sysex_reader.h"

namespace winparts {

std::vector<mwsyx::Slot> SlotsOverwritten(std::span<const mw::Message> upload) {
  std::vector<mwsyx::Slot> slots;
  for (const mw::Message& message : upload) {
    // The upload's bytes are parsed again, so the slots come from what is really sent. A slot
    // written twice is listed twice.
    for (const mw::ReadMessage& m : mw::ReadSysex(message).messages) {
      if (!m.number) continue;
      if (m.kind == mw::MessageKind::WaveDump) slots.push_back({mwsyx::SlotKind::Wave, *m.number});
      if (m.kind == mw::MessageKind::ControlDump) {
        slots.push_back({mwsyx::SlotKind::Table, *m.number});
      }
    }
  }
  return slots;
}

std::string BackupFileName(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // localtime_r fills the caller's own struct, where localtime would use a buffer shared by the
  // whole process.
  localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof name, "backup-%Y%m%d-%H%M%S.syx", &local);
  return name;
}

std::string FreeBackupFileName(const FolderFiles& folder,
                               std::chrono::system_clock::time_point when) {
  const std::string first = BackupFileName(when);
  const std::string stem = first.substr(0, first.size() - 4);  // without ".syx"
  std::string name = first;
  // Each try starts from the bare stem, so the third backup of one second ends in "-3.syx" and not
  // in "-2-3.syx".
  for (int n = 2; !folder.Matches(name).empty(); ++n) {
    name = stem + "-" + std::to_string(n) + ".syx";
  }
  return name;
}

// An equal name wins over a shared client, so the whole list is searched for it first. Inputs with
// a negative id are passed over in both searches.
std::optional<midiout::PortId> MatchingInput(const std::string& output,
                                             const std::vector<midiout::PortId>& inputs) {
  if (output.empty()) return std::nullopt;
  for (const midiout::PortId& input : inputs) {
    if (input.id >= 0 && input.name == output) return input;
  }
  const std::size_t colon = output.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  // The colon stays in the prefix, so "synth:" does not match an input named "synth2:out".
  const std::string client = output.substr(0, colon + 1);
  const midiout::PortId* found = nullptr;
  for (const midiout::PortId& input : inputs) {
    if (input.id < 0 || input.name.compare(0, client.size(), client) != 0) continue;
    if (found != nullptr) return std::nullopt;  // which one answers cannot be told
    found = &input;
  }
  if (found == nullptr) return std::nullopt;
  return *found;
}

std::string MissingSlotsText(mw::Model model, const mwsyx::Backup& backup, std::size_t slotCount) {
  constexpr std::size_t kNamed = 3;
  const std::size_t missing = backup.unanswered.size();
  std::string text = std::to_string(missing) + " of " + std::to_string(slotCount) +
                     (slotCount == 1 ? " slot" : " slots") + " did not answer: ";
  // Names at most three slots: with five missing out of 64, the text begins "5 of 64 slots did not
  // answer: ", names three and ends in ", ...".
  for (std::size_t i = 0; i < missing && i < kNamed; ++i) {
    text += (i == 0 ? "" : ", ") + mwsyx::SlotName(model, backup.unanswered[i]);
  }
  if (missing > kNamed) text += ", ...";
  return text;
}

mwsyx::Backup BackUpBeforeUpload(midiout::Output& output, midiout::Input& input, mw::Model model,
                                 int device, const std::vector<mwsyx::Slot>& slots,
                                 const std::function<void(const std::string&)>& progress) {
  mwsyx::PortLink link(output, input);
  return mwsyx::BackUp(link, model, device, slots, progress);
}

std::vector<std::uint8_t> BackupBytes(const mwsyx::Backup& backup) {
  std::vector<std::uint8_t> bytes;
  for (const mw::Message& answer : backup.answers) {
    bytes.insert(bytes.end(), answer.begin(), answer.end());
  }
  return bytes;
}

}  // namespace winparts
