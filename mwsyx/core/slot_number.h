// Wave and wavetable numbers as the user gives them to an option, in the
// forms the suite shows them: the number as sent, as `mwsyx info` prints it
// ("1000 (User Wave 1)"), or the user label with a u ("u1"). A plain number
// that is no slot as sent may also be the user number itself, as older
// command lines wrote it ("--first-wave 101").
#pragma once

#include <span>
#include <string>

#include "base/result.h"
#include "instrument/catalogue.h"

namespace mwsyx {

enum class SlotKind { Wave, Table };

// The user number (1 = User Wave 1, User Table 1) on `target` that `text`
// names. A plain number is read every way it can name a user slot of
// `target`: as sent on `target` or on any of `sources` (the models of the
// input, whose numbers `info` printed), and as a user number; readings that
// disagree are refused, naming each. Errors name `option` and the forms
// that are taken.
base::Result<int> ReadUserNumber(const std::string& text, const std::string& option, SlotKind kind,
                                 mw::Model target, std::span<const mw::Model> sources = {});

// How the forms are written, for the help texts.
inline constexpr char kNumberFormsHelp[] =
    "as mwsyx info prints it (1000 is User Wave 1 of the Microwave II, 32 is\n"
    "User Table 1 of the Microwave) or as the user label with a u (u1)";

}  // namespace mwsyx
