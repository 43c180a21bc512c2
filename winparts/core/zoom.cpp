/*
 * Steps through the fixed zoom percentages and turns design lengths into pixels with whole
 * results. LargestFittingZoom walks down with Smaller until the window fits, and ZoomLimitNote
 * words the outcome for the user.
 */
#include "zoom.h"

#include <algorithm>
#include <cmath>

namespace winparts {

std::optional<Zoom> Zoom::FromPercent(int percent) {
  if (std::find(kSteps.begin(), kSteps.end(), percent) == kSteps.end()) return std::nullopt;
  return Zoom(percent);
}

// kSteps ascends, so the first step above the present one is the next: 125 gives 150.
Zoom Zoom::Larger() const {
  for (const int step : kSteps) {
    if (step > percent_) return Zoom(step);
  }
  return *this;
}

Zoom Zoom::Smaller() const {
  for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it) {
    if (*it < percent_) return Zoom(*it);
  }
  return *this;
}

// Rounded to nearest as TwipsToPixels, in whole numbers: twips * percent /
// (15 * 100), halves away from zero.
int Zoom::Pixels(int twips) const {
  // Widened before multiplying, so a large twip value cannot overflow int. At 125 %, 6 twips give
  // (750 + 750) / 1500 = 1, and -6 give -1.
  const long long scaled = static_cast<long long>(twips) * percent_;
  const long long unit = static_cast<long long>(kTwipsPerPixel) * 100;
  const long long half = unit / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / unit : -((-scaled + half) / unit));
}

int Zoom::Scaled(int designPixels) const {
  return static_cast<int>(std::lround(designPixels * factor()));
}

int Zoom::LineWidth(int designPixels) const {
  return std::max(1, Scaled(designPixels));
}

std::string Zoom::Caption() const {
  return std::to_string(percent_) + " %";
}

Zoom LargestFittingZoom(Zoom wanted, WindowExtent available,
                        const std::function<WindowExtent(Zoom)>& extentAt) {
  for (Zoom z = wanted;; z = z.Smaller()) {
    // 100 % is returned without asking extentAt, which also ends the loop.
    if (z == Zoom()) return z;
    const WindowExtent extent = extentAt(z);
    if (extent.width <= available.width && extent.height <= available.height) return z;
  }
}

std::string ZoomLimitNote(Zoom wanted, Zoom shown) {
  if (wanted == shown) return {};
  return "Zoom " + wanted.Caption() + " does not fit this screen; shown at " + shown.Caption();
}

}  // namespace winparts
