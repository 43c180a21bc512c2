// The preview instrument in one piece, for offline use and tests: it takes
// our SysEx messages and channel messages as the instrument would and
// renders what it would play. The live output splits the same two parts
// between the window thread and the audio thread.
//
//   preview::Player player(48000);
//   player.TakeSysex(upload_bytes);  // wave dumps, control dump, table select
//   player.TakeShort(0x90, 60, 127);
//   player.Render(buffer);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "memory.h"
#include "voices.h"

namespace preview {

class Player {
 public:
  explicit Player(double sample_rate) : voices_(sample_rate) {}

  void TakeSysex(std::span<const std::uint8_t> bytes) {
    if (memory_.TakeSysex(bytes)) voices_.SetSound(memory_.Sound());
  }
  void Select(TableChoice choice) {
    memory_.Select(choice);
    voices_.SetSound(memory_.Sound());
  }
  void TakeShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (StartsANote(status, data2)) memory_.NoteStarted();
    voices_.TakeShort(status, data1, data2);
  }
  void Render(std::span<float> out) { voices_.Render(out); }

  Memory& memory() { return memory_; }
  Voices& voices() { return voices_; }
  std::vector<std::string> TakeNotices() { return memory_.TakeNotices(); }

 private:
  Memory memory_;
  Voices voices_;
};

}  // namespace preview
