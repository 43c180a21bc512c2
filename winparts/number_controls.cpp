/*
 * Builds rows of a scroll bar, a number label and a user label, and carries values both ways
 * between them and the session. When a bar changes, its handler sets the number label, whose own
 * signal updates the user label, and then passes the value to the session through Input. Show
 * drives the same handlers from the session's values with showing_ set, so the labels follow but
 * nothing is written back. The instrument has no user label.
 */
#include "number_controls.h"

#include "design.h"
#include "winparts/core/captions.h"

namespace winparts {
namespace {

constexpr int kNumberLargeStep = 10;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// Makes one bar and its two labels but connects nothing. The constructor connects them afterwards,
// so giving the bar its starting value here leaves the designed captions alone.
NumberControls::Row NumberControls::MakeRow(QWidget* client, const NumberRowPlaces& places,
                                            const char* barName, const char* labelName,
                                            const char* userName, const ValueRange& range,
                                            int value, const char* designed,
                                            const char* designedUser) {
  Row row;
  row.bar = MakeScrollBar(client, barName, Qt::Horizontal, places.bar, range.first, range.last,
                          value, 1, kNumberLargeStep);
  row.label = MakeCaptionLabel(client, labelName, places.label, QString::fromLatin1(designed));
  row.user =
      MakeCaptionLabel(client, userName, places.userLabel, QString::fromLatin1(designedUser));
  return row;
}

// Takes the setter as a callable so that it is not even run while Show is at work: those values
// came from the session, and edited() would report a change that nobody made.
template <typename Set>
void NumberControls::Input(Set set) {
  if (showing_) return;
  emit edited(set());
}

NumberControls::NumberControls(QWidget* client, const NumberControlsConfig& config,
                               Session& session)
    : QObject(client), session_(session) {
  const Row start = MakeRow(client, config.startWave, "HScrollStartWave", "lblStartWave",
                            "lblUserStartWave", session_.waveRange(), session_.startWave(),
                            kDesignedStartWave, kDesignedUserStartWave);
  startWave_ = start.bar;
  startWaveLabel_ = start.label;
  userStartWave_ = start.user;
  connect(startWave_, &NumberScrollBar::changed, this, [this](int v) {
    startWaveLabel_->SetCaption(Q(StartWaveCaption(v)));
    Input([&] { return session_.SetStartWave(v); });
  });
  connect(startWaveLabel_, &CaptionLabel::captionChanged, this, [this] {
    // Reads the bar, not the session: this runs inside SetCaption, before Input has handed the new
    // number to the session.
    userStartWave_->SetCaption(Q(UserWaveCaption(session_.model(), startWave_->Value())));
  });

  // Without a place for the end wave its three pointers stay null, so code that uses them has to
  // check first.
  if (config.endWave) {
    const Row end =
        MakeRow(client, *config.endWave, "HScrollEndWave", "lblEndWave", "lblUserEndWave",
                session_.waveRange(), session_.endWave(), kDesignedEndWave, kDesignedUserEndWave);
    endWave_ = end.bar;
    endWaveLabel_ = end.label;
    userEndWave_ = end.user;
    connect(endWave_, &NumberScrollBar::changed, this, [this](int v) {
      endWaveLabel_->SetCaption(Q(EndWaveCaption(v)));
      Input([&] { return session_.SetEndWave(v); });
    });
    connect(endWaveLabel_, &CaptionLabel::captionChanged, this, [this] {
      userEndWave_->SetCaption(Q(UserWaveCaption(session_.model(), endWave_->Value())));
    });
  }

  const Row table =
      MakeRow(client, config.waveTable, "HScrollWaveTable", "lblWaveTable", "lblUserWaveTable",
              session_.tableRange(), session_.waveTable(), "", kDesignedUserTable);
  waveTable_ = table.bar;
  waveTableLabel_ = table.label;
  // MakeRow was given an empty text because this caption differs between the programs. It is set
  // before captionChanged is connected below, so the user label keeps its designed text.
  waveTableLabel_->setText(config.designedWaveTableCaption);
  userWaveTable_ = table.user;
  connect(waveTable_, &NumberScrollBar::changed, this, [this](int v) {
    waveTableLabel_->SetCaption(Q(WaveTableCaption(v)));
    Input([&] { return session_.SetWaveTable(v); });
  });
  connect(waveTableLabel_, &CaptionLabel::captionChanged, this, [this] {
    userWaveTable_->SetCaption(Q(UserTableCaption(session_.model(), waveTable_->Value())));
  });

  // No steps are passed, so this bar takes the defaults of MakeScrollBar, not the 1 and 10 of the
  // number rows.
  instrument_ = MakeScrollBar(client, "hscrInstrument", Qt::Horizontal, config.instrumentBar,
                              kInstrumentRange.first, kInstrumentRange.last, session_.instrument());
  instrumentLabel_ = MakeCaptionLabel(client, "lblInstrument", config.instrumentLabel,
                                      QString::fromLatin1(kDesignedInstrument));
  connect(instrument_, &NumberScrollBar::changed, this, [this](int v) {
    instrumentLabel_->SetCaption(Q(InstrumentCaption(v)));
    Input([&] { return session_.SetInstrument(v); });
  });
}

// Each setter can move the value and signal a change, so the labels may pass through numbers in
// between. The value goes last, when both limits are in place.
void NumberControls::SetRange(NumberScrollBar* bar, const ValueRange& range, int value) {
  bar->SetMinimum(range.first);
  bar->SetMaximum(range.last);
  bar->SetValue(value);
}

void NumberControls::Show(const SessionEffects& effects) {
  // The bars emit changed from inside the setters below, so the flag has to be up before the first
  // of them and stay up until the last.
  showing_ = true;
  // New ranges set the values of these bars too, whichever single touches are present; those count
  // only when the ranges stay as they are.
  if (effects.has(SessionTouch::Ranges)) {
    SetRange(waveTable_, session_.tableRange(), session_.waveTable());
    SetRange(startWave_, session_.waveRange(), session_.startWave());
    if (endWave_ != nullptr) SetRange(endWave_, session_.waveRange(), session_.endWave());
  } else {
    if (effects.has(SessionTouch::WaveTable)) waveTable_->SetValue(session_.waveTable());
    if (effects.has(SessionTouch::StartWave)) startWave_->SetValue(session_.startWave());
    if (effects.has(SessionTouch::EndWave) && endWave_ != nullptr)
      endWave_->SetValue(session_.endWave());
  }
  // Stands outside the branch because the instrument's range is fixed and Ranges does not cover
  // it.
  if (effects.has(SessionTouch::Instrument)) instrument_->SetValue(session_.instrument());
  showing_ = false;
}

}  // namespace winparts
