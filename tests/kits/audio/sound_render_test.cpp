// A second of the offline mixer's output with effects played through the front: not silent,
// and following the effect's volume and pan.
#include <cmath>

#include "tests/kits/audio/sound_test_support.h"

namespace zanthe::sound_test {
namespace {

using engine::audio_test::kFramesPerTick;

class SoundRenderTest : public SoundTest {
 protected:
  struct Levels {
    float left;
    float right;
  };
  // Plays a long sine effect at `pan` and `volume`, renders a second, and measures the RMS of
  // each side once the gain ramps have settled.
  Levels Render(float pan, float volume, bool played = true) {
    out_->ClearCapture();
    SAEffect* e = Effect({Clip(440.0f, 2 * engine::audio_test::kRate)});
    SASourceHandle h = AudioManager::PlayEffect(e, pan, volume);
    EXPECT_EQ(static_cast<bool>(h), played);
    out_->ClearCapture();
    Step(64);  // one second
    EXPECT_EQ(CapturedFrames(), 64u * kFramesPerTick);
    h.Stop();
    const std::size_t from = 4 * kFramesPerTick, to = CapturedFrames();
    return {Rms(from, to, 0), Rms(from, to, 1)};
  }
};

TEST_F(SoundRenderTest, PlayingEffectSoundsAndFollowsVolumeAndPan) {
  MakeEngine();
  const float sineRms = 0.5f / std::sqrt(2.0f);
  Levels centre = Render(0.0f, 1.0f);
  EXPECT_NEAR(centre.left, sineRms, 0.01f) << "not silent: the clip at full volume";
  EXPECT_NEAR(centre.right, centre.left, 1e-3f);
  Levels half = Render(0.0f, 0.5f);
  EXPECT_NEAR(half.left / centre.left, 0.5f, 0.01f);
  Levels left = Render(-0.4f, 1.0f);  // the left edge of the screen
  EXPECT_NEAR(left.left, centre.left, 0.01f);
  EXPECT_NEAR(left.right / centre.right, 0.6f, 0.01f);
  Levels right = Render(0.4f, 1.0f);
  EXPECT_NEAR(right.left / centre.left, 0.6f, 0.01f);
  EXPECT_NEAR(right.right, centre.right, 0.01f);
}

TEST_F(SoundRenderTest, NothingSoundsWhileLoading) {
  MakeEngine();
  SceneQueries::Answers answers;
  answers.isSceneLoading = [] { return true; };
  SceneQueries::Set(answers);
  Levels quiet = Render(0.0f, 1.0f, false);
  EXPECT_EQ(quiet.left, 0.0f);
  EXPECT_EQ(quiet.right, 0.0f);
}

}  // namespace
}  // namespace zanthe::sound_test
