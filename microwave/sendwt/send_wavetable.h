// The command-line generator's writer: one wavetable control dump and the 64
// wave dumps, back to back, into a file or a MIDI device node.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sysex.h"

namespace mw {

inline constexpr std::size_t kStreamWaves = 64;
inline constexpr std::size_t kStreamLength =
    kMicrowaveTraits.table_dump.length + kStreamWaves * kMicrowaveTraits.wave_dump.length;

// 64 waves of 64 samples, wave 0 first.
using WaveBlock = std::span<const std::uint8_t, kStreamWaves * kWaveSamples>;

// The whole stream: the control dump naming firstwave..firstwave+60, then
// wave dumps for firstwave..firstwave+63. Always the Microwave layout.
Message BuildWavetableStream(int dev, int firstwave, int wt_number, WaveBlock w);

struct SendResult {
  bool ok = true;
  std::string error;  // names the destination and the system's reason
};

// Writes the stream to `ofile` (created with mode 0644 under the umask,
// truncated if it exists). A destination that cannot be opened or fully
// written is reported, never ignored.
SendResult SendWavetable(const std::string& ofile, int dev, int firstwave, int wt_number,
                         WaveBlock w);

}  // namespace mw
