/*
 * Checks the title animation without a window, as lists of drawing operations and the state of the
 * labels. OrbitStep is a plain function from a step of 1 to 360 and an area to one picture's lines
 * and dots. TitleAnimation strings five passes of these steps together: Tick starts a play,
 * NextFrame advances it by one step, Finish runs it to the end at once, and Reset makes another
 * play possible. The intro state links them, since Tick starts a play only while it is 0.
 * FramesDue turns elapsed time into the number of frames that should have been shown.
 */
#include "designer/core/title_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ostrane {
namespace {

// The title area of the designed window in twips.
const OrbitGeometry kOrbit{0, 0, 1935, 1335};

// Both at() and std::get throw on a wrong index or kind of operation, so a changed order fails the
// test instead of reading something else.
const Dot& DotAt(const std::vector<DrawOp>& ops, std::size_t i) {
  return std::get<Dot>(ops.at(i));
}

TEST(OrbitStep, NineGreyLinesThenEightDotsInOrder) {
  const auto ops = OrbitStep(42, kOrbit);
  ASSERT_EQ(ops.size(), 17u);
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(std::holds_alternative<Line>(ops[i])) << i;
    EXPECT_EQ(std::get<Line>(ops[i]).colour, kGrey) << i;
  }
  // The dots come in pairs, each drawn dot followed by the black one that erases an older dot. The
  // lines come first, so the dots are painted over the grid.
  const Rgb colours[8] = {kWhite, kBlack, kGrey, kBlack, kWhite, kBlack, kGrey, kBlack};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(DotAt(ops, 9 + i).colour, colours[i]) << "dot " << i;
}

TEST(OrbitStep, GridMeetsAtTheVanishingPoint) {
  // An area away from the origin shows where the offsets enter. The horizontal line lies at 20 +
  // 1200 / 2 = 620, while the slanted lines meet at 900, 600, half the size without the offset.
  const OrbitGeometry o{10, 20, 1800, 1200};
  const auto ops = OrbitStep(1, o);
  const Line expected[9] = {{10, 20 + 1200 / 1.5, 900, 600, kGrey},
                            {10, 1220, 900, 600, kGrey},
                            {900, 620, 900, 1220, kGrey},
                            {1800, 20 + 1200 / 1.5, 900, 600, kGrey},
                            {1800, 1220, 900, 600, kGrey},
                            {10, 620, 1800, 620, kGrey},
                            {10, 20 + 1200 / 1.9, 1800, 20 + 1200 / 1.9, kGrey},
                            {10, 20 + 1200 / 1.7, 1800, 20 + 1200 / 1.7, kGrey},
                            {10, 20 + 1200 / 1.4, 1800, 20 + 1200 / 1.4, kGrey}};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(std::get<Line>(ops[i]), expected[i]) << "line " << i;
}

TEST(OrbitStep, BlackDotsEraseWhereTheDotsStoodFiveStepsEarlier) {
  // Starts at 6 because the picture five steps back must itself be a valid step. The comparison is
  // exact: a black dot one unit off would leave a rim of the old dot behind.
  for (int a = 6; a <= 360; ++a) {
    const auto now = OrbitStep(a, kOrbit);
    const auto earlier = OrbitStep(a - 5, kOrbit);
    for (int pair = 0; pair < 4; ++pair) {
      const Dot& black = DotAt(now, 9 + 2 * pair + 1);
      const Dot& drawn = DotAt(earlier, 9 + 2 * pair);
      EXPECT_EQ(black.x, drawn.x) << "step " << a << " dot " << pair;
      EXPECT_EQ(black.y, drawn.y) << "step " << a << " dot " << pair;
    }
  }
}

// Operations 9, 11 and 13 are the first white dot, its grey shadow and the second white dot. The
// tolerance of 1.0 allows for each coordinate being rounded to whole units on its own.
TEST(OrbitStep, DotsMirrorEachOtherAndCastShadowsBelow) {
  const double r = kOrbit.width / 3;
  for (int a = 1; a <= 360; a += 7) {
    const auto ops = OrbitStep(a, kOrbit);
    const Dot& dot = DotAt(ops, 9);
    const Dot& shadow = DotAt(ops, 11);
    const Dot& mirror = DotAt(ops, 13);
    EXPECT_NEAR(dot.x + mirror.x, kOrbit.width, 1.0) << a;
    EXPECT_EQ(mirror.y, dot.y) << a;
    EXPECT_EQ(shadow.x, dot.x) << a;
    EXPECT_NEAR(shadow.y - dot.y, kOrbit.height / 9, 1.0) << a;
    // On the flat ellipse round (SW / 2, 3 SH / 4).
    const double ex = (dot.x - kOrbit.width / 2) / r;
    const double ey = (dot.y - 0.75 * kOrbit.height) / (0.2 * r);
    // With the width of 1935 the ellipse is 645 wide and 129 high from its centre. Rounding by
    // half a unit shifts the sum by about 0.01 at most, well inside the 0.05.
    EXPECT_NEAR(ex * ex + ey * ey, 1.0, 0.05) << a;
    EXPECT_EQ(dot.x, std::floor(dot.x)) << "whole units";
  }
}

TEST(OrbitStep, DotsRoundHalvesToEven) {
  // SW 3, SH 14: at step 5 the black dot stands at 0 degrees, where
  // x = 1 + 1.5 = 2.5 and y = 0 + 7 + 3.5 = 10.5, which round to 2 and 10.
  const auto ops = OrbitStep(5, {0, 0, 3, 14});
  // Rounding halves up would give 3 and 11 instead, so both coordinates tell the two ways apart.
  EXPECT_EQ(DotAt(ops, 10), (Dot{2, 10, kBlack}));
}

TEST(OrbitStep, BadArgumentsAreRejected) {
  EXPECT_THROW(OrbitStep(0, kOrbit), std::out_of_range);
  EXPECT_THROW(OrbitStep(361, kOrbit), std::out_of_range);
  EXPECT_THROW(OrbitStep(1, {0, 0, NAN, 1335}), std::invalid_argument);
}

// Plays a whole animation frame by frame, recording the panels at each pass.
struct Playback {
  std::vector<TitleArea> passes;
  int frames = 0;
  std::vector<DrawOp> lastDrawing;
  bool lastAreaChanged = false;
};

// Needs a Tick that returned true beforehand, as otherwise the loop does not run and passes stays
// empty. The area is recorded after the first frame of each pass, when that pass has already set
// its labels.
Playback PlayFrames(TitleAnimation& anim) {
  Playback p;
  while (anim.playing()) {
    const TitleUpdate u = anim.NextFrame(kOrbit);
    if (p.frames % kStepsPerPass == 0) {
      EXPECT_TRUE(u.areaChanged) << "frame " << p.frames;
      p.passes.push_back(anim.area());
    }
    ++p.frames;
    p.lastDrawing = u.drawing;
    p.lastAreaChanged = u.areaChanged;
  }
  return p;
}

// Takes over whatever the last pass left, such as the hidden credit, and changes only the four
// labels that the end of the play sets.
TitleArea EndState(const TitleArea& after_pass_4) {
  TitleArea end = after_pass_4;
  end.knob = {false, ""};
  end.maker = {false, ""};
  end.title = {true, "Ostrane"};
  end.beta = {true, "\u00DFeta Version"};
  return end;
}

TEST(TitleAnimation, FirstTickPlaysFivePassesToTheTitle) {
  TitleAnimation anim;
  EXPECT_EQ(anim.introState(), 0);
  EXPECT_EQ(anim.area(), TitleArea{});
  ASSERT_TRUE(anim.Tick());
  EXPECT_EQ(anim.introState(), 1);
  const Playback p = PlayFrames(anim);
  // Five passes of 360 steps make 1800 frames.
  EXPECT_EQ(p.frames, 1800);
  // The checks below index up to passes[4], so the test has to stop here if a pass is missing.
  ASSERT_EQ(p.passes.size(), 5u);
  EXPECT_EQ(p.passes[0].credit, (Widget{true, "Special thanks to:"}));
  for (int pass = 1; pass <= 3; ++pass) {
    EXPECT_TRUE(p.passes[pass].credit.visible);
    EXPECT_EQ(p.passes[pass].credit.caption, kThankedNames[pass - 1]);
    EXPECT_FALSE(p.passes[pass].maker.visible);
  }
  EXPECT_FALSE(p.passes[4].credit.visible);
  EXPECT_EQ(p.passes[4].maker, (Widget{true, "waldorf"}));
  EXPECT_EQ(p.passes[4].knob, (Widget{true, "l"}));
  // During the first play the labels stay visible and empty.
  EXPECT_EQ(p.passes[4].title, (Widget{true, ""}));
  // The last frame draws its step and then clears the picture.
  ASSERT_EQ(p.lastDrawing.size(), 18u);
  EXPECT_TRUE(std::holds_alternative<Clear>(p.lastDrawing.back()));
  EXPECT_EQ(anim.area(), EndState(p.passes[4]));
  // A window painting frame by frame learns of the end state from the last one.
  EXPECT_TRUE(p.lastAreaChanged);
  EXPECT_FALSE(anim.playing());
}

// With the play over the intro state stays 1, which is what keeps further ticks from starting it
// again. Asking for a frame while nothing plays is allowed and gives an empty drawing.
TEST(TitleAnimation, TicksAfterThePlayChangeNothing) {
  TitleAnimation anim;
  anim.Tick();
  anim.Finish(kOrbit);
  const TitleArea end = anim.area();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(anim.Tick());
  EXPECT_TRUE(anim.NextFrame(kOrbit).drawing.empty());
  EXPECT_EQ(anim.area(), end);
  EXPECT_EQ(anim.introState(), 1);
}

TEST(TitleAnimation, ClickOnTitleHidesLabelsAndTheNextTickReplays) {
  TitleAnimation anim;
  anim.Tick();
  const TitleUpdate first = anim.Finish(kOrbit);
  const TitleArea end = anim.area();
  // With no play running, Reset acts at once: it clears the picture, hides the labels and puts the
  // intro state back to 0.
  const TitleUpdate reset = anim.Reset();
  ASSERT_EQ(reset.drawing.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<Clear>(reset.drawing[0]));
  EXPECT_TRUE(reset.areaChanged);
  EXPECT_FALSE(anim.area().title.visible);
  EXPECT_FALSE(anim.area().beta.visible);
  EXPECT_EQ(anim.introState(), 0);
  ASSERT_TRUE(anim.Tick());
  const Playback p = PlayFrames(anim);
  EXPECT_EQ(p.frames, 1800);
  // The labels stay hidden until the end, then the same end state returns.
  EXPECT_FALSE(p.passes[4].title.visible);
  EXPECT_EQ(anim.area(), end);
  // Finish returns the drawing of the whole play in one update: 17 operations for each of the 1800
  // steps and the final Clear, 30601 in all.
  EXPECT_EQ(first.drawing.size(), 1800u * 17 + 1);
}

TEST(TitleAnimation, ClickDuringThePlayTakesEffectAtItsEnd) {
  TitleAnimation anim;
  anim.Tick();
  for (int i = 0; i < 100; ++i) anim.NextFrame(kOrbit);
  // During a play Reset only leaves a request behind: it draws nothing and the state stays 1. The
  // last frame then carries it out.
  EXPECT_TRUE(anim.Reset().drawing.empty());
  EXPECT_EQ(anim.introState(), 1);
  TitleUpdate last;
  while (anim.playing()) last = anim.NextFrame(kOrbit);
  EXPECT_TRUE(std::holds_alternative<Clear>(last.drawing.back()));
  EXPECT_TRUE(last.areaChanged);
  // The end of the play sets the caption before the pending reset hides the label, so the text is
  // there although nothing is shown. State 0 lets the next tick start a new play.
  EXPECT_FALSE(anim.area().title.visible);
  EXPECT_EQ(anim.area().title.caption, "Ostrane");
  EXPECT_EQ(anim.introState(), 0);
  EXPECT_TRUE(anim.Tick());
}

struct DueCase {
  long long ms;
  int frames;
};

class FramesDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(FramesDueTest, SpreadsTheFramesOverTwoSeconds) {
  EXPECT_EQ(TitleAnimation::FramesDue(std::chrono::milliseconds(GetParam().ms)), GetParam().frames);
}

// At 0.9 frames per millisecond a started frame counts as due: 1 ms gives 0.9 and so 1, and 1999
// ms gives 1799.1 and so 1800. Negative times give 0, and late ones stay at 1800.
INSTANTIATE_TEST_SUITE_P(Elapsed, FramesDueTest,
                         ::testing::Values(DueCase{-5, 0}, DueCase{0, 0}, DueCase{1, 1},
                                           DueCase{10, 9}, DueCase{1000, 900}, DueCase{1999, 1800},
                                           DueCase{2000, 1800}, DueCase{60000, 1800}));

}  // namespace
}  // namespace ostrane
