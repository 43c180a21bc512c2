// Which MIDI port `mwsyx send --port NAME` (an output) or `--in NAME` (an
// input) means.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace mwsyx {

inline constexpr int kOwnPort = -1;

// "-1" is mwsyx's own port. Otherwise the port whose name is `wanted`
// exactly, or the port with that number in `ports` (the numbers `mwsyx
// ports` prints), or else the one port whose name contains it, ignoring
// ASCII case. No match and several matches are errors that name the
// candidates; `direction` ("output", "input") says which ports they are.
base::Result<int> ChoosePort(const std::string& wanted, const std::vector<std::string>& ports,
                             const std::string& direction = "output");

}  // namespace mwsyx
