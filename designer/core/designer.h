// The designer's working state and every operation that edits it: harmonic
// selection, drawing level curves with the mouse, the amplitude slider,
// Copy, Paste, Invert, Flat, Wipe, Wipe All, showing synthesised waves, and
// generation. Qt-free; the window forwards its events here and paints what
// levelEditor() and waveDisplay() hold.
//
// How the window uses it:
//  - Forward each control event to the operation of the same name and act on
//    the returned Effects: re-read the texts, captions, slider value and
//    selection that it names and repaint the pictures it names. Re-reading
//    everything after every call is also correct.
//  - Paint the level editor with LevelEditorLines(geometry) and the wave
//    display with WaveDisplayLines(geometry), on a black ground; both return
//    no lines while the picture is cleared. The pictures keep their drawing:
//    they change only when an operation reports them.
//  - Harmonic button i (0..61) is SelectHarmonic(i + 1). Mouse events pass X,
//    Y and the editor's inner width, height and top in one unit (twips in
//    the window: pixels * 15); the core derives the column width each time.
//  - Setting the slider to the value it already holds changes nothing, so the
//    window may pass every slider change (its own or the user's) back to
//    ChangeAmplitude without loops.
//  - Generation: show kGeneratingCaption, call Generate(), replace each file
//    of the result in order (a failed file does not stop the others), show
//    kGenerateCaption again, report any failures, and call MarkGenerated()
//    only if every write succeeded. modified() tells whether closing now
//    would lose levels. The upload reads the files back through the shared
//    window parts.
//
// Operations throw std::out_of_range or std::invalid_argument, with a message
// naming the value, for an argument outside its range; the state is then
// unchanged. No operation opens a dialog or touches a file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "design.h"
#include "edit_state.h"
#include "effects.h"
#include "geometry.h"
#include "syx_files.h"
#include "types.h"
#include "winparts/core/session.h"

namespace ostrane {

// Mouse buttons held, as a bit set.
using winparts::kLeftButton;
using winparts::kMiddleButton;
using winparts::kOtherButton;
using winparts::kRightButton;
using winparts::MouseButtons;

// What the level editor shows: nothing (black) or one harmonic's curve as it
// stood when drawn.
struct LevelEditorView {
  bool showsCurve = false;
  int harmonic = 0;
  LevelCurve levels{};
};

enum class WaveDisplayKind {
  Empty,        // cleared
  SinePreview,  // the pure sine of harmonic `number`
  Wave,         // design wave `number` as synthesised when shown
};

// What the wave display shows, with the samples as they were drawn.
struct WaveDisplayView {
  WaveDisplayKind kind = WaveDisplayKind::Empty;
  int number = 0;
  Samples samples{};
};

// The result of Generate(): the files to write, in order, and the levels
// they were made from (passed back to MarkGenerated()).
struct DesignGeneration {
  std::vector<NamedFile> files;
  LevelTable levels;
};

class Designer {
 public:
  // The start-up state: all levels 0, nothing selected, slider 0, every
  // harmonic button " ", empty texts, wipe button "Wipe ", both pictures black.
  Designer();

  // ---- State ----
  // Model, device, numbers and audition values of the shared controls.
  winparts::Session& session() { return session_; }
  const winparts::Session& session() const { return session_; }
  const LevelTable& harmonicLevels() const { return harmonicLevels_; }
  const LevelCurve& levelClipboard() const { return levelClipboard_; }
  const LevelCurve& levelBaseline() const { return levelBaseline_; }
  // -1 while none is selected (only between start-up and the first harmonic
  // button click or mouse down in the level editor), else 1..62.
  int selectedHarmonic() const { return selectedHarmonic_; }
  // The amplitude slider: -255..255, top of the slider 255.
  int amplitude() const { return amplitude_; }
  // Caption of harmonic button `index` 0..61 (harmonic index + 1): " " until
  // edited, the harmonic's number after a mouse edit, Paste or Flat, "" after
  // Wipe or Wipe All. Throws std::out_of_range for another index.
  const std::string& harmonicCaption(int index) const;
  // The status line under the harmonic buttons.
  const std::string& statusLine() const { return statusLine_; }
  // The label in the level editor: the selected harmonic.
  const std::string& editorLabel() const { return editorLabel_; }
  // The label in the wave display: what it shows.
  const std::string& displayLabel() const { return displayLabel_; }
  // Caption of the wipe button.
  const std::string& wipeCaption() const { return wipeCaption_; }
  // Waves synthesised so far (all 0 until shown or generated).
  const DesignedWaves& designedWaves() const { return designedWaves_; }
  const LevelEditorView& levelEditor() const { return levelEditor_; }
  const WaveDisplayView& waveDisplay() const { return waveDisplay_; }
  // True while the levels differ from those of the last generation that the
  // window confirmed with MarkGenerated() (all 0 at start-up): closing now
  // would lose the user's drawing.
  bool modified() const { return harmonicLevels_ != generatedLevels_; }

  // ---- Design files ----
  // The levels and the session's numbers, as a design file keeps them.
  Design design() const;
  // True while design() differs from the design opened or saved last (a
  // fresh design at start-up).
  bool unsaved() const { return design() != savedDesign_; }
  // The design was written to its file.
  void MarkSaved() { savedDesign_ = design(); }
  // Everything back to the start-up state, then `design`'s levels and
  // numbers; it counts as saved and as generated. The session's channel,
  // note and SysEx pause stay. A design whose numbers do not fit its model
  // throws std::out_of_range and changes nothing.
  struct Opened {
    Effects effects;
    winparts::SessionEffects session;
  };
  Opened OpenDesign(const Design& design);
  // As OpenDesign, but the design counts as neither saved nor generated:
  // work brought back after a crash.
  Opened RecoverDesign(const Design& design);
  // A new, empty design with the session's numbers as they are.
  Opened NewDesign();

  // ---- Import ----
  // "Import Wavetable...": `levels` replace every level; each harmonic they
  // use reads its number; the status line gets `status`; with a harmonic
  // selected its curve is redrawn, the baseline is the new curve and the
  // slider goes to 0. `errors` (per wave, the largest sample error of the
  // fit) are kept until the next import, Open or New.
  Effects ImportLevels(const LevelTable& levels, const std::array<int, kWaves>& errors,
                       const std::string& status);
  const std::optional<std::array<int, kWaves>>& fitErrors() const { return fitErrors_; }

  // ---- Undo ----
  // A copy of all an edit can change (see edit_state.h), and that copy put
  // back exactly, the rest staying. Numbers that do not fit their model
  // throw std::out_of_range and change nothing.
  EditState editState() const;
  Opened RestoreEditState(const EditState& state);

  // ---- Drawing (see geometry.h for the rules) ----
  // The 60 green segments of the shown curve, or none while cleared.
  std::vector<Line> LevelEditorLines(const EditorGeometry& editor) const;
  // The 126 lines of the shown wave or preview, or none while cleared.
  std::vector<Line> WaveDisplayLines(const DisplayGeometry& display) const;

  // ---- Level editing ----
  // Click on harmonic button h - 1. Selects h, draws its curve, sets
  // both labels to "F" + h, the wipe button to "Wipe F" + h, levelBaseline
  // to the curve, the status line to the short status, and shows the sine
  // preview of h. The slider keeps its value and the levels stay as they are.
  Effects SelectHarmonic(int h);

  // Mouse down in the level editor at (x, y) with `buttons` held. Any button:
  // while none is selected, harmonic 1 becomes selected and its sine preview
  // is shown (labels, wipe caption and baseline stay). Then the left button
  // alone edits the level under the pointer (see below) and the right button
  // alone shows the wave under the pointer. Two buttons held edit nothing.
  Effects MouseDown(MouseButtons buttons, double x, double y, const EditorGeometry& editor);

  // Mouse move in the level editor. Left button alone with a harmonic
  // selected: the mouse edit. Right button alone: shows the wave under the
  // pointer, but only while the pointer is within the first 30 units of a
  // column (ShowsWaveOnMove); other moves change nothing.
  //
  // The mouse edit, with h selected and (w, v) under the pointer: button
  // h - 1 reads h; status line = EditStatus(h, w, v); level (h, w) = v and the
  // curve is redrawn; levelBaseline = the curve; the slider goes to 0, and if
  // it held another value that change runs the amplitude shift at once
  // (same levels, curve redrawn, status line back to the short status).
  Effects MouseMove(MouseButtons buttons, double x, double y, const EditorGeometry& editor);

  // Change of the amplitude slider to a (-255..255). When it already holds
  // a: nothing. Else, with a harmonic selected, every level of it becomes
  // levelBaseline + a limited to 0..255, the curve is redrawn and the status line gets
  // the short status; levelBaseline itself stays, so a return to 0 restores
  // it exactly. Throws std::out_of_range for a value outside -255..255.
  Effects ChangeAmplitude(int a);

  // With a harmonic selected: levelClipboard = its curve. Nothing is shown.
  Effects Copy();
  // With a harmonic selected: its curve = levelClipboard; its button reads
  // its number; short status; redraw; baseline = curve; slider to 0.
  Effects Paste();
  // With a harmonic selected: every level v becomes 255 - v; redraw;
  // baseline = curve. Caption, status line and slider stay.
  Effects Invert();
  // With a harmonic selected: every level becomes 128; its button reads its
  // number; short status; redraw; baseline = curve. Then, selected or not,
  // the slider goes to 0.
  Effects Flat();
  // An upload ended: the status line says what went (until the next edit).
  Effects ReportUpload(std::string summary);
  // A note about the window (a zoom the screen has no room for): the status
  // line says it until the next edit.
  Effects ShowNote(std::string note);
  // With a harmonic selected: every level becomes 0; redraw (a line along
  // the bottom); its button reads ""; the wipe button reads "Wipe". Baseline
  // and slider stay, so a slider change brings the old curve back, shifted.
  Effects Wipe();
  // All 62 harmonics to 0, every harmonic button "", the level editor
  // cleared; then harmonic 1 is selected and the wave display cleared.
  // Labels, wipe caption, baseline, slider and designedWaves stay.
  Effects WipeAll();

  // ---- Synthesis and generation ----
  // The right-button display of wave w (1..61): display label = "Wave " + w, wave
  // w is synthesised into designedWaves and shown. Levels stay.
  Effects ShowWave(int w);

  // "Generate Sysex": synthesises waves 1..61 into designedWaves and returns
  // the 62 files (see BuildDesignFiles) for the session's target, or for
  // `target`.
  DesignGeneration Generate();
  DesignGeneration Generate(const GenerationTarget& target);
  // Call once every file of `generation` has been written: modified() then
  // compares against its levels.
  void MarkGenerated(const DesignGeneration& generation);

 private:
  Effects MouseEdit(const Position& at);
  Effects SetAmplitude(int a);
  Effects DrawCurve();
  Effects ShowSinePreview(int h);
  void SetCaption(int h, const std::string& caption, Effects& effects);

  winparts::Session session_;
  LevelTable harmonicLevels_;
  LevelTable generatedLevels_;
  Design savedDesign_;
  LevelCurve levelClipboard_{};
  LevelCurve levelBaseline_{};
  int selectedHarmonic_ = -1;
  int amplitude_ = 0;
  std::array<std::string, kHarmonics> captions_;
  std::string statusLine_;
  std::string editorLabel_;
  std::string displayLabel_;
  std::string wipeCaption_;
  DesignedWaves designedWaves_{};
  LevelEditorView levelEditor_;
  WaveDisplayView waveDisplay_;
  std::optional<std::array<int, kWaves>> fitErrors_;
};

}  // namespace ostrane
