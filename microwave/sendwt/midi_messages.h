// The other messages the window programs send: the wavetable select that ends
// every upload, and the channel messages of the audition controls.
#pragma once

#include <array>
#include <cstdint>

#include "sysex.h"

namespace mw {

// Selects wavetable `table_number` (as sent, 0-based) for instrument
// `instrument` (0-based) on the addressed device.
Message BuildTableSelect(Model model, int device, int instrument, int table_number);

using ChannelMessage = std::array<std::uint8_t, 3>;

inline constexpr std::uint8_t kNoteOffStatus = 0x80;
inline constexpr std::uint8_t kNoteOnStatus = 0x90;
inline constexpr std::uint8_t kControlChangeStatus = 0xB0;
inline constexpr std::uint8_t kAllNotesOffController = 123;
inline constexpr int kMidiChannels = 16;
inline constexpr int kHighestNote = 127;

// Channel 0..15 and data bytes 0..127; callers check ranges first, the
// builders keep the low bits so that a data byte never looks like a status.
ChannelMessage NoteOn(int channel, int note, int velocity);
ChannelMessage NoteOff(int channel, int note, int velocity);
ChannelMessage AllNotesOff(int channel);

// All Notes Off on channels 0 to 15, in that order.
std::array<ChannelMessage, kMidiChannels> AllNotesOffEveryChannel();

}  // namespace mw
