/*
 * Checks the 64-entry tables that assign waves to positions, both the run of consecutive waves and
 * the pair at positions 0 and 60, including wave numbers too large or too small for a 16-bit
 * entry.
 */
#include "sendwt/control_table.h"

#include <gtest/gtest.h>

#include <limits>

namespace mw {
namespace {

TEST(ConsecutiveWavesTable, NamesSixtyOneWavesThenThreeEmptyPositions) {
  const ControlTable table = ConsecutiveWavesTable(246);
  for (int e = 0; e <= 60; ++e) EXPECT_EQ(table[e], 246 + e) << e;
  for (int e = 61; e <= 63; ++e) EXPECT_EQ(table[e], kEmptyEntry) << e;
}

TEST(ConsecutiveWavesTable, WaveNumbersKeepTheirLowSixteenBits) {
  // The largest int has low bits 0xFFFF, and the next number must wrap to 0 without overflowing
  // int on the way: entry 60 is (0xFFFF + 60) mod 65536 = 59.
  const ControlTable top = ConsecutiveWavesTable(std::numeric_limits<int>::max());
  EXPECT_EQ(top[0], 0xFFFF);
  EXPECT_EQ(top[1], 0x0000);
  EXPECT_EQ(top[60], 59);
  const ControlTable wrapped = ConsecutiveWavesTable(0x10000 + 246);
  EXPECT_EQ(wrapped, ConsecutiveWavesTable(246));
  EXPECT_EQ(ConsecutiveWavesTable(-1)[0], 0xFFFF);
  EXPECT_EQ(ConsecutiveWavesTable(-1)[1], 0x0000);
}

TEST(StartEndTable, NamesPositionsZeroAndSixtyOnly) {
  // Start and end may be the same wave.
  const ControlTable table = StartEndTable(250, 250);
  EXPECT_EQ(table[0], 250);
  EXPECT_EQ(table[60], 250);
  for (int e = 1; e < 64; ++e) {
    if (e == 60) continue;
    EXPECT_EQ(table[e], kEmptyEntry) << e;
  }
  EXPECT_EQ(StartEndTable(1000, 0x10000 + 1001)[60], 1001);
}

}  // namespace
}  // namespace mw
