// `mwsyx convert`: the same waves and wavetables for the other model or for
// other slots. Numbers are moved by their user numbers ("User Wave 5" stays
// User Wave 5 unless a new first wave is asked for), so a table keeps naming
// the waves that travel with it.
#pragma once

#include <optional>
#include <span>
#include <string>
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

// The messages rebuilt for `r`, back to back. User waves and wavetables
// move by their user numbers; numbers outside the source model's user slots
// (the instrument's own, a memory card's) are carried over unchanged, each
// with a note in `notes` naming the file and offset. Refuses (naming the
// file and offset) a message with a problem, anything that would land
// outside the target's user slots, and a number the target's field cannot
// hold. Control-table entries below the user waves and empty entries stay
// as they are.
base::Result<std::vector<std::uint8_t>> Renumber(std::span<const syxfiles::Located> messages,
                                                 const Renumbering& r,
                                                 std::vector<std::string>* notes = nullptr);

}  // namespace mwsyx
