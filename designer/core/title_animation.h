// The title area's animation as data: what to draw, in order, and how the
// labels and panels inside the title area change. The window paints the
// drawing onto a picture that keeps it (a Clear blanks it to black) and
// shows the labels and panels as area() says.
//
// Playing: the window's 500 ms timer calls Tick(); when it returns true, the
// animation has started. The window then takes frames with NextFrame() until
// playing() is false, pacing them as it likes (FramesDue() spreads them over
// about two seconds), or takes them all at once with Finish(). Keep the
// harmonic editor disabled while playing() is true. A click on the title or
// the beta label calls Reset(); the next tick plays the animation again.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "types.h"

namespace ostrane {

inline constexpr std::chrono::milliseconds kTitleTimerInterval{500};
inline constexpr std::chrono::milliseconds kTitleAnimationLength{2000};
inline constexpr int kAnimationPasses = 5;  // passes 0..4
inline constexpr int kStepsPerPass = 360;   // steps a = 1..360
inline constexpr int kAnimationFrames = kAnimationPasses * kStepsPerPass;

inline constexpr char kTitleText[] = "Ostrane";
inline constexpr char kBetaText[] = "\u00DFeta Version";
inline constexpr char kThanksHeading[] = "Special thanks to:";
inline constexpr char kMakerCaption[] = "waldorf";
inline constexpr char kKnobCaption[] = "l";  // a filled round knob in the symbol font
// The people thanked in passes 1, 2 and 3.
inline constexpr const char* kThankedNames[3] = {"Hedda Lorimer", "Piet Vandersloot",
                                                 "Anouk Deverell"};

// The title area's scale: left SL, top ST, width SW, height SH.
struct OrbitGeometry {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// A label or panel inside the title area.
struct Widget {
  bool visible = false;
  std::string caption;
  bool operator==(const Widget&) const = default;
};

// The title and beta labels, and the panels for the credits, the knob symbol
// and the maker's name. At start-up both labels and the credit panel are
// visible and empty.
struct TitleArea {
  Widget title{true, ""};
  Widget beta{true, ""};
  Widget credit{true, ""};
  Widget knob{false, ""};
  Widget maker{false, ""};
  bool operator==(const TitleArea&) const = default;
};

// The title area once an animation has ended, given the area after pass 4:
// knob and maker panels hidden and empty, "Ostrane" and "ßeta Version" shown.
TitleArea EndOfAnimation(TitleArea area);

// The panels at the start of pass 0..4, given the area before it.
TitleArea StartOfPass(int pass, TitleArea area);

// The drawing of step a (1..360), in order: nine grey grid lines (two from
// the left edge and two from the right edge to the vanishing point
// (SW / 2, SH / 2), a vertical below it, four horizontals), then eight dots:
// two white dots run round a flat ellipse (half-axes r = SW / 3 and 0.2 r,
// centre (SW / 2, 3 SH / 4)) in opposite directions, each with a grey shadow
// SH / 9 lower; black dots where each stood five degrees earlier erase the
// trail. Dot coordinates are rounded half to even; degrees become radians by
// the factor 2 * 3.141592 / 360. Throws std::invalid_argument naming a value
// that is not finite, std::out_of_range for a step outside 1..360.
std::vector<DrawOp> OrbitStep(int a, const OrbitGeometry& orbit);

// What one call changed: drawing to add, in order, and whether area() changed.
struct TitleUpdate {
  std::vector<DrawOp> drawing;
  bool areaChanged = false;
};

class TitleAnimation {
 public:
  // `introState`: 0 = play at the next tick, 1 = played (or playing).
  int introState() const { return introState_; }
  bool playing() const { return playing_; }
  const TitleArea& area() const { return area_; }
  // Steps drawn by the current (or last) animation, 0..1800.
  int framesPlayed() const { return framesPlayed_; }

  // Tick of the title timer. When introState is 0: introState = 1 and
  // playing starts (returns true). Otherwise nothing happens.
  bool Tick();

  // The next step: at the first step of a pass the panels change first; the
  // last step ends with the end state (drawing ends with a Clear). Returns an
  // empty update when not playing.
  TitleUpdate NextFrame(const OrbitGeometry& orbit);

  // All remaining steps at once, as one update.
  TitleUpdate Finish(const OrbitGeometry& orbit);

  // Click on the title or the beta label: clears the picture, hides both labels
  // and sets introState to 0. A click while playing takes effect when the
  // animation ends, as if it had waited for it.
  TitleUpdate Reset();

  // How many frames should have been drawn `elapsed` after the start, so
  // that the whole animation takes kTitleAnimationLength.
  static int FramesDue(std::chrono::milliseconds elapsed);

 private:
  TitleUpdate ApplyReset();

  int introState_ = 0;
  bool playing_ = false;
  bool resetPending_ = false;
  int framesPlayed_ = 0;
  TitleArea area_;
};

}  // namespace ostrane
