// A list of user slots as `mwsyx backup --waves/--tables` takes it: numbers
// and ranges separated by commas ("1000-1060", "u1-u61", "96,100-103"),
// each number in any form ReadUserNumber takes.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "core/slot_number.h"

namespace mwsyx {

// The slots as sent, in the order given, each once. Errors name `option`
// and the value.
base::Result<std::vector<int>> ReadSlotList(const std::string& text, const std::string& option,
                                            SlotKind kind, mw::Model model);

}  // namespace mwsyx
