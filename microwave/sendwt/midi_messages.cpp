#include "midi_messages.h"

namespace mw {
namespace {

// Command bytes and fixed fields of the wavetable select message.
constexpr std::uint8_t kSelectCommandMicrowave = 0x60;
constexpr std::uint8_t kSelectCommandMicrowaveII = 0x20;

std::uint8_t Data(int value) {
  return static_cast<std::uint8_t>(value) & kDataMask;
}

ChannelMessage Channel(std::uint8_t status, int channel, int d1, int d2) {
  return {static_cast<std::uint8_t>(status | (static_cast<unsigned>(channel) & 0x0F)), Data(d1),
          Data(d2)};
}

}  // namespace

Message BuildTableSelect(Model model, int device, int instrument, int table_number) {
  const std::uint8_t model_byte = LayoutOf(model).model_byte;
  if (model == Model::Microwave) {
    return {kSysexStart,
            kManufacturerId,
            model_byte,
            Data(device),
            kSelectCommandMicrowave,
            Data(instrument),
            0x01,
            0x07,
            Data(table_number),
            0x7F,
            kSysexEnd};
  }
  return {kSysexStart,
          kManufacturerId,
          model_byte,
          Data(device),
          kSelectCommandMicrowaveII,
          Data(instrument),
          0x00,
          0x19,
          Data(table_number),
          kSysexEnd};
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
