// "Import Wavetable..." without the window: what Ostrane generated comes
// back as the same waves; other tables as the nearest design.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "designer/core/synthesis.h"
#include "designer/core/syx_files.h"
#include "designer/core/table_import.h"
#include "sendwt/control_table.h"
#include "support/temp_folder.h"
#include "winparts/core/harmonic_sum.h"

namespace {

using ::testing::HasSubstr;

// Every wave a few harmonics whose levels add up to at most 254: no clipping.
ostrane::LevelTable RandomDesign(std::mt19937& rng) {
  ostrane::LevelTable levels;
  for (int w = 1; w <= ostrane::kWaves; ++w) {
    int room = 254;
    const int count = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < count; ++i) {
      const int level = static_cast<int>(rng() % static_cast<unsigned>(room + 1));
      levels.row(1 +
                 static_cast<int>(rng() % ostrane::kHarmonics))[static_cast<std::size_t>(w - 1)] =
          static_cast<std::int16_t>(level);
      room -= level;
    }
  }
  return levels;
}

ostrane::DesignedWaves SynthesiseAll(const ostrane::LevelTable& levels) {
  ostrane::DesignedWaves waves{};
  for (int w = 1; w <= ostrane::kWaves; ++w) {
    waves[static_cast<std::size_t>(w - 1)] = ostrane::SynthesiseWave(levels, w);
  }
  return waves;
}

class TableImport : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return (folder_ / name).string(); }
  testsupport::TempFolder folder_;
};

TEST_F(TableImport, AGeneratedDesignComesBackAsTheSameWaves) {
  std::mt19937 rng(61);
  for (mw::Model model : mw::kModels) {
    const ostrane::LevelTable design = RandomDesign(rng);
    const ostrane::DesignedWaves waves = SynthesiseAll(design);
    ostrane::GenerationTarget target;
    target.model = model;
    target.startWave = mw::TraitsOf(model).user_waves.first;
    target.waveTable = mw::TraitsOf(model).user_tables.first;
    const std::string dir = std::string(mw::TraitsOf(model).name) == "Microwave" ? "mw" : "mw2";
    std::filesystem::create_directories(folder_ / dir);
    for (const ostrane::NamedFile& f : ostrane::BuildDesignFiles(waves, target)) {
      folder_.Write(dir + "/" + f.name, f.bytes);
    }
    const base::Result<ostrane::ImportedTable> imported = ostrane::ImportTable(Path(dir));
    ASSERT_TRUE(imported) << imported.error().text;
    EXPECT_TRUE(imported->notes.empty());
    // Generating the imported design gives the same files again.
    EXPECT_EQ(imported->targets, waves);
    EXPECT_EQ(SynthesiseAll(imported->levels), waves) << dir;
    for (int e : imported->largest_error) EXPECT_EQ(e, 0);
  }
}

TEST_F(TableImport, AStreamWithEmptyPositionsAndNegativeHarmonics) {
  // A start and an end wave at positions 0 and 60, as Velmora sends them;
  // the end wave is a sine upside down, which no level makes.
  mw::Wave start{}, end{};
  for (int k = 1; k <= 64; ++k) {
    const double s = std::sin(winparts::HarmonicAngle(1, k, winparts::AngleQuotient::Single));
    start[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(128 + std::lround(100 * s));
    end[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(128 - std::lround(100 * s));
  }
  std::vector<std::uint8_t> stream =
      mw::BuildWavetableDump(mw::Model::MicrowaveII, 0, 96, mw::StartEndTable(1000, 1001));
  for (const auto& m : {mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1000, start),
                        mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1001, end)}) {
    stream.insert(stream.end(), m.begin(), m.end());
  }
  folder_.Write("pair.syx", stream);
  const base::Result<ostrane::ImportedTable> imported = ostrane::ImportTable(Path("pair.syx"));
  ASSERT_TRUE(imported) << imported.error().text;
  EXPECT_EQ(imported->targets[0], start);
  EXPECT_EQ(imported->targets[60], end);
  // Halfway the two cancel out.
  for (std::uint8_t s : imported->targets[30]) EXPECT_NEAR(s, 128, 1);
  EXPECT_LE(imported->largest_error[0], 1);
  EXPECT_GE(imported->largest_error[60], 99);  // shown, not hidden
  for (int h = 1; h <= ostrane::kHarmonics; ++h) {
    for (std::int16_t level : imported->levels.row(h)) {
      EXPECT_GE(level, 0);
      EXPECT_LE(level, 255);
    }
  }
}

TEST_F(TableImport, RefusalsNameTheFileAndOffset) {
  std::vector<std::uint8_t> bad = mw::BuildWaveDump(mw::Model::Microwave, 0, 246, mw::Wave{});
  bad[137] ^= 1;
  folder_.Write("bad.syx", bad);
  base::Result<ostrane::ImportedTable> r = ostrane::ImportTable(Path("bad.syx"));
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().text, HasSubstr("bad.syx: byte 137: checksum"));

  folder_.Write("table.syx", mw::BuildWavetableDump(mw::Model::Microwave, 0, 32,
                                                    mw::ConsecutiveWavesTable(246)));
  r = ostrane::ImportTable(Path("table.syx"));
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().text, HasSubstr("holds no wave dump"));
}

}  // namespace
