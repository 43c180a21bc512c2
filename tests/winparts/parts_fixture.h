// A bare main window carrying the shared parts, with a recording output and
// recorded boxes, in a loader-like layout (with end wave) or a designer-like
// one (without).
#pragma once

#include <QMainWindow>
#include <QMenuBar>
#include <memory>

#include "support/qt_print.h"
#include "support/recording_dialogs.h"
#include "support/recording_output.h"
#include "winparts/core/captions.h"
#include "winparts/window_parts.h"

namespace winparts_test {

using winparts::TwipRect;

// Coordinates are in twips, 15 to a pixel at 96 dots per inch. The lowest row here ends at 6960 +
// 255 = 7215 twips, or 481 pixels, which fits the 490 pixel high client area.
inline winparts::SharedPartsConfig LoaderLikeConfig() {
  winparts::SharedPartsConfig c;
  c.programTitle = QStringLiteral("Loader");
  c.numbers.startWave = {{240, 6480, 1215, 135}, {240, 6720, 1695, 255}, {240, 6960, 1935, 255}};
  // Filling in this row gives the layout its end wave bar and labels. The designer-like layout
  // leaves it unset.
  c.numbers.endWave = winparts::NumberRowPlaces{
      {3480, 6480, 1215, 135}, {3480, 6720, 1815, 255}, {3480, 6960, 1695, 255}};
  c.numbers.waveTable = {{6240, 6480, 1215, 135}, {6240, 6720, 1575, 255}, {6240, 6960, 1575, 255}};
  c.numbers.instrumentBar = {6240, 5520, 1215, 135};
  c.numbers.instrumentLabel = {6240, 5760, 1215, 255};
  c.numbers.designedWaveTableCaption = QString::fromLatin1(winparts::kDesignedWaveTable);
  c.audition = {{6240, 3360, 1455, 375}, {6240, 3840, 135, 1215}, {6840, 3840, 135, 1215},
                {7080, 3840, 615, 375},  {6240, 5040, 615, 255},  {6840, 5040, 855, 255}};
  c.credits = {{6120, 1920, 1695, 1215}, {6120, 2040, 1710, 735}, {6120, 2880, 1710, 255}};
  return c;
}

inline winparts::SharedPartsConfig DesignerLikeConfig() {
  winparts::SharedPartsConfig c;
  c.programTitle = QStringLiteral("Designer");
  c.numbers.startWave = {{1920, 240, 1215, 135}, {1920, 480, 1575, 255}, {1920, 720, 1575, 255}};
  c.numbers.waveTable = {{2040, 1200, 1215, 135}, {2040, 1440, 1455, 255}, {2040, 1680, 1455, 255}};
  c.numbers.instrumentBar = {255, 2370, 1215, 135};
  c.numbers.instrumentLabel = {300, 2520, 1215, 255};
  c.numbers.designedWaveTableCaption = QString::fromLatin1(winparts::kDesignedDesignerWaveTable);
  c.audition = {{120, 240, 1455, 375}, {120, 720, 135, 1215}, {720, 720, 135, 1215},
                {960, 720, 615, 375},  {120, 1920, 615, 255}, {720, 1920, 855, 255}};
  // This frame reaches furthest right: 7680 + 1935 = 9615 twips, or 641 pixels, within the client
  // width of 650.
  c.credits = {{7680, 120, 1935, 1455}, {7800, 360, 1710, 735}, {7800, 1320, 1710, 255}};
  return c;
}

// Bundles the window with the session, output and dialogs its parts work on, so tests can drive
// either side and inspect the other.
struct PartsWindow {
  explicit PartsWindow(const winparts::SharedPartsConfig& config,
                       std::vector<std::string> ports = {"Own port", "Synth A", "Synth B"})
      : output(std::move(ports)) {
    window = std::make_unique<QMainWindow>();
    // The window is the Qt parent and deletes this widget, so the raw pointer must not be deleted
    // here.
    client = new QWidget(window.get());
    client->setFixedSize(650, 490);
    window->setCentralWidget(client);
    parts = new winparts::SharedWindowParts(window.get(), client, config, session, output, dialogs);
    window->show();
  }

  template <typename T>
  T* Find(const char* name) const {
    // Returns null when no child has this type and name, which the tests use to check that a
    // control is absent.
    return window->findChild<T*>(QString::fromLatin1(name));
  }

  QString Caption(const char* label) const {
    // The label must exist, as the lookup result is used unchecked. Ask for end wave labels only
    // in a layout that has them.
    return Find<winparts::CaptionLabel>(label)->Caption();
  }

  // Members are destroyed in reverse order, so the window goes before the session, output and
  // dialogs handed to its parts. Keep these three above it.
  winparts::Session session;
  testsupport::RecordingOutput output;
  testsupport::RecordingDialogs dialogs;
  std::unique_ptr<QMainWindow> window;
  QWidget* client = nullptr;
  winparts::SharedWindowParts* parts = nullptr;
};

}  // namespace winparts_test
