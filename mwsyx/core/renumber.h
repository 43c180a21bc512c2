// `mwsyx convert`: the same waves and wavetables for the other model or for
// other slots. Numbers are moved by their user numbers ("User Wave 5" stays
// User Wave 5 unless a new first wave is asked for), so a table keeps naming
// the waves that travel with it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "sendwt/sysex.h"
#include "syxfiles/syx_input.h"

namespace mwsyx {

struct Renumbering {
  mw::Model to = mw::Model::Microwave;
  std::optional<int> device;      // every message's own device when empty
  std::optional<int> first_wave;  // user number the lowest user wave moves to
  std::optional<int> table;       // user number the lowest user table moves to
};

// Checks the values of `r` alone: device 0..127, first wave and table within
// the target model's user numbers. The error names the option.
base::Result<> CheckRenumbering(const Renumbering& r);

// The messages rebuilt for `r`, back to back. Refuses (naming the file and
// offset) a message with a problem, a wave or table outside its model's user
// slots, and anything that would land outside the target's user slots.
// Control-table entries below the user waves (the instrument's own waves)
// and empty entries stay as they are.
base::Result<std::vector<std::uint8_t>> Renumber(std::span<const syxfiles::Located> messages,
                                                 const Renumbering& r);

}  // namespace mwsyx
