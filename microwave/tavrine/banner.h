// The banner and usage text shown when the program is run without arguments.
#pragma once

#include <string>

namespace tavrine {

inline constexpr std::size_t kBannerWidth = 58;  // plain lines are padded to this

// Two newlines, the forty lines of the banner, two newlines.
std::string Banner();

}  // namespace tavrine
