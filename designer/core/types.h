// Sizes, level tables and drawing primitives shared by the designer's core.
// Indices in the public API are 1-based where the window thinks of them so
// (harmonic 1..62, wave 1..61, sample 1..64); arrays underneath are 0-based.
#pragma once

#include <array>
#include <cstdint>

#include "sendwt/sysex.h"
#include "winparts/core/drawing.h"

namespace ostrane {

inline constexpr int kHarmonics = 62;     // harmonics the user edits
inline constexpr int kHarmonicRows = 64;  // rows of the level table; 63 and 64 stay 0
inline constexpr int kWaves =
    static_cast<int>(mw::kNamedPositions);  // a design fills every named position
inline constexpr int kSamples = 64;         // samples of a wave
inline constexpr int kMaxLevel = 255;
inline constexpr int kMinAmplitude = -255;  // amplitude slider, bottom
inline constexpr int kMaxAmplitude = 255;   // amplitude slider, top

// The levels of one harmonic across the waves: entry w - 1 is wave w.
using LevelCurve = std::array<std::int16_t, kWaves>;

// `harmonicLevels`: harmonic 1..64 by wave 1..61, levels 0..255.
class LevelTable {
 public:
  // Throws std::out_of_range naming the value when h or w is outside its range.
  int at(int h, int w) const;
  const LevelCurve& row(int h) const;
  LevelCurve& row(int h);

  bool operator==(const LevelTable&) const = default;

 private:
  std::array<LevelCurve, kHarmonicRows> rows_{};
};

// A synthesised wave or a sine preview: entry k - 1 is sample k, values 0..255.
using Samples = mw::Wave;

// `designedWaves`: entry w - 1 is wave w.
using DesignedWaves = std::array<Samples, kWaves>;

// Drawing data, in the picture's own scale units (the window uses twips).
using winparts::Clear;
using winparts::Dot;
using winparts::DrawOp;
using winparts::kBlack;
using winparts::kBlue;
using winparts::kGreen;
using winparts::kGrey;
using winparts::kWhite;
using winparts::Line;
using winparts::Rgb;

// Throws std::out_of_range naming the value when it is outside 1..62.
void CheckHarmonic(int h);
// Throws std::out_of_range naming the value when it is outside 1..61.
void CheckWave(int w);

}  // namespace ostrane
