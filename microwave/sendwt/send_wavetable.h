// The command-line generator's writer: one wavetable control dump and the 64
// wave dumps, back to back, into a file or a MIDI device node.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/replaced_file.h"
#include "base/result.h"
#include "sysex.h"

namespace mw {

inline constexpr std::size_t kStreamWaves = 64;
inline constexpr std::size_t kStreamLength =
    kMicrowaveTraits.table_dump.length + kStreamWaves * kMicrowaveTraits.wave_dump.length;

// 64 waves of 64 samples, wave 0 first.
using WaveBlock = std::span<const std::uint8_t, kStreamWaves * kWaveSamples>;

// The whole stream: the control dump naming firstwave..firstwave+60, then
// wave dumps for firstwave..firstwave+63. Always the Microwave layout. The
// wave numbers are counted without overflow and sent with their low 16 bits.
// `table_number` is the wavetable as sent, one lower than the user sees it.
Message BuildWavetableStream(int dev, int firstwave, int table_number, WaveBlock w);

// A new file gets this under the umask; an existing one keeps its own.
inline constexpr mode_t kStreamFileMode = 0644;

// Writes the stream to a destination prepared beforehand, so that one that
// cannot be written is known before anything else is written, and puts it
// in place. A file is replaced only once the whole stream is in it.
base::Result<> SendWavetable(base::ReplacedFile& destination, int dev, int firstwave,
                             int table_number, WaveBlock w);

// Prepares `ofile` and writes the stream to it. A destination that cannot
// be opened or fully written is reported, never ignored.
base::Result<> SendWavetable(const std::string& ofile, int dev, int firstwave, int table_number,
                             WaveBlock w);

}  // namespace mw
