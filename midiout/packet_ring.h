// The queue between the thread a MIDI system delivers on and the thread that
// reads: packets as they arrived, in a fixed number of bytes. One thread
// pushes and one pops; pushing never allocates, locks or waits, so the JACK
// process callback may push. What does not fit is dropped and counted, and
// the reader learns where in the stream bytes went missing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace midiout {

class PacketRing {
 public:
  // `capacity` bytes hold the packets and a few bytes of bookkeeping each.
  explicit PacketRing(std::size_t capacity);

  // Producer. False when the packet did not fit and was dropped.
  bool Push(std::span<const std::uint8_t> packet);

  // Consumer. Sets `lost` to the bytes dropped since the last Pop, before the
  // packet returned, and fills `packet`. True when it returned a packet; false
  // when the queue is empty (`lost` may still be nonzero: the bytes dropped
  // after every packet taken so far).
  bool Pop(std::vector<std::uint8_t>& packet, std::size_t& lost);

  // Empties the queue and forgets what was lost. Only while nothing pushes.
  void Reset();

  std::size_t capacity() const { return bytes_.size(); }

 private:
  struct Header {
    std::uint32_t size;
    std::uint32_t padding;
    std::uint64_t lost_before;  // bytes dropped since the start, when it was pushed
  };

  void Write(std::size_t at, const void* data, std::size_t size);
  void Read(std::size_t at, void* data, std::size_t size) const;

  std::vector<std::uint8_t> bytes_;
  std::atomic<std::uint64_t> head_{0};  // bytes written since the start
  std::atomic<std::uint64_t> tail_{0};  // bytes read since the start
  std::atomic<std::uint64_t> lost_{0};  // bytes dropped since the start
  std::uint64_t lost_seen_ = 0;         // consumer's: of those, already told
};

}  // namespace midiout
