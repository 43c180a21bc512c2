// How large a window is drawn: its twip geometry, fonts, line widths and
// pictures all grow by one factor, chosen from a few steps. What the window
// reports (pointer positions in pictures, values of controls) is mapped back
// to the 100 % layout, so a zoom changes nothing but the size on screen.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "twips.h"

namespace winparts {

class Zoom {
 public:
  static constexpr std::array<int, 4> kSteps{100, 125, 150, 200};

  // 100 %.
  constexpr Zoom() = default;
  // One of kSteps; nothing for any other percentage.
  static std::optional<Zoom> FromPercent(int percent);

  constexpr int percent() const { return percent_; }
  // Exact in binary: a quarter, a half or a whole above one.
  constexpr double factor() const { return percent_ / 100.0; }
  constexpr bool operator==(const Zoom&) const = default;

  // The next step up or down; the largest and smallest stay.
  Zoom Larger() const;
  Zoom Smaller() const;

  // Nearest pixel of a twip length or place at this zoom; at 100 % exactly
  // TwipsToPixels.
  int Pixels(int twips) const;
  // Pixels at this zoom of a length laid out at 100 % (nearest).
  int Scaled(int designPixels) const;
  double Scaled(double designPixels) const { return designPixels * factor(); }
  // A position at this zoom back in 100 % pixels: the inverse of Scaled,
  // exact for every position Scaled gives.
  double Unscaled(double pixels) const { return pixels * 100 / percent_; }
  // A designed line width at this zoom, never thinner than one pixel.
  int LineWidth(int designPixels) const;

  // "125 %".
  std::string Caption() const;

 private:
  explicit constexpr Zoom(int percent) : percent_(percent) {}
  int percent_ = 100;
};

// A window's outer size at a zoom, in pixels.
struct WindowExtent {
  int width = 0;
  int height = 0;
};

// The largest step not above `wanted` at which `extentAt` fits into
// `available`; 100 % when none does (the window cannot be smaller).
Zoom LargestFittingZoom(Zoom wanted, WindowExtent available,
                        const std::function<WindowExtent(Zoom)>& extentAt);

// The status note when a window is shown at `shown` rather than `wanted`;
// empty when they are the same.
std::string ZoomLimitNote(Zoom wanted, Zoom shown);

}  // namespace winparts
