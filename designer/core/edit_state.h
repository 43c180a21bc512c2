// What undo puts back in the designer: everything an edit can change, that
// is the design (levels and the session's numbers) and all that shows it:
// the selection, the amplitude baseline and slider, the captions and texts,
// both pictures and the waves synthesised so far. The clipboard, what was
// saved or generated last, and the audition channel, note and SysEx pause
// are not part of it: undo leaves them as they are.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "geometry.h"
#include "types.h"
#include "winparts/core/session_numbers.h"

namespace ostrane {

struct EditState {
  winparts::SessionNumbers numbers;
  LevelTable levels;
  LevelCurve baseline{};
  int selectedHarmonic = -1;
  int amplitude = 0;
  std::array<std::string, kHarmonics> captions;
  std::string statusLine;
  std::string editorLabel;
  std::string displayLabel;
  std::string wipeCaption;
  std::array<Samples, kWaves> designedWaves{};
  bool editorShowsCurve = false;
  int editorHarmonic = 0;
  LevelCurve editorLevels{};
  int displayKind = 0;
  int displayNumber = 0;
  Samples displaySamples{};
  std::optional<std::array<int, kWaves>> fitErrors;

  bool operator==(const EditState&) const = default;
};

// The user actions that are undo steps.
enum class EditStep { Draw, Amplitude, Paste, Invert, Flat, Wipe, WipeAll, Import };

// The step's name for the Edit menu: "Invert F3" with harmonic 3 selected,
// "Invert" with none; "Wipe All"; "Import" and the file's name.
std::string EditStepName(EditStep step, int selectedHarmonic, const std::string& file = {});

}  // namespace ostrane
