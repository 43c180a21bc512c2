/*
 * Lowercases and compares whole strings by folding one char at a time.
 */
#include "ascii.h"

#include <algorithm>

namespace base {

std::string AsciiLower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many chars from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

}  // namespace base
