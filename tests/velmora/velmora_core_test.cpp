// The Velmora model on its own: what each operation changes, the effects it
// reports, the editor's life and the Auto Send decision.
#include "wavloader/core/velmora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "support/read_back.h"

namespace wavloader {
namespace {

// The cast narrows `v` to the array's 16-bit element; the callers here pass 0 to 255.
WaveArray Flat(int v) {
  WaveArray w{};
  w.fill(static_cast<std::int16_t>(v));
  return w;
}

// The mask keeps samples in the byte range 0..255. The steps used here stay below the wrap:
// Ramp(0, 4) ends at 4 * 63 = 252.
WaveArray Ramp(int first, int step) {
  WaveArray w{};
  for (int k = 0; k < kWaveLength; ++k) w[k] = static_cast<std::int16_t>((first + step * k) & 0xFF);
  return w;
}

// Harmonic 1 alone at `amplitude` (below the limit), offset by 128.
WaveArray HalfSine(int amplitude) {
  // `amplitude` must stay at or below 127, because nothing here limits the sum: 128 + 127 is
  // already 255. For 100 the ends are 128 and the middle is round(100 * 0.9997) + 128 = 228.
  WaveArray w{};
  for (int i = 0; i < kWaveLength; ++i) {
    w[i] = static_cast<std::int16_t>(std::nearbyint(amplitude * std::sin(3.141593 * i / 63)) + 128);
  }
  return w;
}

// Also the parameter list for SideOperations at the end, so a behaviour tested there must hold for
// both sides.
constexpr Side kSides[] = {Side::Start, Side::End};
Side Other(Side s) {
  return s == Side::Start ? Side::End : Side::Start;
}

TEST(VelmoraCore, StartsWithNothingLoadedAndNoEditor) {
  const Velmora v;
  EXPECT_FALSE(v.autoSend());
  for (Side s : kSides) {
    const WaveSideState& side = v.side(s);
    EXPECT_EQ(side.waves.wave, Flat(0));
    EXPECT_EQ(side.waves.fileWave, Flat(0));
    EXPECT_EQ(side.waves.harmonicWave, Flat(0));
    EXPECT_FALSE(side.Loaded());
    EXPECT_FALSE(side.Present());
    EXPECT_FALSE(side.inverted);
    EXPECT_FALSE(side.additive);
    EXPECT_FALSE(side.editor);
    EXPECT_EQ(side.picture, PictureStyle::Blank);
  }
}

// GoogleTest builds a new fixture for each test and parameter, so `v` starts unloaded and without
// an editor every time. The parameter is set before construction, which is why a member
// initialiser may read it.
class SideOperations : public ::testing::TestWithParam<Side> {
 protected:
  Side s = GetParam();
  Velmora v;
};

TEST_P(SideOperations, LoadingSetsTheWaveItsCopyAndThePathOnThatSideOnly) {
  const Effects e = v.LoadWave(s, "/waves/ramp.wav", Ramp(0, 1));
  // Comparing the whole Effects value also fails on a surplus effect, which separate has() checks
  // would let through.
  EXPECT_EQ(e, (Effects{Touch::File, Touch::Wave, Touch::Picture}));
  const WaveSideState& side = v.side(s);
  EXPECT_EQ(side.waves.wave, Ramp(0, 1));
  EXPECT_EQ(side.waves.fileWave, Ramp(0, 1));
  EXPECT_EQ(side.file, "/waves/ramp.wav");
  EXPECT_TRUE(side.Loaded());
  EXPECT_TRUE(side.Present());
  EXPECT_EQ(side.picture, PictureStyle::Loaded);
  EXPECT_FALSE(v.side(Other(s)).Loaded());
  EXPECT_EQ(v.side(Other(s)).waves.wave, Flat(0));
}

// Inversion is 255 minus the sample: the ramp's first sample goes from 0 to 255 and its last from
// 126 to 129. The copy in fileWave stays as loaded, because later mixes start from it.
TEST_P(SideOperations, InvertFlipsTheTickAndTheWaveButNotTheCopy) {
  v.LoadWave(s, "/w.wav", Ramp(0, 2));
  EXPECT_EQ(v.Invert(s), (Effects{Touch::Inversion, Touch::Wave, Touch::Picture}));
  EXPECT_TRUE(v.side(s).inverted);
  EXPECT_EQ(v.side(s).waves.wave[0], 255);
  EXPECT_EQ(v.side(s).waves.wave[63], 255 - 126);
  EXPECT_EQ(v.side(s).waves.fileWave, Ramp(0, 2));
  // Loading again keeps the tick; the new wave is not inverted.
  v.LoadWave(s, "/w.wav", Ramp(0, 2));
  EXPECT_TRUE(v.side(s).inverted);
  EXPECT_EQ(v.side(s).waves.wave, Ramp(0, 2));
  // Here the tick is on while the wave is upright, so the tick cannot be read as the state of the
  // wave. Two inversions bring both back to where they were.
  v.Invert(s);
  v.Invert(s);
  EXPECT_TRUE(v.side(s).inverted);
  EXPECT_EQ(v.side(s).waves.wave, Ramp(0, 2));
}

// The all-zero wave becomes 255 throughout. The picture changes to Loaded although Loaded() stays
// false, so code must not take one for the other.
TEST_P(SideOperations, InvertingNothingLoadedGivesAFullWaveAndStaysNotLoaded) {
  v.Invert(s);
  EXPECT_EQ(v.side(s).waves.wave, Flat(255));
  EXPECT_FALSE(v.side(s).Loaded());
  EXPECT_EQ(v.side(s).picture, PictureStyle::Loaded);
}

TEST_P(SideOperations, TickingAdditiveOpensAFreshEditorAndChangesNoWave) {
  v.LoadWave(s, "/w.wav", Ramp(0, 3));
  // The test asks for single effects here and does not fix the complete set. What matters is that
  // no Wave effect is reported, since opening an editor sums and mixes nothing.
  const Effects e = v.SetAdditive(s, true);
  EXPECT_TRUE(e.has(Touch::Additive));
  EXPECT_TRUE(e.has(Touch::Editor));
  EXPECT_FALSE(e.has(Touch::Wave));
  ASSERT_TRUE(v.side(s).editor);
  const HarmonicEditor& editor = *v.side(s).editor;
  EXPECT_EQ(editor.amplitudes, Amplitudes{});
  EXPECT_FALSE(editor.exclusive);
  EXPECT_FALSE(editor.overflow);
  EXPECT_EQ(editor.HarmonicLabel(), "");
  EXPECT_EQ(v.side(s).waves.wave, Ramp(0, 3));
  EXPECT_FALSE(v.side(Other(s)).editor);
}

// Presence comes from a loaded file or the Additive tick. Unticking ends it even though the hidden
// editor still exists, and generation depends on this when it chooses which dumps to write.
TEST_P(SideOperations, AdditiveAloneMakesTheSidePresent) {
  v.SetAdditive(s, true);
  EXPECT_FALSE(v.side(s).Loaded());
  EXPECT_TRUE(v.side(s).Present());
  v.SetAdditive(s, false);
  EXPECT_FALSE(v.side(s).Present());
}

TEST_P(SideOperations, UntickingHidesAndKeepsTheEditorClosingDiscardsIt) {
  v.SetAdditive(s, true);
  v.SetAmplitude(s, 3, 40);
  v.SetOverflow(s, true);
  // The Editor effect is absent both when hiding and when showing again, because the same editor
  // object lives on. It is reported when an editor is created or discarded.
  EXPECT_EQ(v.SetAdditive(s, false), Effects{Touch::Additive});
  ASSERT_TRUE(v.side(s).editor);
  EXPECT_FALSE(v.side(s).additive);
  EXPECT_EQ(v.SetAdditive(s, true), Effects{Touch::Additive}) << "the same editor again";
  // Harmonics count from 1 and the array from 0, so harmonic 3 is held at index 2.
  EXPECT_EQ(v.side(s).editor->amplitudes[2], 40);
  EXPECT_TRUE(v.side(s).editor->overflow);
  EXPECT_EQ(v.side(s).editor->HarmonicLabel(), "F3");

  // A copy by value, so that it still holds the old arrays after CloseEditor has changed the side.
  const SideWaves before = v.side(s).waves;
  EXPECT_EQ(v.CloseEditor(s), (Effects{Touch::Editor, Touch::Additive}));
  EXPECT_FALSE(v.side(s).editor);
  EXPECT_FALSE(v.side(s).additive);
  EXPECT_EQ(v.side(s).waves.wave, before.wave) << "closing clears no array";
  EXPECT_EQ(v.side(s).waves.harmonicWave, before.harmonicWave);
  v.SetAdditive(s, true);
  EXPECT_EQ(v.side(s).editor->amplitudes[2], 0) << "a fresh editor";
  EXPECT_FALSE(v.side(s).editor->overflow);
}

// The mix is fileWave + harmonicWave - 128, since the harmonic wave is centred on 128. In the
// middle that gives 100 + 228 - 128 = 200, and at the ends 100 + 128 - 128 = 100. Nothing reaches
// a limit, so the loop can compare without clamping.
TEST_P(SideOperations, AnAmplitudeIsSummedAndAddedToTheFileCopy) {
  v.LoadWave(s, "/w.wav", Flat(100));
  v.SetAdditive(s, true);
  const Effects e = v.SetAmplitude(s, 1, 100);
  EXPECT_EQ(e,
            (Effects{Touch::EditorAmplitudes, Touch::HarmonicLabel, Touch::Wave, Touch::Picture}));
  EXPECT_EQ(v.side(s).editor->HarmonicLabel(), "F1");
  EXPECT_EQ(v.side(s).waves.harmonicWave, HalfSine(100));
  for (int i = 0; i < kWaveLength; ++i) {
    EXPECT_EQ(v.side(s).waves.wave[i], 100 + HalfSine(100)[i] - 128) << i;
  }
  EXPECT_EQ(v.side(s).waves.fileWave, Flat(100));
  EXPECT_EQ(v.side(s).picture, PictureStyle::Edited);
  // Setting the value already held returns before any effect is reported, which also keeps such a
  // call from causing an Auto Send.
  EXPECT_TRUE(v.SetAmplitude(s, 1, 100).none()) << "the value it holds: nothing";
  EXPECT_EQ(v.side(s).editor->HarmonicLabel(), "F1");
  v.SetAmplitude(s, 62, 3);
  EXPECT_EQ(v.side(s).editor->HarmonicLabel(), "F62");
}

// Exclusive replaces the mix by harmonicWave alone and does not sum the harmonics first. That
// array is still zero here, not the centre value 128, so the wave drops to 0. Without Exclusive
// the same zeros give 4 * i - 128 limited at 0: sample 32 is 0, sample 40 is 32 and sample 63 is
// 124.
TEST_P(SideOperations, ExclusiveMixesTheHarmonicWaveAsItStands) {
  v.LoadWave(s, "/w.wav", Ramp(0, 4));
  v.SetAdditive(s, true);
  EXPECT_EQ(v.SetExclusive(s, true), (Effects{Touch::EditorOptions, Touch::Wave, Touch::Picture}));
  EXPECT_EQ(v.side(s).waves.wave, Flat(0)) << "no harmonic wave summed yet";
  v.SetExclusive(s, false);
  for (int i = 0; i < kWaveLength; ++i) {
    EXPECT_EQ(v.side(s).waves.wave[i], std::max(0, 4 * i - 128)) << i;
  }
}

// Unlike Exclusive, this switch sums the harmonics again. With all amplitudes at zero the sum is
// 128 throughout, so the mix gives the file's ramp back unchanged.
TEST_P(SideOperations, OverFlowSumsAgainAndFoldsPeaks) {
  v.LoadWave(s, "/w.wav", Ramp(0, 4));
  v.SetAdditive(s, true);
  v.SetOverflow(s, true);
  EXPECT_EQ(v.side(s).waves.harmonicWave, Flat(128)) << "summed now: the centre line";
  EXPECT_EQ(v.side(s).waves.wave, Ramp(0, 4));
  EXPECT_EQ(v.side(s).editor->HarmonicLabel(), "") << "OverFlow names no harmonic";
  v.SetAmplitude(s, 1, 255);
  // At the peak the sum is 255; folded, round(255 / 16 - 127) + 128 = 17.
  EXPECT_EQ(v.side(s).waves.harmonicWave[32], 17);
  // The harmonic wave is summed afresh from the amplitudes, so the folded values leave no trace.
  // Without folding the peak is 255 + 128 = 383, limited to 255.
  v.SetOverflow(s, false);
  EXPECT_EQ(v.side(s).waves.harmonicWave[32], 255);
}

// Mixing starts from fileWave, which Invert leaves alone, so the upside-down wave is replaced by
// the upright ramp. The tick is not updated along with it.
TEST_P(SideOperations, AnEditDropsTheInversion) {
  v.LoadWave(s, "/w.wav", Ramp(0, 4));
  v.Invert(s);
  v.SetAdditive(s, true);
  v.SetOverflow(s, true);
  EXPECT_EQ(v.side(s).waves.wave, Ramp(0, 4));
  EXPECT_TRUE(v.side(s).inverted) << "the tick stays as the user left it";
}

// The harmonics are moved in the order 4, 8, 2 so that the highest one differs from the last one
// moved. The label goes from F2, the last moved, to F8. Exclusive makes the wave equal to the
// harmonic sum, which is 128 throughout once the amplitudes are zero.
TEST_P(SideOperations, ZeroAllNamesTheHighestMovedHarmonicAndSumsOnce) {
  v.SetAdditive(s, true);
  v.SetExclusive(s, true);
  v.SetAmplitude(s, 4, 50);
  v.SetAmplitude(s, 8, 60);
  v.SetAmplitude(s, 2, 70);
  EXPECT_EQ(v.side(s).editor->HarmonicLabel(), "F2");
  EXPECT_EQ(v.ZeroAll(s),
            (Effects{Touch::EditorAmplitudes, Touch::HarmonicLabel, Touch::Wave, Touch::Picture}));
  EXPECT_EQ(v.side(s).editor->amplitudes, Amplitudes{});
  EXPECT_EQ(v.side(s).editor->HarmonicLabel(), "F8");
  EXPECT_EQ(v.side(s).waves.wave, Flat(128));
  EXPECT_TRUE(v.ZeroAll(s).none()) << "nothing left to zero";
}

// A sum of zero amplitudes would fill harmonicWave with 128, so the zeros show that no summing
// took place. The picture also stays Loaded instead of turning to Edited.
TEST_P(SideOperations, ZeroAllWithNothingMovedLeavesTheHarmonicWaveUnsummed) {
  v.LoadWave(s, "/w.wav", Ramp(0, 1));
  v.SetAdditive(s, true);
  EXPECT_TRUE(v.ZeroAll(s).none());
  EXPECT_EQ(v.side(s).waves.harmonicWave, Flat(0));
  EXPECT_EQ(v.side(s).picture, PictureStyle::Loaded);
}

// Loading writes the file's samples straight to the wave without mixing, and leaves harmonicWave
// alone. Switching Exclusive on and off again forces a mix, and only then does the kept sine show.
TEST_P(SideOperations, LoadingWithAnEditorOpenKeepsTheHarmonicWaveForTheNextMix) {
  v.SetAdditive(s, true);
  v.SetAmplitude(s, 1, 100);
  v.LoadWave(s, "/w.wav", Flat(128));
  EXPECT_EQ(v.side(s).waves.wave, Flat(128)) << "the file's wave as read";
  EXPECT_EQ(v.side(s).waves.harmonicWave, HalfSine(100));
  v.SetExclusive(s, true);
  v.SetExclusive(s, false);
  EXPECT_EQ(v.side(s).waves.wave, HalfSine(100)) << "128 + sine - 128";
}

// One call that must throw. `outOfRange` selects the expected exception type and also whether an
// editor is opened first.
struct BadCall {
  const char* name;
  std::function<Effects(Velmora&, Side)> call;
  const char* names;  // a word the message must hold
  bool outOfRange;    // else a logic error
};

class BadCalls : public ::testing::TestWithParam<BadCall> {};

TEST_P(BadCalls, ThrowNamingTheValueAndChangeNothing) {
  for (Side s : kSides) {
    Velmora v;
    v.LoadWave(s, "/w.wav", Ramp(0, 1));
    // Range errors need an open editor, or the missing editor could be what throws. The other
    // cases rely on there being none.
    if (GetParam().outOfRange) v.SetAdditive(s, true);
    const WaveSideState before = v.side(s);
    // std::out_of_range derives from std::logic_error, so its handler has to come first; otherwise
    // the range cases would land in the other handler and fail there.
    try {
      GetParam().call(v, s);
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
      EXPECT_TRUE(GetParam().outOfRange) << e.what();
      EXPECT_NE(std::string(e.what()).find(GetParam().names), std::string::npos) << e.what();
    } catch (const std::logic_error& e) {
      EXPECT_FALSE(GetParam().outOfRange) << e.what();
      EXPECT_NE(std::string(e.what()).find(GetParam().names), std::string::npos) << e.what();
    }
    EXPECT_EQ(v.side(s).waves.wave, before.waves.wave);
    EXPECT_EQ(v.side(s).editor.has_value(), before.editor.has_value());
    if (before.editor) {
      EXPECT_EQ(v.side(s).editor->amplitudes, before.editor->amplitudes);
    }
  }
}

// The range cases sit just outside the limits, 1 to 62 for a harmonic and 0 to 255 for an
// amplitude. The cases without an editor pass valid values, so that nothing else can be the cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCalls,
    ::testing::Values(
        BadCall{"HarmonicZero", [](Velmora& v, Side s) { return v.SetAmplitude(s, 0, 1); },
                "harmonic 0", true},
        BadCall{"Harmonic63", [](Velmora& v, Side s) { return v.SetAmplitude(s, 63, 1); },
                "harmonic 63", true},
        BadCall{"Amplitude256", [](Velmora& v, Side s) { return v.SetAmplitude(s, 1, 256); },
                "amplitude 256", true},
        BadCall{"AmplitudeNegative", [](Velmora& v, Side s) { return v.SetAmplitude(s, 1, -1); },
                "amplitude -1", true},
        BadCall{"SliderWithoutEditor", [](Velmora& v, Side s) { return v.SetAmplitude(s, 1, 1); },
                "no harmonic editor", false},
        BadCall{"ZeroAllWithoutEditor", [](Velmora& v, Side s) { return v.ZeroAll(s); },
                "no harmonic editor", false},
        BadCall{"OverFlowWithoutEditor", [](Velmora& v, Side s) { return v.SetOverflow(s, true); },
                "no harmonic editor", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Auto Send: which operations ask the window to generate and upload.
struct SendCase {
  // `before` prepares the model and its effects are dropped; the Send effect is looked for in what
  // `change` returns. `sends` is the answer expected with Auto Send ticked; unticked, the answer
  // must be no.
  const char* name;
  std::function<void(Velmora&)> before;
  std::function<Effects(Velmora&)> change;
  bool sends;
};

class AutoSendDecision : public ::testing::TestWithParam<SendCase> {};

TEST_P(AutoSendDecision, SendsOnlyForAChangedWaveWhileTicked) {
  for (bool ticked : {false, true}) {
    Velmora v;
    // Set ahead of `before`, so the preparation runs under the same tick as the change being
    // judged.
    v.SetAutoSend(ticked);
    GetParam().before(v);
    EXPECT_EQ(GetParam().change(v).has(Touch::Send), ticked && GetParam().sends)
        << (ticked ? "ticked" : "not ticked");
  }
}

const auto kNothing = [](Velmora&) {};
const auto kEditorOpen = [](Velmora& v) { v.SetAdditive(Side::Start, true); };

// A slider set to 0 in a fresh editor already holds that value, so nothing is sent. Showing or
// closing an editor and ticking Auto Send itself leave the wave as it is.
INSTANTIATE_TEST_SUITE_P(
    Changes, AutoSendDecision,
    ::testing::Values(
        SendCase{"Load", kNothing,
                 [](Velmora& v) { return v.LoadWave(Side::Start, "/a.wav", Flat(1)); }, true},
        SendCase{"Invert", kNothing, [](Velmora& v) { return v.Invert(Side::End); }, true},
        SendCase{"Slider", kEditorOpen,
                 [](Velmora& v) { return v.SetAmplitude(Side::Start, 6, 10); }, true},
        SendCase{"SliderToItsOwnValue", kEditorOpen,
                 [](Velmora& v) { return v.SetAmplitude(Side::Start, 6, 0); }, false},
        SendCase{"Exclusive", kEditorOpen,
                 [](Velmora& v) { return v.SetExclusive(Side::Start, true); }, true},
        SendCase{"OverFlow", kEditorOpen,
                 [](Velmora& v) { return v.SetOverflow(Side::Start, true); }, true},
        SendCase{"ShowingTheEditor", kNothing,
                 [](Velmora& v) { return v.SetAdditive(Side::Start, true); }, false},
        SendCase{"ClosingTheEditor", kEditorOpen,
                 [](Velmora& v) { return v.CloseEditor(Side::Start); }, false},
        SendCase{"ZeroAll",
                 [](Velmora& v) {
                   // Two harmonics are moved so that ZeroAll has something to clear and does mix
                   // the wave again. Even so, the case expects no Send from it.
                   v.SetAdditive(Side::Start, true);
                   v.SetAmplitude(Side::Start, 1, 30);
                   v.SetAmplitude(Side::Start, 10, 30);
                 },
                 [](Velmora& v) { return v.ZeroAll(Side::Start); }, false},
        SendCase{"TickingAutoSend", kNothing, [](Velmora& v) { return v.SetAutoSend(true); },
                 false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The sides become present in the order end, start, yet the dumps come out start, end and then
// WCOD.syx, which is written even when neither side is present.
TEST(VelmoraCore, GenerationWritesThePresentSidesWithTheTargetsNumbers) {
  Velmora v;
  const GenerationTarget target{mw::Model::Microwave, 0, 246, 247, 32};
  auto names = [](const std::vector<winparts::NamedFile>& files) {
    std::vector<std::string> n;
    for (const auto& f : files) n.push_back(f.name);
    return n;
  };
  EXPECT_EQ(names(v.Generate(target)), std::vector<std::string>{"WCOD.syx"});
  v.SetAdditive(Side::End, true);
  EXPECT_EQ(names(v.Generate(target)), (std::vector<std::string>{"WAVD2.syx", "WCOD.syx"}));
  v.LoadWave(Side::Start, "/a.wav", Flat(0x5A));
  const auto files = v.Generate(target);
  // ASSERT stops the test on a wrong list, because the checks below index into `files`.
  ASSERT_EQ(names(files), (std::vector<std::string>{"WAVD1.syx", "WAVD2.syx", "WCOD.syx"}));
  // The start dump carries the loaded wave for wave 246, the end one the
  // zero wave of a present but unloaded side for wave 247.
  EXPECT_TRUE(testsupport::IsWaveDump(
      files[0].bytes, {mw::Model::Microwave, 0, 246, testsupport::FilledWave(0x5A)}));
  EXPECT_TRUE(testsupport::IsWaveDump(files[1].bytes,
                                      {mw::Model::Microwave, 0, 247, testsupport::FilledWave(0)}));
}

INSTANTIATE_TEST_SUITE_P(Sides, SideOperations, ::testing::ValuesIn(kSides),
                         [](const auto& param_info) {
                           // The returned text becomes the suffix of the test name, so a failure
                           // tells which side it was on.
                           return std::string(param_info.param == Side::Start ? "Start" : "End");
                         });

}  // namespace
}  // namespace wavloader
