/*
 * Checks that big-endian reads put the first byte highest and that case folding touches ASCII
 * letters alone.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "base/ascii.h"
#include "base/big_endian.h"

namespace base {
namespace {

TEST(BigEndian, MostSignificantByteComesFirst) {
  const unsigned char bytes[] = {0x80, 0x01, 0xAC, 0x44, 0xFF};
  EXPECT_EQ(Big16(bytes), 0x8001u);
  EXPECT_EQ(Big16(bytes + 2), 0xAC44u);
  EXPECT_EQ(Big32(bytes), 0x8001AC44u);
  // Starts one byte after the read above, so at least one of the two is not aligned to four bytes.
  EXPECT_EQ(Big32(bytes + 1), 0x01AC44FFu);
}

struct FoldCase {
  std::string a, b;
  bool equal;
};

TEST(AsciiCase, OnlyTheLettersAToZFold) {
  // "[" and "{" differ by 0x20, just as "A" and "a" do, so folding by that bit alone would wrongly
  // match them.
  const FoldCase cases[] = {
      {"WAVD1.syx", "wavd1.SYX", true},
      {"WCOD.syx", "wcod.syx", true},
      {"wavd1.syx", "wavd2.syx", false},
      {"wavd1.syx", "wavd1.syx ", false},
      {"@[`{", "@[`{", true},
      {"@", "`", false},  // one apart from 'A' and 'a' in the table, not letters
      {"[", "{", false},
      {"\xC4rger", "\xE4rger", false},  // Latin-1 letters are not ASCII
      {"", "", true},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << "'" << c.a << "' vs '" << c.b << "'";
  }
}

TEST(AsciiCase, LowerChangesNothingButCapitalsWhateverTheLocale) {
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(AsciiLower(std::string("Jack MIDI \xC3\x84 Port-1")), "jack midi \xC3\x84 port-1");
  EXPECT_EQ(AsciiLower('Z'), 'z');
  EXPECT_EQ(AsciiLower('\xC4'), '\xC4');
  // The locale belongs to the whole process, so it is set back for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace base
