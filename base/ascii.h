// Letter case of ASCII only, whatever the locale: file names and port names
// are compared this way, and bytes outside A-Z are never changed.
#pragma once

#include <string>
#include <string_view>

namespace base {

constexpr char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text);

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace base
