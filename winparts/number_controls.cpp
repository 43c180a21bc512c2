#include "number_controls.h"

#include "design.h"
#include "winparts/core/captions.h"

namespace winparts {
namespace {

constexpr int kNumberLargeStep = 10;
constexpr NumberRange kInstrumentRange{0, 7, 0};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

NumberControls::Row NumberControls::MakeRow(QWidget* client, const NumberRowPlaces& places,
                                            const char* barName, const char* labelName,
                                            const char* userName, const NumberRange& range,
                                            const char* designed, const char* designedUser) {
  Row row;
  row.bar = MakeScrollBar(client, barName, Qt::Horizontal, places.bar, range.minimum, range.maximum,
                          range.value, 1, kNumberLargeStep);
  row.label = MakeCaptionLabel(client, labelName, places.label, QString::fromLatin1(designed));
  row.user =
      MakeCaptionLabel(client, userName, places.userLabel, QString::fromLatin1(designedUser));
  return row;
}

NumberControls::NumberControls(QWidget* client, const NumberControlsConfig& config,
                               const ProgramState& state)
    : QObject(client), state_(state) {
  const EquipmentSettings microwave = *EquipmentSettingsFor(EquipmentItem::Microwave);

  const Row start =
      MakeRow(client, config.startWave, "HScrollStartWave", "lblStartWave", "lblUserStartWave",
              microwave.startWave, kDesignedStartWave, kDesignedUserStartWave);
  startWave_ = start.bar;
  startWaveLabel_ = start.label;
  userStartWave_ = start.user;
  connect(startWave_, &NumberScrollBar::changed, this,
          [this](int v) { startWaveLabel_->SetCaption(Q(StartWaveCaption(v))); });
  connect(startWaveLabel_, &CaptionLabel::captionChanged, this, [this] {
    userStartWave_->SetCaption(Q(UserWaveCaption(state_.model, startWave_->Value())));
  });

  if (config.endWave) {
    const Row end =
        MakeRow(client, *config.endWave, "HScrollEndWave", "lblEndWave", "lblUserEndWave",
                microwave.endWave, kDesignedEndWave, kDesignedUserEndWave);
    endWave_ = end.bar;
    endWaveLabel_ = end.label;
    userEndWave_ = end.user;
    connect(endWave_, &NumberScrollBar::changed, this,
            [this](int v) { endWaveLabel_->SetCaption(Q(EndWaveCaption(v))); });
    connect(endWaveLabel_, &CaptionLabel::captionChanged, this, [this] {
      userEndWave_->SetCaption(Q(UserWaveCaption(state_.model, endWave_->Value())));
    });
  }

  const Row table = MakeRow(client, config.waveTable, "HScrollWaveTable", "lblWaveTable",
                            "lblUserWaveTable", microwave.waveTable, "", kDesignedUserTable);
  waveTable_ = table.bar;
  waveTableLabel_ = table.label;
  waveTableLabel_->setText(config.designedWaveTableCaption);
  userWaveTable_ = table.user;
  connect(waveTable_, &NumberScrollBar::changed, this,
          [this](int v) { waveTableLabel_->SetCaption(Q(WaveTableCaption(v))); });
  connect(waveTableLabel_, &CaptionLabel::captionChanged, this, [this] {
    userWaveTable_->SetCaption(Q(UserTableCaption(state_.model, waveTable_->Value())));
  });

  instrument_ =
      MakeScrollBar(client, "hscrInstrument", Qt::Horizontal, config.instrumentBar,
                    kInstrumentRange.minimum, kInstrumentRange.maximum, kInstrumentRange.value);
  instrumentLabel_ = MakeCaptionLabel(client, "lblInstrument", config.instrumentLabel,
                                      QString::fromLatin1(kDesignedInstrument));
  connect(instrument_, &NumberScrollBar::changed, this,
          [this](int v) { instrumentLabel_->SetCaption(Q(InstrumentCaption(v))); });
}

void NumberControls::SetRange(NumberScrollBar* bar, const NumberRange& range) {
  bar->SetMinimum(range.minimum);
  bar->SetMaximum(range.maximum);
  bar->SetValue(range.value);
}

void NumberControls::ApplyRanges(const EquipmentSettings& settings) {
  SetRange(waveTable_, settings.waveTable);
  SetRange(startWave_, settings.startWave);
  if (endWave_ != nullptr) SetRange(endWave_, settings.endWave);
}

}  // namespace winparts
