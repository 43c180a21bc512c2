/*
 * Turns a mouse button and a base note into the message to send. Press and release both go through
 * AuditionNote, so the same button and note give a matching pair, or no message for either.
 */
#include "audition.h"

namespace winparts {

std::optional<int> AuditionNote(AuditionButton button, int note) {
  int offset = 0;
  switch (button) {
    case AuditionButton::Left:
      break;
    case AuditionButton::Middle:
      offset = 4;
      break;
    case AuditionButton::Right:
      offset = 7;
      break;
  }
  // Base note 60 plays 60, 64 or 67 for left, middle and right.
  const int played = note + offset;
  if (played < 0 || played > mw::kHighestNote) return std::nullopt;
  return played;
}

std::optional<mw::ChannelMessage> AuditionPress(AuditionButton button, int channel, int note) {
  const auto played = AuditionNote(button, note);
  if (!played) return std::nullopt;
  return mw::NoteOn(channel, *played, kAuditionVelocity);
}

std::optional<mw::ChannelMessage> AuditionRelease(AuditionButton button, int channel, int note) {
  const auto played = AuditionNote(button, note);
  if (!played) return std::nullopt;
  return mw::NoteOff(channel, *played, kAuditionVelocity);
}

}  // namespace winparts
