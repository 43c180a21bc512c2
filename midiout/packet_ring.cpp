/*
 * Passes packets from one pushing thread to one popping thread through a fixed byte buffer,
 * without locks. Push writes a header and the bytes, then publishes them by moving the head; Pop
 * copies them out and frees the room by moving the tail. Bytes that found no room are counted, and
 * each header carries the count so far, so Pop can report a gap just before the packet that
 * followed it.
 */
#include "midiout/packet_ring.h"

#include <algorithm>
#include <cstring>

namespace midiout {

PacketRing::PacketRing(std::size_t capacity) : bytes_(capacity) {}

void PacketRing::Write(std::size_t at, const void* data, std::size_t size) {
  const auto* from = static_cast<const std::uint8_t*>(data);
  // Splits a block at the buffer's end: with 16 bytes, 10 written at 12 put 4 there and 6 at the
  // start.
  const std::size_t first = std::min(size, bytes_.size() - at);
  std::memcpy(bytes_.data() + at, from, first);
  std::memcpy(bytes_.data(), from + first, size - first);
}

void PacketRing::Read(std::size_t at, void* data, std::size_t size) const {
  auto* to = static_cast<std::uint8_t*>(data);
  const std::size_t first = std::min(size, bytes_.size() - at);
  std::memcpy(to, bytes_.data() + at, first);
  std::memcpy(to + first, bytes_.data(), size - first);
}

bool PacketRing::Push(std::span<const std::uint8_t> packet) {
  const std::uint64_t head = head_.load(std::memory_order_relaxed);
  const std::uint64_t tail = tail_.load(std::memory_order_acquire);
  // Both positions count all bytes ever passed and are reduced only for indexing, so a full ring
  // differs from an empty one.
  const std::size_t used = static_cast<std::size_t>(head - tail);
  const std::size_t needed = sizeof(Header) + packet.size();
  if (packet.size() > UINT32_MAX || needed > bytes_.size() - used) {
    lost_.fetch_add(packet.size());
    return false;
  }
  const Header header{static_cast<std::uint32_t>(packet.size()), 0, lost_.load()};
  const std::size_t at = static_cast<std::size_t>(head % bytes_.size());
  Write(at, &header, sizeof header);
  Write((at + sizeof header) % bytes_.size(), packet.data(), packet.size());
  // Release order makes the bytes visible before the new head is.
  head_.store(head + needed, std::memory_order_release);
  return true;
}

bool PacketRing::Pop(std::vector<std::uint8_t>& packet, std::size_t& lost) {
  // Read the count of dropped bytes before looking for packets: a drop it
  // includes that came after a packet is then sure to find that packet
  // published, so it is never told before it.
  const std::uint64_t lost_now = lost_.load();
  const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
  const std::uint64_t head = head_.load(std::memory_order_acquire);
  if (head == tail) {
    // Losses with no later packet are told here, so the caller must look at `lost` even when the
    // result is false.
    lost = static_cast<std::size_t>(lost_now - lost_seen_);
    lost_seen_ = lost_now;
    return false;
  }
  Header header{};
  const std::size_t at = static_cast<std::size_t>(tail % bytes_.size());
  Read(at, &header, sizeof header);
  packet.resize(header.size);
  Read((at + sizeof header) % bytes_.size(), packet.data(), header.size);
  // Only after the copy, since Push may overwrite the space from here on.
  tail_.store(tail + sizeof header + header.size, std::memory_order_release);
  // Reset may have counted a drop newer than a queued packet; the maximum then gives 0 instead of
  // wrapping round.
  const std::uint64_t lost_before = std::max(header.lost_before, lost_seen_);
  lost = static_cast<std::size_t>(lost_before - lost_seen_);
  lost_seen_ = lost_before;
  return true;
}

// Belongs to the popping side, as it moves the tail and the count already told.
void PacketRing::Reset() {
  tail_.store(head_.load());
  lost_seen_ = lost_.load();
}

}  // namespace midiout
