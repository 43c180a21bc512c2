// Whole dumps standing for the .syx files an earlier generation left, told
// apart by their samples or table number.
#pragma once

#include <cstdint>

#include "sendwt/sysex.h"

namespace testsupport {

inline mw::Message StoredWaveDump(mw::Model model, std::uint8_t sample) {
  mw::Wave w;
  w.fill(sample);
  return mw::BuildWaveDump(model, 0, model == mw::Model::Microwave ? 246 : 1000, w);
}

inline mw::Message StoredTableDump(mw::Model model, int table) {
  mw::ControlTable t;
  t.fill(mw::kEmptyEntry);
  return mw::BuildWavetableDump(model, 0, table, t);
}

}  // namespace testsupport
