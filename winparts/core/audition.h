// Which note the audition button plays for each mouse button.
#pragma once

#include <optional>

#include "sendwt/midi_messages.h"

namespace winparts {

enum class AuditionButton { Left, Middle, Right };

inline constexpr int kAuditionVelocity = 127;

// Left plays the note, middle a major third above, right a fifth above.
// nullopt when that lies above the highest MIDI note: then nothing is sent,
// neither on the press nor on the release.
std::optional<int> AuditionNote(AuditionButton button, int note);

std::optional<mw::ChannelMessage> AuditionPress(AuditionButton button, int channel, int note);
std::optional<mw::ChannelMessage> AuditionRelease(AuditionButton button, int channel, int note);

}  // namespace winparts
