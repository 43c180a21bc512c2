// The queue between a MIDI system's thread and the reader.
#include "midiout/packet_ring.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using midiout::PacketRing;
using Bytes = std::vector<std::uint8_t>;

// Checks that packets pushed into a ring of fixed size come out whole and in order, and that
// losses are told where they happened. Push refuses a packet that does not fit, and Pop hands back
// the next packet together with the bytes lost just before it, overwriting the caller's count even
// when it finds nothing. The last test puts Push and Pop on two threads, one writer and one
// reader.
TEST(PacketRing, PacketsComeOutInOrderAcrossTheWrap) {
  PacketRing ring(100);
  Bytes got;
  std::size_t lost = 99;
  // The 50 rounds push 1697 bytes through a ring of 100, so its space is reused many times, at
  // shifting offsets because a is 1 to 7 bytes long.
  for (int round = 0; round < 50; ++round) {
    const Bytes a(static_cast<std::size_t>(round % 7 + 1), static_cast<std::uint8_t>(round));
    const Bytes b(30, static_cast<std::uint8_t>(round + 100));
    ASSERT_TRUE(ring.Push(a));
    ASSERT_TRUE(ring.Push(b));
    ASSERT_TRUE(ring.Pop(got, lost));
    EXPECT_EQ(got, a);
    EXPECT_EQ(lost, 0u);
    ASSERT_TRUE(ring.Pop(got, lost));
    EXPECT_EQ(got, b);
  }
  EXPECT_FALSE(ring.Pop(got, lost));
  EXPECT_EQ(lost, 0u);
}

TEST(PacketRing, WhatDoesNotFitIsCountedWhereItWasLost) {
  PacketRing ring(64);  // one 40-byte packet and its bookkeeping
  const Bytes first(40, 1), second(40, 2), third(10, 3);
  ASSERT_TRUE(ring.Push(first));
  EXPECT_FALSE(ring.Push(second));
  Bytes got;
  std::size_t lost = 0;
  ASSERT_TRUE(ring.Pop(got, lost));
  EXPECT_EQ(got, first);
  EXPECT_EQ(lost, 0u) << "the loss came after the first packet";
  ASSERT_TRUE(ring.Push(third));
  ASSERT_TRUE(ring.Pop(got, lost));
  EXPECT_EQ(got, third);
  EXPECT_EQ(lost, 40u);

  // A loss after the last packet is told when the queue is found empty.
  ASSERT_TRUE(ring.Push(Bytes(40, 4)));
  // 40 + 25 is 65, over the 64 even before any bookkeeping.
  EXPECT_FALSE(ring.Push(Bytes(25, 5)));
  ASSERT_TRUE(ring.Pop(got, lost));
  EXPECT_EQ(lost, 0u);
  EXPECT_FALSE(ring.Pop(got, lost));
  EXPECT_EQ(lost, 25u);
  EXPECT_FALSE(ring.Pop(got, lost));
  EXPECT_EQ(lost, 0u) << "told once";
}

TEST(PacketRing, ResetEmptiesItAndForgetsLosses) {
  PacketRing ring(64);
  ASSERT_TRUE(ring.Push(Bytes(40, 1)));
  EXPECT_FALSE(ring.Push(Bytes(40, 2)));
  ring.Reset();
  Bytes got;
  // Starts at 7 so that the 0 below must have been written by Pop.
  std::size_t lost = 7;
  EXPECT_FALSE(ring.Pop(got, lost));
  EXPECT_EQ(lost, 0u);
}

TEST(PacketRing, AWriterThreadAndAReaderKeepEveryPacketThatFittedInOrder) {
  PacketRing ring(1024);
  constexpr int kPackets = 20000;
  std::thread writer([&] {
    for (int i = 0; i < kPackets; ++i) {
      const Bytes p(static_cast<std::size_t>(i % 13 + 1), static_cast<std::uint8_t>(i & 0x7F));
      // Full: the reader has not caught up yet; try again.
      while (!ring.Push(p)) std::this_thread::yield();
    }
  });
  Bytes got;
  std::size_t lost = 0;
  int next = 0;
  while (next < kPackets) {
    // False means empty for the moment, not finished. The writer's refused tries may show up in
    // lost, so it is not compared here.
    if (!ring.Pop(got, lost)) continue;
    ASSERT_EQ(
        got, Bytes(static_cast<std::size_t>(next % 13 + 1), static_cast<std::uint8_t>(next & 0x7F)))
        << "packet " << next;
    ++next;
  }
  writer.join();
  EXPECT_FALSE(ring.Pop(got, lost)) << "more packets than were pushed";
}

}  // namespace
