// The shipped example sound: its generator rewrites it byte for byte, and
// the generator turns it into a stream whose waves change over time.
#include <gtest/gtest.h>

#include "process.h"
#include "stream.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Example, GeneratorReproducesTheCommittedSoundByteForByte) {
  TempDir dir;
  const process::Result r =
      process::Run(MAKE_EXAMPLE_PATH, {(dir / "made.snd").string()}, dir.path(), dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string made = process::Slurp(dir / "made.snd");
  const std::string committed = process::Slurp(EXAMPLE_SOUND);
  ASSERT_EQ(made.size(), committed.size());
  EXPECT_TRUE(made == committed) << "the generated sound differs from " << EXAMPLE_SOUND;
}

TEST(Example, ResynthesisFollowsTheChangingTimbre) {
  TempDir dir;
  const process::Result r = process::Run(TAVRINE_PATH, {EXAMPLE_SOUND}, dir.path(), dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string s = process::Slurp(dir / "waves.syx");
  ASSERT_TRUE(stream::WellFormed(s));
  EXPECT_NE(stream::WaveAt(s, 0), stream::WaveAt(s, 60));
}

}  // namespace
