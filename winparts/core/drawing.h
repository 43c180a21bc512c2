// What the window programs draw into their black pictures, as data: lines and
// dots in the picture's own scale units (origin top left, y downwards) and
// clears. The pictures paint it; tests read it back.
#pragma once

#include <cstdint>
#include <variant>

namespace winparts {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

struct Line {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb colour;
  bool operator==(const Line&) const = default;
};

// One point (one pixel wide when painted).
struct Dot {
  double x = 0, y = 0;
  Rgb colour;
  bool operator==(const Dot&) const = default;
};

// Clears the whole picture to its background.
struct Clear {
  bool operator==(const Clear&) const = default;
};

using DrawOp = std::variant<Clear, Line, Dot>;

// Mouse buttons held, as a bit set.
using MouseButtons = unsigned;
inline constexpr MouseButtons kLeftButton = 1;
inline constexpr MouseButtons kRightButton = 2;
inline constexpr MouseButtons kMiddleButton = 4;
inline constexpr MouseButtons kOtherButton = 8;  // any further button

}  // namespace winparts
