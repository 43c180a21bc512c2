// Fields stored most significant byte first, as the sound and MIDI formats
// keep them; independent of the host's byte order.
#pragma once

#include <cstdint>

namespace base {

constexpr std::uint16_t Big16(const unsigned char* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

constexpr std::uint32_t Big32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace base
