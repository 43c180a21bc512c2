/*
 * Sorts a byte stream into whole messages with a small state machine that keeps its place between
 * packets. A byte belongs to an open SysEx message, starts something new as a status byte, or is
 * data for the current channel message. At most one of the SysEx state and the running status is
 * active, since each status byte below the real-time range ends both before it starts its own.
 */
#include "midiout/message_assembler.h"

#include <cstdio>
#include <utility>

namespace midiout {
namespace {

constexpr std::uint8_t kSysexStart = 0xF0;
constexpr std::uint8_t kSysexEnd = 0xF7;
constexpr std::uint8_t kFirstRealTime = 0xF8;
constexpr std::uint8_t kStatusBit = 0x80;

std::string Hex(std::uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

// Expects a channel status: 0xC3 gives kind 0xC0 and one data byte, 0x93 gives 0x90 and two.
std::size_t DataBytesOf(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

void MessageAssembler::CutSysex(const std::string& why, std::vector<std::string>& dropped) {
  if (!in_sysex_) return;
  dropped.push_back("SysEx message dropped after " + std::to_string(sysex_size_) +
                    " bytes: " + why);
  in_sysex_ = false;
  sysex_size_ = 0;
  sysex_.clear();
}

void MessageAssembler::Feed(std::span<const std::uint8_t> packet,
                            std::vector<std::vector<std::uint8_t>>& messages,
                            std::vector<std::string>& dropped) {
  for (const std::uint8_t b : packet) {
    // Skipped before any state is touched, so a clock byte breaks neither a SysEx message nor
    // running status.
    if (b >= kFirstRealTime) continue;
    if (in_sysex_ && !(b & kStatusBit)) {
      ++sysex_size_;
      // Past the bound bytes are counted but not stored, which limits memory while the note can
      // still give the full size.
      if (sysex_size_ <= max_sysex_) sysex_.push_back(b);
      continue;
    }
    if (in_sysex_ && b == kSysexEnd) {
      ++sysex_size_;
      if (sysex_size_ <= max_sysex_) {
        sysex_.push_back(b);
        messages.push_back(std::move(sysex_));
      } else {
        dropped.push_back("SysEx message of " + std::to_string(sysex_size_) +
                          " bytes dropped: a message may have at most " +
                          std::to_string(max_sysex_) + " bytes");
      }
      in_sysex_ = false;
      sysex_size_ = 0;
      // A moved-from vector has no guaranteed content, so it is cleared before reuse.
      sysex_.clear();
      continue;
    }
    if (b & kStatusBit) {
      CutSysex("status byte " + Hex(b) + " came before its F7", dropped);
      channel_.clear();
      // System common bytes end running status too; data bytes after them are skipped until the
      // next channel status.
      running_status_ = 0;
      if (b == kSysexStart) {
        in_sysex_ = true;
        sysex_size_ = 1;
        sysex_.push_back(b);
      } else if (b < kSysexStart) {
        running_status_ = b;
        channel_.push_back(b);
      }
      // Other system common messages, and a stray F7, are not passed on.
      continue;
    }
    // A data byte outside SysEx: part of a channel message, or of nothing.
    if (running_status_ == 0) continue;
    // Running status: 90 3C 40 3E 40 yields 90 3C 40 and then 90 3E 40, the status being put back
    // in front of the second pair.
    if (channel_.empty()) channel_.push_back(running_status_);
    channel_.push_back(b);
    if (channel_.size() == 1 + DataBytesOf(running_status_)) {
      messages.push_back(std::move(channel_));
      channel_.clear();
    }
  }
}

void MessageAssembler::Lost(std::size_t lost, std::size_t queue_bytes,
                            std::vector<std::string>& dropped) {
  if (lost == 0) return;
  dropped.push_back(std::to_string(lost) + " bytes received were dropped: they came while the " +
                    std::to_string(queue_bytes) + " bytes of the input queue were full");
  // With both states cleared, the rest of a damaged message is skipped up to the next status byte,
  // as nobody can tell where its data belongs.
  CutSysex("bytes of it were among those dropped", dropped);
  channel_.clear();
  running_status_ = 0;
}

// Unlike CutSysex, this leaves no note about the unfinished message.
void MessageAssembler::Reset() {
  in_sysex_ = false;
  sysex_size_ = 0;
  sysex_.clear();
  channel_.clear();
  running_status_ = 0;
}

}  // namespace midiout
