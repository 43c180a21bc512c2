// The designer at the speed of a mouse move: the synthesis of a whole design
// (61 waves) at once against the same done one wave at a time, and one move
// of a drag stroke: the edit, the table synthesised again and the overview
// painted.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <random>

#include "designer/core/designer.h"
#include "designer/core/synthesis.h"
#include "designer/table_overview.h"
#include "performance.h"
#include "winparts/cycle_waterfall.h"

namespace {

// Every harmonic at a random level in every wave: nothing is passed over.
ostrane::LevelTable FullDesign() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> level(1, ostrane::kMaxLevel);
  ostrane::LevelTable t;
  for (int h = 1; h <= ostrane::kHarmonics; ++h) {
    for (int w = 1; w <= ostrane::kWaves; ++w) {
      t.row(h)[static_cast<std::size_t>(w - 1)] = static_cast<std::int16_t>(level(rng));
    }
  }
  return t;
}

void WholeTable(benchmark::State& state) {
  const ostrane::LevelTable levels = FullDesign();
  for (auto _ : state) benchmark::DoNotOptimize(ostrane::SynthesiseTable(levels));
}
BENCHMARK(WholeTable)->Name(perf::kSynthesiseTable)->Unit(benchmark::kMillisecond);

void OneWaveAtATime(benchmark::State& state) {
  const ostrane::LevelTable levels = FullDesign();
  for (auto _ : state) {
    for (int w = 1; w <= ostrane::kWaves; ++w) {
      benchmark::DoNotOptimize(ostrane::SynthesiseWave(levels, w));
    }
  }
}
BENCHMARK(OneWaveAtATime)->Name(perf::kSynthesiseWaveByWave)->Unit(benchmark::kMillisecond);

// Painting needs an application object; the offscreen platform needs no
// display.
void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "performance_table";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
  }
}

// A left-button drag over the level editor of the window's size (twips),
// every level of the selected harmonic changing on the way, with the
// overview of the whole table painted after each move, as the window does.
void DragMove(benchmark::State& state) {
  EnsureGuiApplication();
  ostrane::Designer designer;
  const ostrane::EditorGeometry editor{7395, 1995, 0};
  designer.MouseDown(ostrane::kLeftButton, 0, 0, editor);
  // Fill the other harmonics so that the synthesis has all of them to add.
  const ostrane::LevelTable full = FullDesign();
  for (int h = 2; h <= ostrane::kHarmonics; ++h) {
    designer.SelectHarmonic(h);
    for (int w = 1; w <= ostrane::kWaves; ++w) {
      const double x = (w - 1) * 123 + 10;
      const double y = 1995 - full.at(h, w) * 1995 / 256.0;
      designer.MouseMove(ostrane::kLeftButton, x, y, editor);
    }
  }
  designer.SelectHarmonic(1);
  QImage overview(643, 240, QImage::Format_RGB32);  // the overview's size in the window
  int step = 0;
  for (auto _ : state) {
    const double x = (step % 7380) + 1;
    const double y = (step * 37) % 1995;
    ++step;
    benchmark::DoNotOptimize(designer.MouseMove(ostrane::kLeftButton, x, y, editor));
    benchmark::DoNotOptimize(designer.LevelEditorLines(editor));
    const ostrane::DesignedWaves waves = ostrane::SynthesiseTable(designer.harmonicLevels());
    winparts::PaintWaterfall(overview, ostrane::PlayedCycles(waves), -1);
  }
}
BENCHMARK(DragMove)->Name(perf::kDragMove)->Unit(benchmark::kMillisecond);

}  // namespace
