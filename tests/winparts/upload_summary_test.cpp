// The line an upload leaves in the status area.
#include "winparts/core/upload_summary.h"

#include <gtest/gtest.h>

namespace winparts_test {
namespace {

using namespace std::chrono_literals;
using winparts::UploadEnd;
using winparts::UploadSummary;

// In the braces below, the messages sent come before the total, then the bytes, the port and the
// time taken.
struct SummaryCase {
  UploadSummary summary;
  const char* text;
};

class SummaryText : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryText, SaysWhatWentWhereAndWhatDidNot) {
  EXPECT_EQ(winparts::UploadSummaryText(GetParam().summary), GetParam().text);
}

// Seconds are rounded to one decimal place with halves going up: 1050 ms reads 1.1 s, 2960 ms
// reads 3.0 s and 40 ms reads 0.0 s. Only an incomplete upload names the total and the rest, such
// as 63 - 12 = 51 not sent.
INSTANTIATE_TEST_SUITE_P(
    Ends, SummaryText,
    ::testing::Values(
        SummaryCase{{UploadEnd::Complete, 63, 63, 8754, "UM-ONE", 9400ms},
                    "Sent 63 messages (8,754 bytes) to UM-ONE in 9.4 s"},
        SummaryCase{{UploadEnd::Complete, 1, 1, 1, "Synth A", 40ms},
                    "Sent 1 message (1 byte) to Synth A in 0.0 s"},
        SummaryCase{{UploadEnd::Complete, 4, 4, 1234567, "P", 1050ms},
                    "Sent 4 messages (1,234,567 bytes) to P in 1.1 s"},
        SummaryCase{{UploadEnd::Failed, 12, 63, 1668, "UM-ONE", 3140ms},
                    "Sent 12 of 63 messages (1,668 bytes) to UM-ONE in 3.1 s; 51 not sent"},
        SummaryCase{{UploadEnd::Failed, 0, 63, 0, "UM-ONE", 5000ms},
                    "Sent 0 of 63 messages (0 bytes) to UM-ONE in 5.0 s; 63 not sent"},
        SummaryCase{{UploadEnd::Cancelled, 12, 63, 1668, "UM-ONE", 2960ms},
                    "Cancelled after 12 of 63 messages (1,668 bytes) to UM-ONE in 3.0 s; 51 not "
                    "sent"}));

// Groups are counted from the right. The pairs 999 and 1000 show where the first comma appears,
// and 100000 shows that a full leading group gets none in front.
TEST(GroupedNumber, PutsACommaEveryThreeDigits) {
  EXPECT_EQ(winparts::GroupedNumber(0), "0");
  EXPECT_EQ(winparts::GroupedNumber(999), "999");
  EXPECT_EQ(winparts::GroupedNumber(1000), "1,000");
  EXPECT_EQ(winparts::GroupedNumber(100000), "100,000");
  EXPECT_EQ(winparts::GroupedNumber(1000000), "1,000,000");
}

// There is one pause fewer than messages: 63 messages at 10 ms give 62 * 10 = 620 ms. No messages
// must give zero, not a count of minus one.
TEST(PauseTime, IsOnePauseBetweenEachTwoMessages) {
  EXPECT_EQ(winparts::PauseTime(0, 100ms), 0ms);
  EXPECT_EQ(winparts::PauseTime(1, 100ms), 0ms);
  EXPECT_EQ(winparts::PauseTime(63, 10ms), 620ms);
}

}  // namespace
}  // namespace winparts_test
