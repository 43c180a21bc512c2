// The number controls both programs show: start wave, wavetable and
// instrument (and, in the loader, the end wave), each a scroll bar with its
// number label, and the user labels that follow the number labels.
//
// The bars are views of the session: a user's move goes to the session and
// is reported by edited(); Show() moves the bars to what the session holds.
// Wiring, all nested and immediate:
//   scroll bar change  -> number label caption ("StartWave 246", ...)
//   number label change -> user label from the current value and model
// Labels show their designed captions until their bar first changes.
#pragma once

#include <QObject>
#include <optional>

#include "caption_label.h"
#include "number_scroll_bar.h"
#include "winparts/core/session.h"
#include "winparts/core/twips.h"

namespace winparts {

struct NumberRowPlaces {
  TwipRect bar;
  TwipRect label;
  TwipRect userLabel;
};

struct NumberControlsConfig {
  NumberRowPlaces startWave;
  std::optional<NumberRowPlaces> endWave;  // the loader only
  NumberRowPlaces waveTable;
  TwipRect instrumentBar;
  TwipRect instrumentLabel;
  // The loader's design shows "WaveTable 33", the designer's "WaveTable 32".
  QString designedWaveTableCaption;
};

class NumberControls : public QObject {
  Q_OBJECT

 public:
  // Builds the controls on `client` (named HScrollStartWave, lblStartWave,
  // lblUserStartWave, HScrollEndWave, lblEndWave, lblUserEndWave,
  // HScrollWaveTable, lblWaveTable, lblUserWaveTable, hscrInstrument,
  // lblInstrument) at the session's ranges and values.
  NumberControls(QWidget* client, const NumberControlsConfig& config, Session& session);

  NumberScrollBar* startWave() const { return startWave_; }
  NumberScrollBar* endWave() const { return endWave_; }  // nullptr without an end wave
  NumberScrollBar* waveTable() const { return waveTable_; }
  NumberScrollBar* instrument() const { return instrument_; }

  CaptionLabel* startWaveLabel() const { return startWaveLabel_; }
  CaptionLabel* endWaveLabel() const { return endWaveLabel_; }
  CaptionLabel* waveTableLabel() const { return waveTableLabel_; }
  CaptionLabel* instrumentLabel() const { return instrumentLabel_; }
  CaptionLabel* userStartWaveLabel() const { return userStartWave_; }
  CaptionLabel* userEndWaveLabel() const { return userEndWave_; }
  CaptionLabel* userWaveTableLabel() const { return userWaveTable_; }

  // Moves the bars to the session's values named in `effects`; with Ranges,
  // minimum, maximum, then value of the wavetable, start wave and end wave
  // bars, in that order, every label change on the way seeing the session's
  // model.
  void Show(const SessionEffects& effects);

 signals:
  // A bar moved by the user (or by code outside Show) changed the session.
  void edited(const winparts::SessionEffects& effects);

 private:
  struct Row {
    NumberScrollBar* bar;
    CaptionLabel* label;
    CaptionLabel* user;
  };
  Row MakeRow(QWidget* client, const NumberRowPlaces& places, const char* barName,
              const char* labelName, const char* userName, const ValueRange& range, int value,
              const char* designed, const char* designedUser);
  static void SetRange(NumberScrollBar* bar, const ValueRange& range, int value);
  // Passes a bar's move to the session unless Show made it.
  template <typename Set>
  void Input(Set set);

  Session& session_;
  bool showing_ = false;
  NumberScrollBar* startWave_ = nullptr;
  NumberScrollBar* endWave_ = nullptr;
  NumberScrollBar* waveTable_ = nullptr;
  NumberScrollBar* instrument_ = nullptr;
  CaptionLabel* startWaveLabel_ = nullptr;
  CaptionLabel* endWaveLabel_ = nullptr;
  CaptionLabel* waveTableLabel_ = nullptr;
  CaptionLabel* instrumentLabel_ = nullptr;
  CaptionLabel* userStartWave_ = nullptr;
  CaptionLabel* userEndWave_ = nullptr;
  CaptionLabel* userWaveTable_ = nullptr;
};

}  // namespace winparts
