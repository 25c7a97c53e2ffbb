// Sound assets on their own: the random clip cycle, clip by index, pitch and volume draws.
#include <set>

#include "tests/kits/audio/sound_test_support.h"

namespace zanthe::sound_test {
namespace {

using SABaseTest = SoundTest;

TEST_F(SABaseTest, ThreeClipsEachPlayOnceBeforeAnyRepeats) {
  SAEffect* e = Effect({Clip(300), Clip(400), Clip(500)});
  std::set<engine::AudioClip*> seenFirstInCycle;
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    engine::Random::InitState(seed);
    // The clips left in the current cycle are kept on the asset. Emptying the list makes the next
    // draw begin a full cycle instead of finishing the last one.
    e->UnusedClips.clear();
    for (int cycle = 0; cycle < 4; ++cycle) {
      std::set<engine::AudioClip*> cycleClips;
      for (int i = 0; i < 3; ++i) cycleClips.insert(e->GetRandomClip());
      // A set drops duplicates, so three entries from three draws mean that each clip came exactly
      // once.
      EXPECT_EQ(cycleClips.size(), 3u) << "seed " << seed << " cycle " << cycle;
      EXPECT_EQ(cycleClips.count(nullptr), 0u);
    }
    // Back to the same seed with a fresh cycle, so the first pick depends on the seed alone and
    // can be compared between seeds.
    engine::Random::InitState(seed);
    e->UnusedClips.clear();
    seenFirstInCycle.insert(e->GetRandomClip());
  }
  EXPECT_GT(seenFirstInCycle.size(), 1u) << "the order is random, not fixed";
}

TEST_F(SABaseTest, SameSeedGivesTheSameOrder) {
  SAEffect* e = Effect({Clip(300), Clip(400), Clip(500), Clip(600)});
  auto order = [&] {
    engine::Random::InitState(99);
    e->UnusedClips.clear();
    std::vector<engine::AudioClip*> out;
    // Eight draws from four clips run through two cycles, so the refill between them has to be
    // repeatable as well.
    for (int i = 0; i < 8; ++i) out.push_back(e->GetRandomClip());
    return out;
  };
  EXPECT_EQ(order(), order());
}

TEST_F(SABaseTest, NoClipOrOneClip) {
  SAEffect* none = Effect({Clip()});
  none->Clips.clear();
  EXPECT_EQ(none->GetRandomClip(), nullptr);
  EXPECT_EQ(none->GetClipByIndex(0), nullptr);
  engine::AudioClip* only = Clip();
  SAEffect* one = Effect({only});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one->GetRandomClip(), only);
  EXPECT_EQ(one->GetClipByIndex(5), only) << "one clip answers every index";
}

TEST_F(SABaseTest, ClipByIndex) {
  engine::AudioClip* a = Clip(300);
  engine::AudioClip* b = Clip(400);
  SAEffect* e = Effect({a, b});
  EXPECT_EQ(e->GetClipByIndex(0), a);
  EXPECT_EQ(e->GetClipByIndex(1), b);
  // With two clips an index out of range gives null on either side, unlike the single-clip case.
  EXPECT_EQ(e->GetClipByIndex(2), nullptr);
  EXPECT_EQ(e->GetClipByIndex(-1), nullptr);
}

TEST_F(SABaseTest, PitchAndVolumeDraws) {
  SAEffect* e = Effect();
  e->PitchOffset = 0.2f;
  e->BaseVolume = 0.6f;
  EXPECT_FLOAT_EQ(e->GetPitch(), 1.2f);
  EXPECT_FLOAT_EQ(e->GetVolume(), 0.6f);
  e->RandomPitch = true;
  // The drawn pitch is added to the offset: 0.2 + 0.5 to 0.7 gives 0.7 to 0.9. With the random
  // draw off, the base is 1, hence 1.2 above.
  e->PitchRange = {0.5f, 0.7f};
  e->RandomVolume = true;
  e->VolumeRange = {0.1f, 0.2f};
  for (int i = 0; i < 30; ++i) {
    float p = e->GetPitch();
    EXPECT_GE(p, 0.7f - 1e-6f);
    EXPECT_LE(p, 0.9f + 1e-6f);
    float v = e->GetVolume();  // not scaled by BaseVolume
    EXPECT_GE(v, 0.1f - 1e-6f);
    EXPECT_LE(v, 0.2f + 1e-6f);
  }
  // RandomPitch is still on here, yet the result stays 1 + 0.2.
  EXPECT_FLOAT_EQ(e->FixedPitch(), 1.2f) << "a loop's own pitch is never random";
}

}  // namespace
}  // namespace zanthe::sound_test
