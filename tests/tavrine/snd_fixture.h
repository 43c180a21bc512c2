// Building small .snd files for tests: a header of big-endian fields, an
// optional info text, then the sample data.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fixture {

using Bytes = std::string;

inline void PutBig32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline Bytes Pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  for (std::int16_t s : samples) {
    b.push_back(static_cast<char>((static_cast<std::uint16_t>(s) >> 8) & 0xFF));
    b.push_back(static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF));
  }
  return b;
}

struct Snd {
  std::string magic = ".snd";
  std::uint32_t dataformat = 3;
  std::uint32_t samplingrate = 44100;
  std::uint32_t channelcount = 1;
  Bytes info = std::string(4, '\0');  // the info text between header and data
  Bytes data;
  // Header fields that differ from what the file really holds.
  bool explicit_location = false;
  std::uint32_t datalocation = 0;
  bool explicit_size = false;
  std::uint32_t datasize = 0;

  Snd& Location(std::uint32_t v) {
    explicit_location = true;
    datalocation = v;
    return *this;
  }
  Snd& Size(std::uint32_t v) {
    explicit_size = true;
    datasize = v;
    return *this;
  }

  Bytes Encode() const {
    Bytes b = magic.substr(0, 4);
    PutBig32(b, explicit_location ? datalocation : static_cast<std::uint32_t>(24 + info.size()));
    PutBig32(b, explicit_size ? datasize : static_cast<std::uint32_t>(data.size()));
    PutBig32(b, dataformat);
    PutBig32(b, samplingrate);
    PutBig32(b, channelcount);
    return b + info + data;
  }

  void Write(const std::filesystem::path& path) const {
    std::ofstream(path, std::ios::binary) << Encode();
  }
};

// round(amplitude * sin(2 pi * cycles * n / 1024)) for n < count.
inline std::vector<std::int16_t> Sine(double amplitude, double cycles_per_window,
                                      std::size_t count) {
  std::vector<std::int16_t> s(count);
  for (std::size_t n = 0; n < count; ++n) {
    s[n] = static_cast<std::int16_t>(
        std::lround(amplitude * std::sin(2.0 * M_PI * cycles_per_window * n / 1024.0)));
  }
  return s;
}

inline Snd SineSnd(std::size_t windows, double amplitude = 16000.0) {
  Snd snd;
  snd.data = Pcm16(Sine(amplitude, 8.0, windows * 1024));
  return snd;
}

}  // namespace fixture
