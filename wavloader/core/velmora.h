// Velmora's working state and every operation that changes it: the two
// sides' waves and files, "Inv", the harmonic editors (their amplitudes,
// Exclusive, OverFlow and life from the first "Additive" tick to the user
// closing them) and Auto Send. Qt-free; the windows forward control events
// here and show what the returned Effects name.
//
// How the windows use it:
//  - Forward each control event to the operation of the same meaning and act
//    on the returned Effects: re-read what they name and redraw the side's
//    picture with the plot picture() names. Re-reading everything after
//    every call is also correct.
//  - Read a wave file first (ReadWaveFile); only a successful read becomes
//    LoadWave. A failed one leaves the side as it is.
//  - An operation whose Effects hold Touch::Send changed a wave while Auto
//    Send was on: generate (Generate) and, if every file was written, upload
//    (PlanUpload).
//  - Setting an editor's amplitude to the value it already holds changes
//    nothing, so the editor may pass every slider change (its own or the
//    user's) back to SetAmplitude without loops.
//
// Operations throw std::out_of_range, naming the value, for a harmonic or
// amplitude outside its range, and std::logic_error for an editor operation
// on a side whose editor is not open; the state is then unchanged. No
// operation opens a dialog or touches a file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "generate.h"
#include "harmonics.h"
#include "wave.h"
#include "winparts/core/effect_set.h"
#include "winparts/core/generation_target.h"
#include "winparts/core/session.h"
#include "winparts/core/session_numbers.h"
#include "winparts/core/syx_files.h"

namespace wavloader {

enum class Touch : unsigned {
  Wave,              // the side's waves (shown, file copy or harmonic wave)
  File,              // the side's file: its path and so whether it is loaded
  Inversion,         // the "Inv" tick
  Additive,          // the "Additive" tick, and with it whether the editor shows
  Editor,            // the editor was opened or discarded
  EditorAmplitudes,  // the editor's amplitudes: move the sliders to them
  EditorOptions,     // the editor's Exclusive and OverFlow ticks
  HarmonicLabel,     // the editor's label naming the harmonic last moved
  Picture,           // the side's picture: redraw it
  AutoSend,          // the "Auto Send" tick
  Send,              // Auto Send is on and a wave changed: generate and upload now
};

using Effects = winparts::EffectSet<Touch>;

// How a side's picture draws its wave: not at all yet, as loaded or inverted
// (WavePlot), or as the editor left it (EditorPlot).
enum class PictureStyle { Blank, Loaded, Edited };

// A harmonic editor's settings. A fresh editor has every amplitude 0, both
// options off and an empty label.
struct HarmonicEditor {
  Amplitudes amplitudes{};
  bool exclusive = false;
  bool overflow = false;
  int labelledHarmonic = 0;  // 1..62, the harmonic last moved; 0 while none

  // "F" and the harmonic last moved, or "" while none moved.
  std::string HarmonicLabel() const;

  bool operator==(const HarmonicEditor&) const = default;
};

struct WaveSideState {
  SideWaves waves;
  std::string file;                      // full path of the wave file last loaded, "" while none
  bool imported = false;                 // the file was imported as a cycle, not read raw
  std::optional<int> frame;              // imported from this frame of a wavetable
  bool inverted = false;                 // the "Inv" tick; loading a file leaves it as it is
  bool additive = false;                 // the "Additive" tick: the editor is shown
  std::optional<HarmonicEditor> editor;  // from the first tick until closed
  PictureStyle picture = PictureStyle::Blank;

  bool Loaded() const { return !file.empty(); }
  // Generation writes the side's wave only when it is present.
  bool Present() const { return Loaded() || additive; }

  bool operator==(const WaveSideState&) const = default;
};

using winparts::GenerationTarget;

// What undo puts back: both sides (waves, files, ticks, editors, pictures)
// and the session's numbers. Auto Send and the audition values stay out.
struct VelmoraState {
  winparts::SessionNumbers numbers;
  std::array<WaveSideState, 2> sides{};

  bool operator==(const VelmoraState&) const = default;
};

// What putting a state back wrote, per side and in the session.
struct RestoredEffects {
  std::array<Effects, 2> sides;
  winparts::SessionEffects session;
};

class Velmora {
 public:
  // The start-up state: every wave 0, nothing loaded, every tick off, no
  // editor, both pictures blank.
  Velmora() = default;

  const WaveSideState& side(Side s) const { return sides_[SideIndex(s)]; }
  bool autoSend() const { return autoSend_; }
  // Model, device, numbers and audition values of the shared controls.
  winparts::Session& session() { return session_; }
  const winparts::Session& session() const { return session_; }

  // ---- A side ----
  // A wave read from `path` becomes the side's wave and its file copy; the
  // path marks the side loaded. The editor's harmonic wave stays.
  Effects LoadWave(Side s, const std::string& path, const WaveArray& wave);
  // The same for a wave "Import Wave..." made of the whole file at `path`,
  // or of frame `frame` (from 0) of the wavetable there.
  Effects ImportWave(Side s, const std::string& path, const WaveArray& wave,
                     std::optional<int> frame = std::nullopt);
  // "Inv": the tick flips and every sample v of the wave becomes 255 - v.
  // The file copy stays, so the next editor change drops the inversion.
  Effects Invert(Side s);

  // ---- The editor's life ----
  // Ticking opens the editor (a fresh one unless it was only hidden) and
  // shows it; unticking hides it and keeps its settings. No wave changes.
  Effects SetAdditive(Side s, bool ticked);
  // The user closed the editor: it is discarded and "Additive" unticks. The
  // side's waves stay as the editor left them.
  Effects CloseEditor(Side s);

  // ---- The editor's controls ----
  // Harmonic h (1..62) to amplitude a (0..255): the label names h, the
  // harmonic wave is summed again and mixed into the side's wave.
  Effects SetAmplitude(Side s, int h, int a);
  // Exclusive: the harmonic wave replaces the file copy instead of adding to
  // it. The harmonic wave is mixed again as it stands (it is not summed).
  Effects SetExclusive(Side s, bool on);
  // OverFlow: peaks above 127 are folded instead of cut; the harmonic wave is
  // summed again and mixed.
  Effects SetOverflow(Side s, bool on);
  // "Zero All": every amplitude to 0, the label naming the highest harmonic
  // that moved, the waves summed and mixed once. It never sends: zeroing is
  // not an edit worth uploading. With every amplitude already 0: nothing.
  Effects ZeroAll(Side s);

  // ---- Undo ----
  VelmoraState editState() const;
  // Puts `state` back exactly. With Auto Send on, a side whose wave changed
  // asks to send, as any change of a wave does (only one side asks: one
  // upload sends both). Numbers that do not fit their model throw
  // std::out_of_range and change nothing.
  RestoredEffects RestoreEditState(const VelmoraState& state);

  // ---- Sending ----
  Effects SetAutoSend(bool on);
  // The files "Generate Sysex" writes, in order (see GenerateFiles), for the
  // session's target or for `target`.
  std::vector<winparts::NamedFile> Generate() const;
  std::vector<winparts::NamedFile> Generate(const GenerationTarget& target) const;
  // What "Upload Sysex" reads back and sends: the files Generate writes for
  // the sides as they are now (see PlanUpload).
  UploadPlan PlanUpload() const;
  UploadPlan PlanUpload(const GenerationTarget& target) const;

 private:
  WaveSideState& Mutable(Side s) { return sides_[SideIndex(s)]; }
  HarmonicEditor& OpenEditor(Side s);
  // Sums the harmonic wave again when `resum`, mixes it into the side's wave.
  Effects EditorUpdate(Side s, bool resum, bool mayAutoSend);
  Effects WaveChanged(Effects effects) const;
  GenerateInput ToGenerate(const GenerationTarget& target) const;

  winparts::Session session_;
  std::array<WaveSideState, 2> sides_{};
  bool autoSend_ = false;
};

}  // namespace wavloader
