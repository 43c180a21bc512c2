/*
 * Applies user actions to the two sides and returns Effects telling the caller what to refresh.
 * Editor actions validate first, change a setting, then pass through EditorUpdate, which rebuilds
 * the side's wave from the file copy and the harmonic wave. WaveChanged is the one place here that
 * adds Touch::Send. Generate and PlanUpload both take their input from ToGenerate, so files and
 * plan describe the same sides when nothing changes between the two calls.
 */
#include "velmora.h"

#include <stdexcept>

#include "wave_plot.h"

namespace wavloader {
namespace {

const char* SideName(Side s) {
  return s == Side::Start ? "start" : "end";
}

void CheckRange(const char* what, int value, int low, int high) {
  if (value < low || value > high) {
    throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is outside " +
                            std::to_string(low) + ".." + std::to_string(high));
  }
}

}  // namespace

std::string HarmonicEditor::HarmonicLabel() const {
  if (labelledHarmonic == 0) return {};
  // Appended, not "F" + ...: GCC's release build warns (-Wrestrict) on the
  // inlined operator+ of a literal and a temporary.
  std::string label = "F";
  label += std::to_string(labelledHarmonic);
  return label;
}

// Replaces both the shown wave and the file copy, so later editor changes build on the new file.
// The inversion tick, the editor and its harmonic wave are left alone, and the new samples are not
// inverted even if the tick is on.
Effects Velmora::LoadWave(Side s, const std::string& path, const WaveArray& wave) {
  WaveSideState& side = Mutable(s);
  side.file = path;
  side.imported = false;
  side.frame.reset();
  side.waves.wave = wave;
  side.waves.fileWave = wave;
  side.picture = PictureStyle::Loaded;
  return WaveChanged({Touch::File, Touch::Wave, Touch::Picture});
}

Effects Velmora::ImportWave(Side s, const std::string& path, const WaveArray& wave,
                            std::optional<int> frame) {
  // Must come before the two assignments below, since LoadWave resets both the imported flag and
  // the frame.
  const Effects effects = LoadWave(s, path, wave);
  Mutable(s).imported = true;
  Mutable(s).frame = frame;
  return effects;
}

Effects Velmora::Invert(Side s) {
  WaveSideState& side = Mutable(s);
  side.inverted = !side.inverted;
  // Only the shown wave is inverted. EditorUpdate starts from fileWave, so its next run overwrites
  // this result while the tick stays on.
  side.waves.wave = Inverted(side.waves.wave);
  side.picture = PictureStyle::Loaded;
  return WaveChanged({Touch::Inversion, Touch::Wave, Touch::Picture});
}

Effects Velmora::SetAdditive(Side s, bool ticked) {
  WaveSideState& side = Mutable(s);
  side.additive = ticked;
  Effects effects{Touch::Additive};
  // An editor hidden by unticking still exists and keeps its amplitudes, so the editor effects are
  // reported just when a new one is made.
  if (ticked && !side.editor) {
    side.editor.emplace();
    effects |= {Touch::Editor, Touch::EditorAmplitudes, Touch::EditorOptions, Touch::HarmonicLabel};
  }
  return effects;
}

Effects Velmora::CloseEditor(Side s) {
  WaveSideState& side = Mutable(s);
  side.editor.reset();
  // On a side with no file loaded this also makes Present() false, so its wave is no longer
  // generated although the samples remain.
  side.additive = false;
  return {Touch::Editor, Touch::Additive};
}

HarmonicEditor& Velmora::OpenEditor(Side s) {
  WaveSideState& side = Mutable(s);
  if (!side.editor) {
    throw std::logic_error(std::string("the ") + SideName(s) + " side has no harmonic editor open");
  }
  return *side.editor;
}

Effects Velmora::SetAmplitude(Side s, int h, int a) {
  // Both range checks and OpenEditor run before anything is written, so a throw leaves the state
  // as it was.
  CheckRange("harmonic", h, 1, kHarmonics);
  CheckRange("amplitude", a, 0, 255);
  HarmonicEditor& editor = OpenEditor(s);
  int& amplitude = editor.amplitudes[static_cast<std::size_t>(h - 1)];
  // Returning no effects ends the loop in which a slider moved by the program reports its value
  // back.
  if (amplitude == a) return {};
  amplitude = a;
  editor.labelledHarmonic = h;
  Effects effects{Touch::EditorAmplitudes, Touch::HarmonicLabel};
  return effects |= EditorUpdate(s, true, true);
}

Effects Velmora::SetExclusive(Side s, bool on) {
  HarmonicEditor& editor = OpenEditor(s);
  if (editor.exclusive == on) return {};
  editor.exclusive = on;
  Effects effects{Touch::EditorOptions};
  // The harmonic wave does not depend on this option, so mixing again is enough; overflow changes
  // the limiting and needs a new sum.
  return effects |= EditorUpdate(s, false, true);
}

Effects Velmora::SetOverflow(Side s, bool on) {
  HarmonicEditor& editor = OpenEditor(s);
  if (editor.overflow == on) return {};
  editor.overflow = on;
  Effects effects{Touch::EditorOptions};
  return effects |= EditorUpdate(s, true, true);
}

Effects Velmora::ZeroAll(Side s) {
  HarmonicEditor& editor = OpenEditor(s);
  int highest = 0;
  for (int h = 1; h <= kHarmonics; ++h) {
    // Counting upwards leaves the last non-zero harmonic: with 3 and 10 raised, the label becomes
    // F10. This has to happen before the fill wipes the amplitudes.
    if (editor.amplitudes[static_cast<std::size_t>(h - 1)] != 0) highest = h;
  }
  if (highest == 0) return {};
  editor.amplitudes.fill(0);
  editor.labelledHarmonic = highest;
  Effects effects{Touch::EditorAmplitudes, Touch::HarmonicLabel};
  return effects |= EditorUpdate(s, true, false);
}

Effects Velmora::EditorUpdate(Side s, bool resum, bool mayAutoSend) {
  WaveSideState& side = Mutable(s);
  // Callers must have gone through OpenEditor, because the optional is dereferenced here without a
  // check.
  const HarmonicEditor& editor = *side.editor;
  if (resum) side.waves.harmonicWave = HarmonicWave(editor.amplitudes, editor.overflow);
  // Mixing from fileWave and not from the current wave keeps repeated edits from piling up on each
  // other.
  side.waves.wave = MixHarmonicWave(side.waves.harmonicWave, side.waves.fileWave, editor.exclusive);
  side.picture = PictureStyle::Edited;
  const Effects effects{Touch::Wave, Touch::Picture};
  return mayAutoSend ? WaveChanged(effects) : effects;
}

Effects Velmora::WaveChanged(Effects effects) const {
  // Does not compare waves; calling it is the statement that one changed.
  if (autoSend_) effects.add(Touch::Send);
  return effects;
}

Effects Velmora::SetAutoSend(bool on) {
  autoSend_ = on;
  return {Touch::AutoSend};
}

GenerateInput Velmora::ToGenerate(const GenerationTarget& target) const {
  const WaveSideState& start = side(Side::Start);
  const WaveSideState& end = side(Side::End);
  return {
      target.model,
      target.device,
      target.waveTable,
      {start.Present(), target.startWave, start.waves.wave},
      {end.Present(), target.endWave, end.waves.wave},
  };
}

std::vector<winparts::NamedFile> Velmora::Generate() const {
  return Generate(session_.Target());
}

UploadPlan Velmora::PlanUpload() const {
  return PlanUpload(session_.Target());
}

std::vector<winparts::NamedFile> Velmora::Generate(const GenerationTarget& target) const {
  return GenerateFiles(ToGenerate(target));
}

UploadPlan Velmora::PlanUpload(const GenerationTarget& target) const {
  // The namespace is needed because the member functions of the same name hide the free one.
  return wavloader::PlanUpload(ToGenerate(target));
}

}  // namespace wavloader
