// Streams of the instrument's messages for the mwsyx tests: a whole table as
// the generator writes it, and waves with known content.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "sendwt/control_table.h"
#include "sendwt/midi_messages.h"
#include "sendwt/sysex.h"
#include "sendwt/sysex_reader.h"

namespace mwsyxtest {

using Bytes = std::vector<std::uint8_t>;

// A wave whose played cycle of 128 samples holds `cycles` periods of a sine,
// so that its strongest harmonic is known.
inline mw::Wave SineWave(int cycles, double amplitude = 100.0) {
  mw::Wave wave{};
  for (std::size_t k = 0; k < wave.size(); ++k) {
    const double x = std::sin(2.0 * M_PI * cycles * (static_cast<double>(k) + 0.5) / 128.0);
    wave[k] = static_cast<std::uint8_t>(std::lround(128.0 + amplitude * x));
  }
  return wave;
}

inline void Append(Bytes& to, const Bytes& message) {
  to.insert(to.end(), message.begin(), message.end());
}

// A control dump naming 61 consecutive user waves, then those 61 waves:
// wave i holds SineWave(1 + i % 4).
inline Bytes WholeTable(mw::Model model, int device = 0) {
  const mw::ModelTraits& t = mw::TraitsOf(model);
  Bytes stream;
  Append(stream, mw::BuildWavetableDump(model, device, t.user_tables.first,
                                        mw::ConsecutiveWavesTable(t.user_waves.first)));
  for (int i = 0; i < 61; ++i) {
    Append(stream, mw::BuildWaveDump(model, device, t.user_waves.first + i, SineWave(1 + i % 4)));
  }
  return stream;
}

}  // namespace mwsyxtest
