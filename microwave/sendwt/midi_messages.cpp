/*
 * Builds the table select from the model's layout and each channel message as a status byte and
 * two data bytes. Arguments are masked rather than rejected, so a value out of range wraps:
 * channel 16 goes out as channel 0.
 */
#include "midi_messages.h"

#include <algorithm>

#include "framing.h"

namespace mw {
namespace {

ChannelMessage Channel(std::uint8_t status, int channel, int d1, int d2) {
  return {static_cast<std::uint8_t>(status | (static_cast<unsigned>(channel) & 0x0F)),
          framing::Data(d1), framing::Data(d2)};
}

}  // namespace

Message BuildTableSelect(Model model, int device, int instrument, int table_number) {
  const TableSelectLayout& layout = TraitsOf(model).table_select;
  Message out = framing::Start(model, device, layout.command, layout.length);
  // Start has written only the header. Growing to the end offset adds zeroed bytes, so that the
  // fields below can be written by offset and Finish puts F7 right behind them.
  out.resize(layout.end_offset());
  out[TableSelectLayout::kInstrumentOffset] = framing::Data(instrument);
  std::copy(layout.fixed.begin(), layout.fixed.end(),
            out.begin() + TableSelectLayout::kFixedOffset);
  out[TableSelectLayout::kTableOffset] = framing::Data(table_number);
  if (layout.trailer) out[TableSelectLayout::kTrailerOffset] = *layout.trailer;
  framing::Finish(out);
  return out;
}

ChannelMessage NoteOn(int channel, int note, int velocity) {
  return Channel(kNoteOnStatus, channel, note, velocity);
}

ChannelMessage NoteOff(int channel, int note, int velocity) {
  return Channel(kNoteOffStatus, channel, note, velocity);
}

ChannelMessage AllNotesOff(int channel) {
  return Channel(kControlChangeStatus, channel, kAllNotesOffController, 0);
}

std::array<ChannelMessage, kMidiChannels> AllNotesOffEveryChannel() {
  std::array<ChannelMessage, kMidiChannels> out{};
  for (int c = 0; c < kMidiChannels; ++c) out[c] = AllNotesOff(c);
  return out;
}

}  // namespace mw
