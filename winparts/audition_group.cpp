/*
 * Plays test notes from the audition button and the note bar, and keeps the channel and note bars
 * in step with the session. A user's move of a bar is written to the session and announced with
 * edited. In the other direction Show sets the bars from the session, with showing_ raised so that
 * their changed signals neither write back nor sound a note. Messages leave through Send, on the
 * port's current output.
 */
#include "audition_group.h"

#include <QMouseEvent>

#include "design.h"
#include "geometry.h"
#include "winparts/core/captions.h"

namespace winparts {
namespace {

// The small step is the bigger one here: it moves by an octave, from 60 to 48 or 72, while the
// large step moves by one semitone.
constexpr int kNoteSmallStep = 12;
constexpr int kNoteLargeStep = 1;

// Other buttons, such as back and forward, give nullopt, so they emit no signal.
std::optional<AuditionButton> Which(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return AuditionButton::Left;
    case Qt::MiddleButton:
      return AuditionButton::Middle;
    case Qt::RightButton:
      return AuditionButton::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace

// A push button takes the left button only; the others are accepted here so
// that their release comes back to this button too.
void AuditionButtonWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    QPushButton::mousePressEvent(event);
  } else {
    event->accept();
  }
  if (const auto which = Which(event->button())) emit buttonDown(*which);
}

// Qt sends the release to the widget that took the press, even when the pointer has left it.
// buttonUp therefore still comes, where clicked would not.
void AuditionButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    QPushButton::mouseReleaseEvent(event);
  } else {
    event->accept();
  }
  if (const auto which = Which(event->button())) emit buttonUp(*which);
}

AuditionGroup::AuditionGroup(QWidget* client, const AuditionPlaces& places, MidiPort& port,
                             Session& session)
    : QObject(client), port_(port), session_(session) {
  button_ = new AuditionButtonWidget(QStringLiteral("Audition"), client);
  button_->setObjectName(QStringLiteral("AuditionCmd"));
  Place(button_, places.button);
  // The bars run from their top value down to 0.
  channel_ = MakeScrollBar(client, "ChannelScroll", Qt::Vertical, places.channelBar,
                           kChannelRange.last, kChannelRange.first, session_.channel());
  note_ = MakeScrollBar(client, "NoteScroll", Qt::Vertical, places.noteBar, kNoteRange.last,
                        kNoteRange.first, session_.note(), kNoteSmallStep, kNoteLargeStep);
  notesOff_ = MakeButton(client, "CmdNotesOff", places.notesOff, QStringLiteral("OFF!"));
  channelLabel_ = MakeCaptionLabel(client, "Label1", places.channelLabel,
                                   QString::fromLatin1(kDesignedChannel));
  noteLabel_ =
      MakeCaptionLabel(client, "Label2", places.noteLabel, QString::fromLatin1(kDesignedNote));

  connect(button_, &AuditionButtonWidget::buttonDown, this, &AuditionGroup::Press);
  connect(button_, &AuditionButtonWidget::buttonUp, this, &AuditionGroup::Release);
  connect(notesOff_, &QPushButton::clicked, this, &AuditionGroup::AllNotesOff);
  // The caption follows every change, but only a user's move reaches the session.
  connect(channel_, &NumberScrollBar::changed, this, [this](int c) {
    channelLabel_->SetCaption(QString::fromStdString(ChannelCaption(c)));
    if (!showing_) emit edited(session_.SetChannel(c));
  });
  connect(note_, &NumberScrollBar::changed, this, &AuditionGroup::NoteChanged);
}

void AuditionGroup::Show(const SessionEffects& effects) {
  // This works because the bars' signals run their handlers directly, inside SetValue. With a
  // queued connection they would arrive after the flag is lowered and count as the user's moves.
  showing_ = true;
  if (effects.has(SessionTouch::Channel)) channel_->SetValue(session_.channel());
  if (effects.has(SessionTouch::Note)) note_->SetValue(session_.note());
  showing_ = false;
}

void AuditionGroup::Send(const mw::ChannelMessage& message) {
  port_.output().SendShort(message[0], message[1], message[2]);
}

// AuditionPress may return no message for a button; then nothing is sent.
void AuditionGroup::Press(AuditionButton button) {
  port_.CheckPort();  // the warning only informs: the note still goes out
  if (const auto message = AuditionPress(button, session_.channel(), session_.note())) {
    Send(*message);
  }
}

void AuditionGroup::Release(AuditionButton button) {
  if (const auto message = AuditionRelease(button, session_.channel(), session_.note())) {
    Send(*message);
  }
}

void AuditionGroup::NoteChanged(int note) {
  // Only the user's move sounds: a note shown from the session stays silent.
  SessionEffects effects;
  if (!showing_) {
    effects = session_.SetNote(note);
    Send(mw::NoteOn(session_.channel(), note, kAuditionVelocity));
  }
  noteLabel_->SetCaption(QString::fromStdString(NoteCaption(note)));
  // Stays silent when the note was only shown, since effects is then still empty, and when SetNote
  // reports no change.
  if (!effects.none()) emit edited(effects);
}

void AuditionGroup::AllNotesOff() {
  // Covers every channel and not just the session's, because a note may still sound on a channel
  // chosen earlier.
  for (const mw::ChannelMessage& message : mw::AllNotesOffEveryChannel()) Send(message);
}

}  // namespace winparts
