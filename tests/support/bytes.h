// Spelling out expected SysEx messages in tests: literal bytes and runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace testbytes {

class Bytes {
 public:
  Bytes& Add(std::initializer_list<std::uint8_t> b) {
    data_.insert(data_.end(), b);
    return *this;
  }
  Bytes& Repeat(std::initializer_list<std::uint8_t> b, int times) {
    for (int i = 0; i < times; ++i) Add(b);
    return *this;
  }
  std::vector<std::uint8_t> Get() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// Control-table entries first..first+60 as nibbles, then three empty ones.
inline Bytes& RunEntries(Bytes& b, int first) {
  for (int n = first; n <= first + 60; ++n) {
    b.Add({static_cast<std::uint8_t>((n >> 12) & 15), static_cast<std::uint8_t>((n >> 8) & 15),
           static_cast<std::uint8_t>((n >> 4) & 15), static_cast<std::uint8_t>(n & 15)});
  }
  return b.Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 3);
}

inline std::string Hex(const std::vector<std::uint8_t>& v) {
  std::string s;
  char buf[4];
  for (std::uint8_t b : v) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    s += buf;
  }
  return s;
}

}  // namespace testbytes
