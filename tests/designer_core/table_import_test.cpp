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
#include "support/clm_wav.h"
#include "support/temp_folder.h"
#include "winparts/core/harmonic_sum.h"

namespace {

using ::testing::HasSubstr;

// Every wave a few harmonics whose levels add up to at most 254: no clipping.
ostrane::LevelTable RandomDesign(std::mt19937& rng) {
  ostrane::LevelTable levels;
  for (int w = 1; w <= ostrane::kWaves; ++w) {
    // Half the level is the amplitude, so a total of 254 keeps the unrounded sum within 127 of the
    // zero line at 128.
    int room = 254;
    const int count = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < count; ++i) {
      const int level = static_cast<int>(rng() % static_cast<unsigned>(room + 1));
      // A harmonic drawn twice keeps only its last level, which can only make the real total
      // smaller than the room used up. Once room is 0 the remaining draws write level 0.
      levels.row(1 +
                 static_cast<int>(rng() % ostrane::kHarmonics))[static_cast<std::size_t>(w - 1)] =
          static_cast<std::int16_t>(level);
      room -= level;
    }
  }
  return levels;
}

ostrane::DesignedWaves SynthesiseAll(const ostrane::LevelTable& levels) {
  // Goes through the one-wave synthesis, so the comparisons below do not depend on the whole-table
  // one.
  ostrane::DesignedWaves waves{};
  for (int w = 1; w <= ostrane::kWaves; ++w) {
    waves[static_cast<std::size_t>(w - 1)] = ostrane::SynthesiseWave(levels, w);
  }
  return waves;
}

// A Microwave II table with `start` at position 0 and `end` at 60, nothing
// between, as Velmora sends it.
std::vector<std::uint8_t> PairStream(const mw::Wave& start, const mw::Wave& end) {
  // The table names slots 1000 and 1001, and the two wave dumps must go to exactly these numbers,
  // or the positions would point at waves the stream does not hold.
  std::vector<std::uint8_t> stream =
      mw::BuildWavetableDump(mw::Model::MicrowaveII, 0, 96, mw::StartEndTable(1000, 1001));
  for (const auto& m : {mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1000, start),
                        mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1001, end)}) {
    stream.insert(stream.end(), m.begin(), m.end());
  }
  return stream;
}

// GoogleTest makes a new fixture object for each test, so every test starts with its own folder
// and the fixed file names cannot meet.
class TableImport : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return (folder_ / name).string(); }
  testsupport::TempFolder folder_;
};

TEST_F(TableImport, AGeneratedDesignComesBackAsTheSameWaves) {
  // One generator serves both models, so the second is tried with a different design from the
  // first.
  std::mt19937 rng(61);
  for (mw::Model model : mw::kModels) {
    const ostrane::LevelTable design = RandomDesign(rng);
    const ostrane::DesignedWaves waves = SynthesiseAll(design);
    ostrane::GenerationTarget target;
    target.model = model;
    target.startWave = mw::TraitsOf(model).user_waves.first;
    target.waveTable = mw::TraitsOf(model).user_tables.first;
    // Each model gets its own subfolder. ImportTable is given the whole folder, and files of the
    // other model under the same names would otherwise be overwritten or mixed in.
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
    // The targets are the waves as read, the levels are what was fitted to them. Comparing the
    // synthesised levels, not the levels themselves, is deliberate: neighbouring levels can round
    // to the same samples.
    EXPECT_EQ(SynthesiseAll(imported->levels), waves) << dir;
    for (int e : imported->largest_error) EXPECT_EQ(e, 0);
  }
}

TEST_F(TableImport, AStreamWithEmptyPositionsAndNegativeHarmonics) {
  // A start and an end wave at positions 0 and 60, as Velmora sends them;
  // the end wave is a sine upside down, which no level makes.
  mw::Wave start{}, end{};
  for (int k = 1; k <= 64; ++k) {
    // Harmonic 1 is a single half period, so the start wave rises from 128 to about 228 and the
    // end wave falls to about 28. Halfway between the two positions the blend is (228 + 28) / 2 =
    // 128.
    const double s = std::sin(winparts::HarmonicAngle(1, k, winparts::AngleQuotient::Single));
    start[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(128 + std::lround(100 * s));
    end[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(128 - std::lround(100 * s));
  }
  folder_.Write("pair.syx", PairStream(start, end));
  const base::Result<ostrane::ImportedTable> imported = ostrane::ImportTable(Path("pair.syx"));
  ASSERT_TRUE(imported) << imported.error().text;
  EXPECT_EQ(imported->targets[0], start);
  EXPECT_EQ(imported->targets[60], end);
  // Halfway the two cancel out.
  for (std::uint8_t s : imported->targets[30]) EXPECT_NEAR(s, 128, 1);
  // The start wave is close to harmonic 1 at level 200, so only rounding may remain. For the
  // inverted wave the nearest design stays near the zero line, which leaves about the full
  // amplitude of 100 as error.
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
  // In this 139-byte dump the samples end at byte 136 and byte 137 is the checksum. Flipping its
  // lowest bit keeps it a valid data byte, so the only thing wrong is the sum.
  std::vector<std::uint8_t> bad = mw::BuildWaveDump(mw::Model::Microwave, 0, 246, mw::Wave{});
  bad[137] ^= 1;
  folder_.Write("bad.syx", bad);
  base::Result<ostrane::ImportedTable> r = ostrane::ImportTable(Path("bad.syx"));
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().text, HasSubstr("bad.syx: byte 137: checksum"));

  // This dump is well formed, but a table alone only refers to waves, so there is nothing to
  // import.
  folder_.Write("table.syx", mw::BuildWavetableDump(mw::Model::Microwave, 0, 32,
                                                    mw::ConsecutiveWavesTable(246)));
  r = ostrane::ImportTable(Path("table.syx"));
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().text, HasSubstr("holds no wave dump"));
}

// WAV wavetables of software synthesizers, as `mwsyx import` takes them.
TEST_F(TableImport, AWavWavetableOfTheDesignersWavesComesBackAsTheSameDesign) {
  std::mt19937 rng(128);
  const ostrane::LevelTable design = RandomDesign(rng);
  const ostrane::DesignedWaves waves = SynthesiseAll(design);
  // There are exactly 61 frames, one per table position, so none is dropped and none is blended,
  // and no note is expected.
  folder_.Write("table.wav",
                testsupport::ClmWav(testsupport::PlayedFrames({waves.begin(), waves.end()}),
                                    "<!>128 10000000 wavetable"));
  const base::Result<ostrane::ImportedTable> imported = ostrane::ImportTable(Path("table.wav"));
  ASSERT_TRUE(imported) << imported.error().text;
  EXPECT_TRUE(imported->notes.empty());
  EXPECT_EQ(imported->targets, waves);
  EXPECT_EQ(SynthesiseAll(imported->levels), waves);
}

TEST_F(TableImport, AWavOfTwoFramesBlendsBetweenThemAsTheStreamOfTheSameTableDoes) {
  mw::Wave start{}, end{};
  for (std::size_t k = 0; k < 64; ++k) {
    // Irregular shapes, one above the zero line (128 to 217) and one below it (49 to 128), which a
    // design can only approximate. That is why the fitted levels of the two imports are compared
    // with each other and not with these waves.
    start[k] = static_cast<std::uint8_t>(128 + (k * 7) % 90);
    end[k] = static_cast<std::uint8_t>(128 - (k * 5) % 80);
  }
  folder_.Write("pair.wav", testsupport::ClmWav(testsupport::PlayedFrames({start, end}),
                                                "<!>128 10000000 wavetable"));
  // The table the import makes of two frames: the first at position 0, the
  // second at position 60, nothing between.
  folder_.Write("pair.syx", PairStream(start, end));
  const base::Result<ostrane::ImportedTable> wav = ostrane::ImportTable(Path("pair.wav"));
  const base::Result<ostrane::ImportedTable> syx = ostrane::ImportTable(Path("pair.syx"));
  ASSERT_TRUE(wav) << wav.error().text;
  ASSERT_TRUE(syx) << syx.error().text;
  EXPECT_EQ(wav->targets[0], start);
  EXPECT_EQ(wav->targets[60], end);
  // Equality over all 61 positions also covers the blended ones between 0 and 60, so both file
  // formats must lead to the same interpolation.
  EXPECT_EQ(wav->targets, syx->targets);
  EXPECT_EQ(SynthesiseAll(wav->levels), SynthesiseAll(syx->levels));
}

TEST_F(TableImport, OfALongWavSixtyOneFramesAreTakenEvenlySpread) {
  // 256 frames of 128 samples; frame i holds i in its first sample.
  std::vector<mw::Wave> frames;
  for (int i = 0; i < 256; ++i) {
    mw::Wave w;
    w.fill(128);
    // Two neighbouring frames share this sample, as i / 2 drops the last bit: frames 4 and 5 both
    // have 130. The parity in the next sample tells them apart, so each of the 256 frames is
    // unique and a pick that is one off fails.
    w[0] = static_cast<std::uint8_t>(i == 128 ? 127 : 128 + i / 2);
    w[1] = static_cast<std::uint8_t>(i % 2 == 0 ? 120 : 136);
    frames.push_back(w);
  }
  folder_.Write("long.wav",
                testsupport::ClmWav(testsupport::PlayedFrames(frames), "<!>128 10000000 wt"));
  const base::Result<ostrane::ImportedTable> imported = ostrane::ImportTable(Path("long.wav"));
  ASSERT_TRUE(imported) << imported.error().text;
  ASSERT_EQ(imported->notes.size(), 1u);
  EXPECT_THAT(imported->notes[0], HasSubstr("61 of its 256 frames are taken, evenly spread"));
  // Position p holds frame p * 255 / 60, halves to even: 0, 4, 8, 13, ... 128 ... 255.
  EXPECT_EQ(imported->targets[0], frames[0]);
  EXPECT_EQ(imported->targets[1], frames[4]);
  // Position 3 gives 12.75 and so frame 13, and position 30 gives 127.5, a half that goes to the
  // even 128. The last position must reach the last frame, 255.
  EXPECT_EQ(imported->targets[3], frames[13]);
  EXPECT_EQ(imported->targets[30], frames[128]);
  EXPECT_EQ(imported->targets[60], frames[255]);
}

TEST_F(TableImport, AWavThatIsNoWholeNumberOfFramesIsRefusedByName) {
  // Two whole frames take 256 samples, which leaves 44 of the 300 over. The file is refused
  // instead of dropping or padding the rest.
  folder_.Write("odd.wav", testsupport::ClmWav(std::vector<float>(300, 0.25f), "<!>128 1 wt"));
  const base::Result<ostrane::ImportedTable> r = ostrane::ImportTable(Path("odd.wav"));
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().text,
              HasSubstr("odd.wav': its 300 samples are not a whole number of 128-sample frames"));
}

}  // namespace
