// The audition group: "Audition" plays a note while a mouse button is held
// (left: the note, middle: a major third up, right: a fifth up), the channel
// and note scroll bars with their labels, and "OFF!" for All Notes Off on
// every channel. Moving the note bar sounds the new note at once. The
// channel and note bars are views of the session.
#pragma once

#include <QObject>
#include <QPushButton>

#include "caption_label.h"
#include "midi_port.h"
#include "number_scroll_bar.h"
#include "winparts/core/audition.h"
#include "winparts/core/session.h"
#include "winparts/core/twips.h"

namespace winparts {

// A push button that reports which mouse button went down and up.
class AuditionButtonWidget : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 signals:
  void buttonDown(winparts::AuditionButton button);
  void buttonUp(winparts::AuditionButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

struct AuditionPlaces {
  TwipRect button;
  TwipRect channelBar;
  TwipRect noteBar;
  TwipRect notesOff;
  TwipRect channelLabel;
  TwipRect noteLabel;
};

class AuditionGroup : public QObject {
  Q_OBJECT

 public:
  // Builds AuditionCmd, ChannelScroll, NoteScroll, CmdNotesOff, Label1 and
  // Label2 on `client`. Notes go through `port`'s output; a press runs the
  // port check first and goes on after the warning. The channel and note
  // come from `session`.
  AuditionGroup(QWidget* client, const AuditionPlaces& places, MidiPort& port, Session& session);

  AuditionButtonWidget* button() const { return button_; }
  NumberScrollBar* channel() const { return channel_; }
  NumberScrollBar* note() const { return note_; }
  QPushButton* notesOff() const { return notesOff_; }
  CaptionLabel* channelLabel() const { return channelLabel_; }
  CaptionLabel* noteLabel() const { return noteLabel_; }

  void Press(AuditionButton button);
  void Release(AuditionButton button);
  void AllNotesOff();

  // Moves the bars the effects name to the session's values, sounding
  // nothing.
  void Show(const SessionEffects& effects);

 signals:
  void edited(const winparts::SessionEffects& effects);

 private:
  void Send(const mw::ChannelMessage& message);
  void NoteChanged(int note);

  MidiPort& port_;
  Session& session_;
  bool showing_ = false;
  AuditionButtonWidget* button_;
  NumberScrollBar* channel_;
  NumberScrollBar* note_;
  QPushButton* notesOff_;
  CaptionLabel* channelLabel_;
  CaptionLabel* noteLabel_;
};

}  // namespace winparts
