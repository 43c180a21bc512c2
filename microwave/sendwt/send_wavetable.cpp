/*
 * Joins one control dump and the wave dumps into a single message in memory, then writes it in one
 * call. The overload that takes a path only prepares the destination and passes it to the other.
 */
#include "send_wavetable.h"

#include <algorithm>
#include <cstdint>

#include "control_table.h"

namespace mw {

Message BuildWavetableStream(int dev, int firstwave, int table_number, WaveBlock w) {
  const std::int64_t first = firstwave;  // counted without overflow, sent with 16 bits
  Message stream =
      BuildWavetableDump(Model::Microwave, dev, table_number, ConsecutiveWavesTable(first));
  // Room for all the dumps at once, so that the inserts below need not reallocate.
  stream.reserve(kStreamLength);
  for (std::size_t wave = 0; wave < kStreamWaves; ++wave) {
    Wave samples;
    std::copy_n(w.begin() + static_cast<std::ptrdiff_t>(wave * kWaveSamples), kWaveSamples,
                samples.begin());
    // With firstwave 1000 the dumps carry 1000..1063, while the table names only 1000..1060.
    const Message dump =
        BuildWaveDump(Model::Microwave, dev, first + static_cast<std::int64_t>(wave), samples);
    stream.insert(stream.end(), dump.begin(), dump.end());
  }
  return stream;
}

base::Result<> SendWavetable(base::ReplacedFile& destination, int dev, int firstwave,
                             int table_number, WaveBlock w) {
  const Message stream = BuildWavetableStream(dev, firstwave, table_number, w);
  // Commit must not run after a failed write, or an incomplete stream would be put in place.
  if (base::Result<> written = destination.Write(stream); !written) return written;
  return destination.Commit();
}

base::Result<> SendWavetable(const std::string& ofile, int dev, int firstwave, int table_number,
                             WaveBlock w) {
  base::Result<base::ReplacedFile> destination =
      base::ReplacedFile::Prepare(ofile, kStreamFileMode);
  if (!destination) return std::move(destination).error();
  return SendWavetable(*destination, dev, firstwave, table_number, w);
}

}  // namespace mw
