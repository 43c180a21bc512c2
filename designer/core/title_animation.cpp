/*
 * Computes the title animation as data, one step at a time. Tick arms it, NextFrame turns its
 * frame counter into a pass and a step, takes the drawing from OrbitStep and lets StartOfPass
 * change the panels at each pass boundary. The 1800th frame brings the end state and stops
 * playing. A Reset in between is only remembered and is carried out by that last frame.
 */
#include "title_animation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "winparts/core/rounding.h"

namespace ostrane {

using winparts::RoundHalfEven;
namespace {

constexpr double kRadiansPerDegree = 2 * 3.141592 / 360;
constexpr int kTrailDegrees = 5;  // a black dot erases where a dot stood this much earlier

void CheckFinite(const char* what, double value) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument(std::string("title area ") + what + " " + std::to_string(value) +
                                " is not a finite number");
  }
}

}  // namespace

// Passes 1 to 3 replace the caption alone and rely on the visibility set by pass 0, so the passes
// have to be applied in order to the same area.
TitleArea StartOfPass(int pass, TitleArea area) {
  switch (pass) {
    case 0:
      area.credit = {true, kThanksHeading};
      break;
    case 1:
    case 2:
    case 3:
      area.credit.caption = kThankedNames[pass - 1];
      break;
    case 4:
      area.credit.visible = false;
      area.maker = {true, kMakerCaption};
      area.knob = {true, kKnobCaption};
      break;
    default:
      throw std::out_of_range("animation pass " + std::to_string(pass) + " is outside 0..4");
  }
  return area;
}

TitleArea EndOfAnimation(TitleArea area) {
  area.maker = {false, ""};
  area.knob = {false, ""};
  area.title = {true, kTitleText};
  area.beta = {true, kBetaText};
  return area;
}

std::vector<DrawOp> OrbitStep(int a, const OrbitGeometry& orbit) {
  if (a < 1 || a > kStepsPerPass) {
    throw std::out_of_range("animation step " + std::to_string(a) + " is outside 1..360");
  }
  CheckFinite("left", orbit.left);
  CheckFinite("top", orbit.top);
  CheckFinite("width", orbit.width);
  CheckFinite("height", orbit.height);
  const double sl = orbit.left, st = orbit.top, sw = orbit.width, sh = orbit.height;
  const double r = sw / 3;

  std::vector<DrawOp> ops;
  // Nine lines and eight dots.
  ops.reserve(17);
  const auto line = [&](double x1, double y1, double x2, double y2) {
    ops.emplace_back(Line{x1, y1, x2, y2, kGrey});
  };
  line(sl, st + sh / 1.5, sw / 2, sh / 2);
  line(sl, st + sh, sw / 2, sh / 2);
  line(sw / 2, st + sh / 2, sw / 2, st + sh);
  line(sw, st + sh / 1.5, sw / 2, sh / 2);
  line(sw, st + sh, sw / 2, sh / 2);
  for (double y : {st + sh / 2, st + sh / 1.9, st + sh / 1.7, st + sh / 1.4}) line(sl, y, sw, y);

  const auto x_at = [&](int degrees) {
    return RoundHalfEven(r * std::cos(degrees * kRadiansPerDegree) + sw / 2);
  };
  const auto y_at = [&](int degrees) {
    return RoundHalfEven(0.2 * r * std::sin(degrees * kRadiansPerDegree) + sh / 2 + sh / 4);
  };
  const auto shadow_y_at = [&](int degrees) {
    return RoundHalfEven(0.2 * r * std::sin(degrees * kRadiansPerDegree) + sh / 2 + sh / 4 +
                         sh / 9);
  };
  // Step 10 erases at 5 degrees, and on the mirrored orbit draws at 170 and erases at 175. Both
  // orbits share y because sin(180 - a) equals sin(a). Steps 1 to 5 erase at -4 to 0 degrees,
  // which is where steps 356 to 360 of the pass before left their dots.
  const int before = a - kTrailDegrees;
  const int mirrored = 180 - a;
  const int mirrored_before = 180 + kTrailDegrees - a;
  ops.emplace_back(Dot{x_at(a), y_at(a), kWhite});
  ops.emplace_back(Dot{x_at(before), y_at(before), kBlack});
  ops.emplace_back(Dot{x_at(a), shadow_y_at(a), kGrey});
  ops.emplace_back(Dot{x_at(before), shadow_y_at(before), kBlack});
  ops.emplace_back(Dot{x_at(mirrored), y_at(a), kWhite});
  ops.emplace_back(Dot{x_at(mirrored_before), y_at(before), kBlack});
  ops.emplace_back(Dot{x_at(mirrored), shadow_y_at(a), kGrey});
  ops.emplace_back(Dot{x_at(mirrored_before), shadow_y_at(before), kBlack});
  return ops;
}

// introState_ stays 1 after the animation has ended, so further ticks do nothing until a reset
// sets it back to 0.
bool TitleAnimation::Tick() {
  if (introState_ != 0) return false;
  introState_ = 1;
  playing_ = true;
  framesPlayed_ = 0;
  return true;
}

TitleUpdate TitleAnimation::NextFrame(const OrbitGeometry& orbit) {
  if (!playing_) return {};
  // Frame 0 is pass 0, step 1; frame 359 is pass 0, step 360; frame 360 opens pass 1 with step 1;
  // frame 1799 is pass 4, step 360.
  const int pass = framesPlayed_ / kStepsPerPass;
  const int a = framesPlayed_ % kStepsPerPass + 1;
  TitleUpdate update{OrbitStep(a, orbit), false};  // throws before anything changes
  if (a == 1) {
    area_ = StartOfPass(pass, area_);
    update.areaChanged = true;
  }
  ++framesPlayed_;
  if (framesPlayed_ == kAnimationFrames) {
    playing_ = false;
    area_ = EndOfAnimation(area_);
    update.areaChanged = true;
    update.drawing.emplace_back(Clear{});
    // The waiting reset hides the two labels that EndOfAnimation has just shown. Only its drawing
    // needs copying, since areaChanged is already set.
    if (resetPending_) {
      const TitleUpdate reset = ApplyReset();
      update.drawing.insert(update.drawing.end(), reset.drawing.begin(), reset.drawing.end());
    }
  }
  return update;
}

// Ends because NextFrame clears playing_ at the last frame. A geometry that is not finite throws
// on the first round, before the state changes.
TitleUpdate TitleAnimation::Finish(const OrbitGeometry& orbit) {
  TitleUpdate all;
  while (playing_) {
    TitleUpdate next = NextFrame(orbit);
    all.drawing.insert(all.drawing.end(), next.drawing.begin(), next.drawing.end());
    all.areaChanged = all.areaChanged || next.areaChanged;
  }
  return all;
}

TitleUpdate TitleAnimation::Reset() {
  if (playing_) {
    resetPending_ = true;
    return {};
  }
  return ApplyReset();
}

TitleUpdate TitleAnimation::ApplyReset() {
  resetPending_ = false;
  area_.title.visible = false;
  area_.beta.visible = false;
  introState_ = 0;
  return {{Clear{}}, true};
}

// After 1 ms this gives (1800 + 1999) / 2000 = 1 frame, after 500 ms 450. The two early returns
// keep the result within 0..1800 for negative and late times.
int TitleAnimation::FramesDue(std::chrono::milliseconds elapsed) {
  if (elapsed.count() <= 0) return 0;
  if (elapsed >= kTitleAnimationLength) return kAnimationFrames;
  // Rounded up, so the first timer tick after the start already draws.
  const auto due = (elapsed.count() * kAnimationFrames + kTitleAnimationLength.count() - 1) /
                   kTitleAnimationLength.count();
  return static_cast<int>(due);
}

}  // namespace ostrane
