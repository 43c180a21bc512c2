// The part of the session an undo step keeps: what the Equipment and Device
// menus chose and the numbers of the bars. The audition channel, note and
// SysEx pause are settings of the place the program runs in, not of the
// work, so they stay out.
#pragma once

#include <optional>
#include <string>

#include "session.h"

namespace winparts {

struct SessionNumbers {
  EquipmentItem equipment = EquipmentItem::Microwave;
  mw::Model model = mw::Model::Microwave;
  int device = 0;
  int startWave = 0;
  int endWave = 0;
  int waveTable = 0;
  int instrument = 0;

  bool operator==(const SessionNumbers&) const = default;
};

SessionNumbers NumbersOf(const Session& session);

// Puts `numbers` back into `session`, everything else staying; returns what
// was written. Numbers that do not fit their model throw std::out_of_range
// and change nothing.
SessionEffects RestoreNumbers(Session& session, const SessionNumbers& numbers);

// The name of the undo step for a change the user made through the shared
// parts ("Microwave II", "Device 02", "StartWave 250", "WaveTable 34",
// "Instrument 3"), or nothing for a change that is no step (channel, note,
// SysEx pause).
std::optional<std::string> SessionStepName(const SessionEffects& effects, const Session& session);

// Which kind of change `effects` are, so that the steps of one held arrow
// can become one; -1 for none.
int SessionStepKind(const SessionEffects& effects);

}  // namespace winparts
