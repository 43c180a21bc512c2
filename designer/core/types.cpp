/*
 * Holds the range checks behind the 1-based indices of the designer's core; the level table's
 * accessors check first and only then subtract 1 to reach the array.
 */
#include "types.h"

#include <stdexcept>
#include <string>

namespace ostrane {
namespace {

void CheckRange(const char* what, int value, int low, int high) {
  if (value < low || value > high) {
    throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is outside " +
                            std::to_string(low) + ".." + std::to_string(high));
  }
}

}  // namespace

void CheckHarmonic(int h) {
  CheckRange("harmonic", h, 1, kHarmonics);
}
void CheckWave(int w) {
  CheckRange("wave", w, 1, kWaves);
}

// Rows run to 64 here, beyond the 62 that CheckHarmonic admits, so row 63 can be read while
// harmonic 63 is refused.
int LevelTable::at(int h, int w) const {
  CheckRange("level table row", h, 1, kHarmonicRows);
  CheckWave(w);
  return rows_[h - 1][w - 1];
}

const LevelCurve& LevelTable::row(int h) const {
  CheckRange("level table row", h, 1, kHarmonicRows);
  return rows_[h - 1];
}

LevelCurve& LevelTable::row(int h) {
  CheckRange("level table row", h, 1, kHarmonicRows);
  return rows_[h - 1];
}

}  // namespace ostrane
