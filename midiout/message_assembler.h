// Turns the packets a MIDI input delivers into whole messages: SysEx
// messages joined across packets, and channel messages (running status
// included). System real-time bytes (clock, active sensing) may come
// between the bytes of a SysEx message and are left out; other system
// common messages are not passed on. A SysEx message larger than the bound,
// or cut off by a status byte or by bytes lost on the way, is dropped with a
// note that names its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace midiout {

// The largest SysEx message an input passes on, F0 and F7 included.
inline constexpr std::size_t kMaxReceivedSysex = 64 * 1024;

class MessageAssembler {
 public:
  explicit MessageAssembler(std::size_t max_sysex = kMaxReceivedSysex) : max_sysex_(max_sysex) {}

  // Takes the bytes of the next packet; whole messages are added to
  // `messages`, and a note for each dropped message to `dropped`.
  void Feed(std::span<const std::uint8_t> packet, std::vector<std::vector<std::uint8_t>>& messages,
            std::vector<std::string>& dropped);

  // `lost` bytes went missing before the next packet: a SysEx message being
  // joined cannot be whole and is dropped.
  void Lost(std::size_t lost, std::size_t queue_bytes, std::vector<std::string>& dropped);

  // Forgets the message being joined (the port closed).
  void Reset();

 private:
  void CutSysex(const std::string& why, std::vector<std::string>& dropped);

  std::size_t max_sysex_;
  bool in_sysex_ = false;
  std::size_t sysex_size_ = 0;  // bytes of the message so far, kept or not
  std::vector<std::uint8_t> sysex_;
  std::uint8_t running_status_ = 0;
  std::vector<std::uint8_t> channel_;  // the channel message being read
};

}  // namespace midiout
