// Reading back the generator's output stream: one wavetable control dump
// (264 bytes), then 64 wave dumps (139 bytes each).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace stream {

constexpr std::size_t kTableDump = 264;
constexpr std::size_t kWaveDump = 139;
constexpr std::size_t kLength = kTableDump + 64 * kWaveDump;

using Wave = std::array<int, 64>;

// Joins four bytes into one number, highest digit first: 0, 1, 2, 12 gives 0x012C = 300. The bytes
// are not masked, so one above 15 would spill into the digit before it.
inline int Nibbles(const std::string& s, std::size_t at) {
  int v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 4) | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

// Each dump has 9 bytes before its samples, then 64 pairs, high nibble first: a pair 13, 8 is 13 *
// 16 + 8 = 216. Neither the index nor the length is checked, so `s` must hold the whole stream.
inline Wave WaveAt(const std::string& s, int wave) {
  Wave w{};
  const std::size_t base = kTableDump + static_cast<std::size_t>(wave) * kWaveDump;
  for (std::size_t n = 0; n < 64; ++n) {
    w[n] = static_cast<std::uint8_t>(s[base + 9 + 2 * n]) * 16 +
           static_cast<std::uint8_t>(s[base + 10 + 2 * n]);
  }
  return w;
}

inline int Device(const std::string& s) {
  return static_cast<std::uint8_t>(s[3]);
}
inline int TableByte(const std::string& s) {
  return static_cast<std::uint8_t>(s[5]);
}
inline int FirstWave(const std::string& s) {
  return Nibbles(s, 6);
}

// Framing every message must have: F0 ... F7 with only data bytes between.
inline ::testing::AssertionResult WellFormed(const std::string& s) {
  // The size comes first because the indexing below relies on it.
  if (s.size() != kLength) {
    return ::testing::AssertionFailure() << "stream is " << s.size() << " bytes, not " << kLength;
  }
  std::size_t start = 0;
  for (int m = 0; m <= 64; ++m) {
    const std::size_t len = m == 0 ? kTableDump : kWaveDump;
    if (static_cast<std::uint8_t>(s[start]) != 0xF0 ||
        static_cast<std::uint8_t>(s[start + len - 1]) != 0xF7) {
      return ::testing::AssertionFailure() << "message " << m << " is not framed by F0..F7";
    }
    // The first and last bytes are left out, since F0 and F7 themselves have the top bit set.
    for (std::size_t i = start + 1; i < start + len - 1; ++i) {
      if (static_cast<std::uint8_t>(s[i]) >= 0x80) {
        return ::testing::AssertionFailure() << "byte " << i << " of the stream is not a data byte";
      }
    }
    start += len;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace stream
