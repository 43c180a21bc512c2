/*
 * Checks the note arithmetic behind the audition button without a window. The same table row
 * drives the note calculation, the press message and the release message, so the three cannot
 * drift apart: either all give a result for one note, or none does.
 */
#include "winparts/core/audition.h"

#include <gtest/gtest.h>

namespace winparts {
namespace {

// An empty played means that the shifted note lies above 127.
struct AuditionCase {
  AuditionButton button;
  int channel;
  int note;
  std::optional<int> played;
};

class AuditionNotes : public ::testing::TestWithParam<AuditionCase> {};

TEST_P(AuditionNotes, PressAndReleaseCarryTheSameNote) {
  const AuditionCase& c = GetParam();
  EXPECT_EQ(AuditionNote(c.button, c.note), c.played);
  const auto on = AuditionPress(c.button, c.channel, c.note);
  const auto off = AuditionRelease(c.button, c.channel, c.note);
  if (!c.played) {
    EXPECT_FALSE(on);
    EXPECT_FALSE(off);
    return;
  }
  ASSERT_TRUE(on && off);
  const auto note = static_cast<std::uint8_t>(*c.played);
  EXPECT_EQ(*on, (mw::ChannelMessage{static_cast<std::uint8_t>(0x90 + c.channel), note, 127}));
  EXPECT_EQ(*off, (mw::ChannelMessage{static_cast<std::uint8_t>(0x80 + c.channel), note, 127}));
}

// Middle adds 4 and right 7: 123 + 4 = 127 still plays, 124 + 4 = 128 does not.
INSTANTIATE_TEST_SUITE_P(
    Buttons, AuditionNotes,
    ::testing::Values(AuditionCase{AuditionButton::Left, 0, 60, 60},
                      AuditionCase{AuditionButton::Middle, 3, 60, 64},
                      AuditionCase{AuditionButton::Right, 0, 60, 67},
                      AuditionCase{AuditionButton::Right, 15, 120, 127},
                      AuditionCase{AuditionButton::Right, 0, 121, std::nullopt},
                      AuditionCase{AuditionButton::Middle, 0, 123, 127},
                      AuditionCase{AuditionButton::Middle, 0, 124, std::nullopt},
                      AuditionCase{AuditionButton::Left, 9, 127, 127}));

}  // namespace
}  // namespace winparts
