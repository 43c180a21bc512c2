// `mwsyx render`: a note played on the preview instrument from the messages
// of the input, as the instrument would play it after receiving them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "syxfiles/syx_input.h"

namespace mwsyx {

inline constexpr int kDefaultRenderRate = 48000;
inline constexpr int kMinRenderRate = 8000;
inline constexpr int kMaxRenderRate = 192000;
inline constexpr double kMaxRenderSeconds = 600;

struct RenderSettings {
  int note = 60;
  double seconds = 2;
  int position = 0;    // 0..63
  bool sweep = false;  // from `position` to 60 over the whole note
  bool smooth = false;
  int rate = kDefaultRenderRate;
};

struct Rendered {
  std::vector<float> samples;      // mono, full scale 1.0
  std::vector<std::string> notes;  // what the user should know, for stderr
};

// Feeds the messages to the preview in order and plays the note for
// `seconds`, letting it go just before the end so that the sound ends in
// silence. The table played is the one the input selects; without a table
// select, the first control dump's; without a control dump, the waves in
// input order from position 0 on. An input that leaves nothing to play is
// an error that says why.
base::Result<Rendered> RenderNote(std::span<const syxfiles::Located> messages,
                                  const RenderSettings& settings);

}  // namespace mwsyx
