/*
 * Edits a table of harmonic levels in memory and returns Effects naming what the caller must read
 * or paint again. A typical edit changes the selected harmonic's row, has DrawCurve copy that row
 * into the editor's view, and stores it in levelBaseline_, the curve that slider shifts are
 * computed from. The slider is reset through SetAmplitude(0) last, because that call rebuilds the
 * row from the baseline. Both pictures hold copies, so they stay as drawn while the levels change.
 * Opening a design replaces the whole object, with generatedLevels_ and savedDesign_ as the
 * yardsticks for unsaved work.
 */
#include "designer.h"

#include <algorithm>
#include <stdexcept>

#include "synthesis.h"
#include "texts.h"

namespace ostrane {
namespace {

constexpr int kFlatLevel = 128;

// Compares the whole bit set, so left and right held together match neither button.
bool Alone(MouseButtons buttons, MouseButtons button) {
  return buttons == button;
}

}  // namespace

Designer::Designer() : wipeCaption_(kWipeCaptionAtStart) {
  captions_.fill(kUntouchedCaption);
}

Design Designer::design() const {
  return {.levels = harmonicLevels_,
          .model = session_.model(),
          .device = session_.device(),
          .startWave = session_.startWave(),
          .waveTable = session_.waveTable(),
          .instrument = session_.instrument()};
}

// `design` must not refer to a member of this object: the reset below would clear it before its
// levels are copied.
Designer::Opened Designer::OpenDesign(const Design& design) {
  for (int h = 1; h <= kHarmonicRows; ++h) {
    for (const std::int16_t level : design.levels.row(h)) {
      // Rows above kHarmonics exist in the table but belong to no harmonic button, so anything but
      // 0 in them is refused.
      if (level < 0 || level > kMaxLevel || (h > kHarmonics && level != 0)) {
        throw std::out_of_range("level " + std::to_string(level) + " of harmonic " +
                                std::to_string(h) + " is outside 0.." + std::to_string(kMaxLevel));
      }
    }
  }
  // Checked on a copy first, so a bad number leaves everything as it was.
  winparts::Session session = session_;
  // The model goes first, as the numbers set after it have to fit that model.
  winparts::SessionEffects sessionEffects = session.ChooseEquipment(
      design.model == mw::Model::Microwave ? winparts::EquipmentItem::Microwave
                                           : winparts::EquipmentItem::MicrowaveII);
  sessionEffects |= session.SetDevice(design.device);
  sessionEffects |= session.SetStartWave(design.startWave);
  sessionEffects |= session.SetWaveTable(design.waveTable);
  sessionEffects |= session.SetInstrument(design.instrument);

  *this = Designer();
  // Has to follow the reset, which also put a fresh session in place and cleared the clipboard,
  // slider, captions and fit errors.
  session_ = session;
  harmonicLevels_ = design.levels;
  generatedLevels_ = design.levels;
  // Taken after the session and levels are in place, so unsaved() starts out false. The parameter
  // hides the method of the same name, hence `this->`.
  savedDesign_ = this->design();
  Effects effects;
  // Reports each Touch from 0 up to SynthesisedWaves; one added after that value would be left out
  // here.
  for (unsigned t = 0; t <= static_cast<unsigned>(Touch::SynthesisedWaves); ++t) {
    effects.add(static_cast<Touch>(t));
  }
  return {effects, sessionEffects};
}

// There is no flag for recovered work: the yardsticks go back to their start-up values, so a
// design equal to a fresh one still reads as saved.
Designer::Opened Designer::RecoverDesign(const Design& design) {
  Opened opened = OpenDesign(design);
  generatedLevels_ = LevelTable();
  savedDesign_ = Design();
  return opened;
}

Designer::Opened Designer::NewDesign() {
  // A local copy, which survives the reset inside OpenDesign.
  Design fresh = design();
  fresh.levels = LevelTable();
  return OpenDesign(fresh);
}

const std::string& Designer::harmonicCaption(int index) const {
  if (index < 0 || index >= kHarmonics) {
    throw std::out_of_range("harmonic button " + std::to_string(index) + " is outside 0..61");
  }
  return captions_[index];
}

std::vector<Line> Designer::LevelEditorLines(const EditorGeometry& editor) const {
  if (!levelEditor_.showsCurve) return {};
  // Drawn from the copy DrawCurve took, not from harmonicLevels_.
  const auto lines = LevelCurveLines(levelEditor_.levels, editor);
  return {lines.begin(), lines.end()};
}

std::vector<Line> Designer::WaveDisplayLines(const DisplayGeometry& display) const {
  if (waveDisplay_.kind == WaveDisplayKind::Empty) return {};
  // Qualified because this method hides the free function of the same name.
  return ostrane::WaveDisplayLines(waveDisplay_.samples, display);
}

// Needs a harmonic selected, as -1 has no row; callers check or select first.
Effects Designer::DrawCurve() {
  levelEditor_ = {true, selectedHarmonic_, harmonicLevels_.row(selectedHarmonic_)};
  return {Touch::LevelEditor};
}

Effects Designer::ShowSinePreview(int h) {
  waveDisplay_ = {WaveDisplayKind::SinePreview, h, SinePreview(h)};
  return {Touch::WaveDisplay};
}

// `h` counts from 1, the captions from 0. The effect is added even when the text stays the same.
void Designer::SetCaption(int h, const std::string& caption, Effects& effects) {
  captions_[h - 1] = caption;
  effects.add(Touch::HarmonicCaptions);
}

Effects Designer::SelectHarmonic(int h) {
  CheckHarmonic(h);
  Effects effects{Touch::Selection,   Touch::EditorLabel, Touch::DisplayLabel,
                  Touch::WipeCaption, Touch::Baseline,    Touch::StatusLine};
  // Set before DrawCurve, which reads it.
  selectedHarmonic_ = h;
  editorLabel_ = HarmonicLabel(h);
  displayLabel_ = HarmonicLabel(h);
  effects |= DrawCurve();
  wipeCaption_ = WipeCaption(h);
  // The slider is not reset, so its next move shifts by its full value: left at 50 and moved to
  // 51, it raises a level of 100 to 151.
  levelBaseline_ = harmonicLevels_.row(h);
  statusLine_ = HarmonicStatus(h);
  effects |= ShowSinePreview(h);
  return effects;
}

Effects Designer::MouseDown(MouseButtons buttons, double x, double y,
                            const EditorGeometry& editor) {
  const Position at = PositionUnderPointer(x, y, editor);  // throws before any change
  Effects effects;
  if (selectedHarmonic_ == -1) {
    selectedHarmonic_ = 1;
    effects.add(Touch::Selection);
    effects |= ShowSinePreview(1);
  }
  if (Alone(buttons, kLeftButton)) {
    effects |= MouseEdit(at);
  } else if (Alone(buttons, kRightButton)) {
    effects |= ShowWave(at.wave);
  }
  return effects;
}

Effects Designer::MouseMove(MouseButtons buttons, double x, double y,
                            const EditorGeometry& editor) {
  const Position at = PositionUnderPointer(x, y, editor);
  if (Alone(buttons, kLeftButton)) {
    if (selectedHarmonic_ == -1) return {};
    return MouseEdit(at);
  }
  if (Alone(buttons, kRightButton) && ShowsWaveOnMove(x, ColumnWidth(editor.width))) {
    return ShowWave(at.wave);
  }
  return {};
}

Effects Designer::MouseEdit(const Position& at) {
  const int h = selectedHarmonic_;
  Effects effects{Touch::StatusLine, Touch::Levels, Touch::Baseline};
  SetCaption(h, std::to_string(h), effects);
  statusLine_ = EditStatus(h, at.wave, at.level);
  harmonicLevels_.row(h)[at.wave - 1] = static_cast<std::int16_t>(at.level);
  effects |= DrawCurve();
  // Must come before SetAmplitude(0). With baseline 100 and slider 20 the curve stands at 120;
  // resetting the slider first would rebuild it at 100 and lose the level just drawn.
  levelBaseline_ = harmonicLevels_.row(h);
  effects |= SetAmplitude(0);
  return effects;
}

Effects Designer::ChangeAmplitude(int a) {
  if (a < kMinAmplitude || a > kMaxAmplitude) {
    throw std::out_of_range("amplitude " + std::to_string(a) + " is outside -255..255");
  }
  return SetAmplitude(a);
}

Effects Designer::SetAmplitude(int a) {
  // With the slider already at `a` the status line is left alone, which is how the edit status of
  // a mouse edit survives.
  if (a == amplitude_) return {};
  amplitude_ = a;
  Effects effects{Touch::Amplitude};
  if (selectedHarmonic_ == -1) return effects;
  LevelCurve& curve = harmonicLevels_.row(selectedHarmonic_);
  for (int w = 0; w < kWaves; ++w) {
    // Computed from the baseline, not the current curve, so limiting loses nothing: 250 shifted by
    // 20 stops at 255, and a return to 0 gives 250 again.
    curve[w] = static_cast<std::int16_t>(std::clamp(levelBaseline_[w] + a, 0, kMaxLevel));
  }
  effects.add(Touch::Levels);
  effects |= DrawCurve();
  statusLine_ = HarmonicStatus(selectedHarmonic_);
  effects.add(Touch::StatusLine);
  return effects;
}

Effects Designer::Copy() {
  if (selectedHarmonic_ == -1) return {};
  levelClipboard_ = harmonicLevels_.row(selectedHarmonic_);
  return {Touch::Clipboard};
}

Effects Designer::Paste() {
  if (selectedHarmonic_ == -1) return {};
  const int h = selectedHarmonic_;
  Effects effects{Touch::Levels, Touch::StatusLine, Touch::Baseline};
  // Before any Copy the clipboard holds zeros, so this then empties the curve while the button
  // still reads its number.
  harmonicLevels_.row(h) = levelClipboard_;
  SetCaption(h, std::to_string(h), effects);
  statusLine_ = HarmonicStatus(h);
  effects |= DrawCurve();
  levelBaseline_ = harmonicLevels_.row(h);
  effects |= SetAmplitude(0);
  return effects;
}

Effects Designer::Invert() {
  if (selectedHarmonic_ == -1) return {};
  Effects effects{Touch::Levels, Touch::Baseline};
  LevelCurve& curve = harmonicLevels_.row(selectedHarmonic_);
  // Stays within 0..255 and undoes itself: 200 becomes 55, then 200 again.
  for (auto& level : curve) level = static_cast<std::int16_t>(kMaxLevel - level);
  effects |= DrawCurve();
  levelBaseline_ = curve;
  return effects;
}

Effects Designer::ReportUpload(std::string summary) {
  statusLine_ = std::move(summary);
  return Effects{Touch::StatusLine};
}

Effects Designer::ShowNote(std::string note) {
  statusLine_ = std::move(note);
  return Effects{Touch::StatusLine};
}

Effects Designer::Flat() {
  Effects effects;
  if (selectedHarmonic_ != -1) {
    const int h = selectedHarmonic_;
    effects |= Effects{Touch::Levels, Touch::StatusLine, Touch::Baseline};
    harmonicLevels_.row(h).fill(kFlatLevel);
    SetCaption(h, std::to_string(h), effects);
    statusLine_ = HarmonicStatus(h);
    effects |= DrawCurve();
    levelBaseline_ = harmonicLevels_.row(h);
  }
  // With a harmonic selected the baseline is already flat, so the shift by 0 keeps 128; with none,
  // just the slider moves.
  effects |= SetAmplitude(0);
  return effects;
}

Effects Designer::Wipe() {
  if (selectedHarmonic_ == -1) return {};
  const int h = selectedHarmonic_;
  Effects effects{Touch::Levels, Touch::WipeCaption};
  // The baseline is left alone: if it holds 100, moving the slider from 0 to 10 gives 110, not 10.
  harmonicLevels_.row(h).fill(0);
  effects |= DrawCurve();
  SetCaption(h, kWipedCaption, effects);
  wipeCaption_ = kWipeCaptionWiped;
  return effects;
}

Effects Designer::WipeAll() {
  Effects effects{Touch::Levels, Touch::LevelEditor, Touch::Selection, Touch::WaveDisplay};
  for (int h = 1; h <= kHarmonics; ++h) {
    harmonicLevels_.row(h).fill(0);
    SetCaption(h, kWipedCaption, effects);
  }
  levelEditor_ = {};
  // Set directly, since SelectHarmonic would draw into the two pictures being cleared.
  selectedHarmonic_ = 1;
  waveDisplay_ = {};
  return effects;
}

// Neither yardstick is updated, so imported levels that differ from them count as modified and
// unsaved.
Effects Designer::ImportLevels(const LevelTable& levels, const std::array<int, kWaves>& errors,
                               const std::string& status) {
  // The whole table is checked before the first assignment, so a bad level leaves the state
  // untouched.
  for (int h = 1; h <= kHarmonicRows; ++h) {
    for (const std::int16_t level : levels.row(h)) {
      if (level < 0 || level > kMaxLevel || (h > kHarmonics && level != 0)) {
        throw std::out_of_range("level " + std::to_string(level) + " of harmonic " +
                                std::to_string(h) + " is outside 0.." + std::to_string(kMaxLevel));
      }
    }
  }
  Effects effects{Touch::Levels, Touch::StatusLine, Touch::FitErrors};
  harmonicLevels_ = levels;
  for (int h = 1; h <= kHarmonics; ++h) {
    const LevelCurve& curve = harmonicLevels_.row(h);
    const std::string drawn = std::to_string(h);
    // One level above 0 is enough: harmonic 7 then reads "7". An empty harmonic that did not read
    // its number keeps its caption, so an untouched button stays " ".
    if (std::any_of(curve.begin(), curve.end(), [](std::int16_t v) { return v != 0; })) {
      SetCaption(h, drawn, effects);
    } else if (captions_[h - 1] == drawn) {
      // Drawn before, emptied by the import: shown as wiped, not as drawn.
      SetCaption(h, kWipedCaption, effects);
    }
  }
  statusLine_ = status;
  fitErrors_ = errors;
  if (selectedHarmonic_ != -1) {
    effects |= DrawCurve();
    levelBaseline_ = harmonicLevels_.row(selectedHarmonic_);
    effects.add(Touch::Baseline);
    // The baseline is the new curve already: no shift.
    if (amplitude_ != 0) {
      // Assigned directly because SetAmplitude(0) would replace the import's status with the short
      // one.
      amplitude_ = 0;
      effects.add(Touch::Amplitude);
    }
  }
  return effects;
}

Effects Designer::ShowWave(int w) {
  CheckWave(w);
  displayLabel_ = WaveLabel(w);
  // Synthesised anew from the current levels at each call; the display gets its own copy, so later
  // edits do not show until the wave is shown again.
  designedWaves_[w - 1] = SynthesiseWave(harmonicLevels_, w);
  waveDisplay_ = {WaveDisplayKind::Wave, w, designedWaves_[w - 1]};
  return {Touch::DisplayLabel, Touch::SynthesisedWaves, Touch::WaveDisplay};
}

DesignGeneration Designer::Generate() {
  return Generate(session_.Target());
}

DesignGeneration Designer::Generate(const GenerationTarget& target) {
  designedWaves_ = SynthesiseTable(harmonicLevels_);
  // The levels travel with the files, so an edit made before MarkGenerated is called still counts
  // as modified.
  return {BuildDesignFiles(designedWaves_, target), harmonicLevels_};
}

void Designer::MarkGenerated(const DesignGeneration& generation) {
  // Uses the levels in `generation`, not the current ones, which may have changed since.
  generatedLevels_ = generation.levels;
}

}  // namespace ostrane
