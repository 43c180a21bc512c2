/*
 * Checks that a Result carries either a value or an Error, that the value can be moved out, and
 * that errors keep their code and system number when context is put in front.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace base {
namespace {

Result<int> Half(int n) {
  if (n % 2 != 0) return Error{Code::kBadInput, "value " + std::to_string(n) + " is odd"};
  return n / 2;
}

TEST(Result, HoldsTheValueOrTheError) {
  const Result<int> good = Half(8);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 4);

  const Result<int> bad = Half(7);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().code, Code::kBadInput);
  EXPECT_EQ(bad.error().text, "value 7 is odd");
}

TEST(Result, MovesAValueThatCannotBeCopied) {
  Result<std::unique_ptr<int>> r(std::make_unique<int>(5));
  // Calling value() on an rvalue lets the pointer be moved out; unique_ptr could not be copied.
  std::unique_ptr<int> taken = std::move(r).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 5);
}

TEST(Result, VoidResultIsOkUntilGivenAnError) {
  const Result<> fine;
  EXPECT_TRUE(fine.ok());
  const Result<> failed = SystemError(ENOSPC, "cannot write to 'x'");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().code, Code::kSystem);
  EXPECT_EQ(failed.error().system_error, ENOSPC);
  EXPECT_EQ(failed.error().text, "cannot write to 'x': No space left on device");
}

TEST(Result, ContextGoesInFrontAndKeepsTheCause) {
  const Error inner = SystemError(EIO);
  const Error outer = inner.Within("cannot read 'in.snd'");
  EXPECT_EQ(outer.text, "cannot read 'in.snd': Input/output error");
  EXPECT_EQ(outer.code, Code::kSystem);
  EXPECT_EQ(outer.system_error, EIO);
}

TEST(ResultDeathTest, AskingAFailedResultForItsValueStops) {
  // Each call asks for the side that is absent: 3 is odd and has no value, 2 has no error. The
  // empty pattern accepts whatever the dying process prints.
  EXPECT_DEATH((void)Half(3).value(), "");
  EXPECT_DEATH((void)Half(2).error(), "");
}

}  // namespace
}  // namespace base
