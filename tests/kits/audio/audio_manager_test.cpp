// The audio front: pan from screen, touch and world positions, the volume and pitch sentinels,
// and the loading gate.
#include <limits>

#include "engine/render/camera.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/scene_queries.h"
#include "kits/touch/st_touch.h"
#include "tests/kits/audio/sound_test_support.h"

namespace zanthe::sound_test {
namespace {

using AudioManagerTest = SoundTest;

// Each row pairs a screen x with the pan it must give, by (x / 800 - 0.5) * 0.8. At x = 0 that is
// -0.4 and at 800 it is 0.4; 1200 gives 0.8, so a position past the edge keeps panning further
// instead of stopping at 0.4.
struct PanCase {
  const char* name;
  float x;  // pixels on an 800-pixel-wide screen
  float pan;
};

class ScreenPanTest : public SoundTest, public ::testing::WithParamInterface<PanCase> {};

// Sends the same x through three routes that must agree: the plain GetPan, an effect given a touch
// and a loop given a touch. The touch's y stays at 300 because the expected pan depends on x
// alone.
TEST_P(ScreenPanTest, PanFromScreenAndTouch) {
  EXPECT_NEAR(AudioManager::GetPan(GetParam().x), GetParam().pan, 1e-6f);
  SimplyAudio* audio = MakeEngine();
  (void)audio;
  STTouch touch;
  touch.Position = {GetParam().x, 300.0f};
  SASourceHandle h = AudioManager::PlayEffect(Effect(), &touch);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->Source->panStereo(), GetParam().pan, 1e-6f);
  SASourceHandle loop = AudioManager::PlayLoop(Loop(), {}, &touch);
  ASSERT_TRUE(loop);
  EXPECT_NEAR(loop->Source->panStereo(), GetParam().pan, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenPanTest,
                         ::testing::Values(PanCase{"LeftEdge", 0.0f, -0.4f}, PanCase{"Centre", 400.0f, 0.0f},
                                           PanCase{"RightEdge", 800.0f, 0.4f},
                                           PanCase{"BeyondTheRightEdge", 1200.0f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, MissingTouchPansToTheCentre) {
  MakeEngine();
  // The cast picks the touch overload, so the null here is the touch and not the asset.
  SASourceHandle h = AudioManager::PlayEffect(Effect(), static_cast<const STTouch*>(nullptr));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Source->panStereo(), 0.0f);
}

// The world-position overloads of PlayEffect and PlayLoop take no camera, so they have to find one
// through SceneQueries; this fixture answers that query with its own camera. The aspect of 800 /
// 600 goes with the 800-pixel width that the pan sums below divide by.
class WorldPanTest : public SoundTest {
 protected:
  WorldPanTest() {
    auto* go = engine::GameObject::Create("Main Camera");
    camera = go->AddComponent<engine::Camera>();
    camera->SetAspect(800.0f / 600.0f);
    SceneQueries::Answers answers;
    answers.mainCamera = [this] { return camera; };
    SceneQueries::Set(answers);
  }
  // The initializer runs before the constructor body, so it does not undo the camera set there.
  engine::Camera* camera = nullptr;
};

TEST_F(WorldPanTest, WorldPositionsPanThroughTheMainCamera) {
  MakeEngine();
  const engine::Vector3 ahead(0, 0, 10);
  EXPECT_NEAR(AudioManager::GetPan(ahead, camera), 0.0f, 1e-4f);
  const engine::Vector3 right(3, 0, 10);
  // The expected pan comes from the camera's own projection, so the test assumes nothing about the
  // field of view. Were x to come out at 500, the pan would be (0.625 - 0.5) * 0.8 = 0.1.
  float x = camera->WorldToScreenPoint(right).x;
  ASSERT_GT(x, 400.0f);
  SASourceHandle h = AudioManager::PlayEffect(Effect(), right);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->Source->panStereo(), (x / 800.0f - 0.5f) * 0.8f, 1e-4f);
  EXPECT_GT(h->Source->panStereo(), 0.0f);
}

// For a point with a negative screen depth the position overloads negate x before the pan formula,
// while GetPan with a camera uses x as it comes. With a screen x of 200, say, they give (-0.25 -
// 0.5) * 0.8 = -0.6 and (0.25 - 0.5) * 0.8 = -0.2.
TEST_F(WorldPanTest, PointBehindTheCameraIsMirrored) {
  MakeEngine();
  const engine::Vector3 behind(3, 0, -10);
  engine::Vector3 screen = camera->WorldToScreenPoint(behind);
  ASSERT_LT(screen.z, 0.0f);
  SASourceHandle h = AudioManager::PlayEffect(Effect(), behind);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->Source->panStereo(), (-screen.x / 800.0f - 0.5f) * 0.8f, 1e-4f);
  // The camera-given pan makes no such correction.
  EXPECT_NEAR(AudioManager::GetPan(behind, camera), (screen.x / 800.0f - 0.5f) * 0.8f, 1e-4f);
  SASourceHandle loop = AudioManager::PlayLoop(Loop(), {}, behind);
  ASSERT_TRUE(loop);
  EXPECT_NEAR(loop->Source->panStereo(), h->Source->panStereo(), 1e-5f);
}

// The expected values fit 1 - d / 800, where d is the distance in pixels past the nearer edge,
// with a floor at 0. Both 1200 and -400 lie 400 out and give 0.5; 2000 lies 1200 out, which would
// be -0.5 without the floor.
TEST_F(WorldPanTest, VolumeIsFullOnScreenAndFallsOffBeyondTheEdges) {
  EXPECT_FLOAT_EQ(AudioManager::GetVolume(engine::Vector3(0, 0, 10), camera), 1.0f);
  // Find points whose screen x sits at the edge and half a screen beyond it.
  auto at = [&](float screenX) { return camera->ScreenToWorldPoint(engine::Vector3(screenX, 300.0f, 10.0f)); };
  EXPECT_NEAR(AudioManager::GetVolume(at(800.0f), camera), 1.0f, 1e-3f);
  EXPECT_NEAR(AudioManager::GetVolume(at(0.0f), camera), 1.0f, 1e-3f);
  EXPECT_NEAR(AudioManager::GetVolume(at(1200.0f), camera), 0.5f, 1e-3f);
  EXPECT_NEAR(AudioManager::GetVolume(at(-400.0f), camera), 0.5f, 1e-3f);
  EXPECT_NEAR(AudioManager::GetVolume(at(2000.0f), camera), 0.0f, 1e-3f);
}

// ---- sentinels ----------------------------------------------------------------------------

struct VolumeCase {
  const char* name;
  float baseVolume;
  // Both -1 and 0 stand for the asset's base volume, so a given 0 does not silence the effect.
  float given;
  float expected;
};

class EffectVolumeTest : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

// The front's volume is multiplied by BaseVolume again on the way to the source. A given 0.5 with
// a base of 0.8 ends at 0.4, but a sentinel puts the base in twice: 0.8 * 0.8 = 0.64.
TEST_P(EffectVolumeTest, FrontVolumeTimesBaseVolume) {
  MakeEngine();
  SAEffect* e = Effect();
  e->BaseVolume = GetParam().baseVolume;
  SASourceHandle h = AudioManager::PlayEffect(e, 0.0f, GetParam().given);
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->Source->volume(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EffectVolumeTest,
                         ::testing::Values(VolumeCase{"DefaultIsBaseSquared", 0.5f, -1.0f, 0.25f},
                                           VolumeCase{"ZeroIsBaseSquared", 0.8f, 0.0f, 0.64f},
                                           VolumeCase{"HalfIsHalfTheBase", 0.8f, 0.5f, 0.4f},
                                           VolumeCase{"OneIsTheBase", 0.5f, 1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The asset's pitch is 1 + PitchOffset, here 0.75. Since -1 is the sentinel for it, an effect
// cannot ask for a pitch of exactly -1, while another negative value such as -0.5 reaches the
// source unchanged.
TEST_F(AudioManagerTest, EffectPitchMinusOneIsTheAssetsPitch) {
  MakeEngine();
  SAEffect* e = Effect();
  e->PitchOffset = -0.25f;
  EXPECT_FLOAT_EQ(AudioManager::PlayEffect(e, 0.0f)->Source->pitch(), 0.75f);
  EXPECT_FLOAT_EQ(AudioManager::PlayEffect(e, 0.0f, 1.0f, -0.5f)->Source->pitch(), -0.5f);
}

TEST_F(AudioManagerTest, LoopPitchOnlyTheLowestFloatMeansTheAssetsFixedPitch) {
  MakeEngine();
  SALoop* loop = Loop();
  loop->PitchOffset = 0.2f;
  loop->RandomPitch = true;
  // The range lies well away from 1 + 0.2 = 1.2, so a random pick could not pass for the fixed
  // pitch.
  loop->PitchRange = {2.0f, 2.5f};
  SASourceHandle own = AudioManager::PlayLoop(loop, {}, 0.0f, 1.0f, std::numeric_limits<float>::lowest());
  ASSERT_TRUE(own);
  EXPECT_FLOAT_EQ(own->Source->pitch(), 1.2f) << "fixed, never random";
  SASourceHandle backwards = AudioManager::PlayLoop(Loop(), {}, 0.0f, 1.0f, -1.0f);
  ASSERT_TRUE(backwards);
  EXPECT_FLOAT_EQ(backwards->Source->pitch(), -1.0f) << "-1 plays backwards";
  STTouch touch;
  touch.Position = {400.0f, 0.0f};
  // Handing in a running loop's handle must return that same handle, not start a second source.
  // The pitch is left out, and the asset's 1.2 shows that this overload's default is the sentinel.
  SASourceHandle byTouch = AudioManager::PlayLoop(loop, own, &touch, 1.0f);
  EXPECT_EQ(byTouch.Get(), own.Get());
  EXPECT_FLOAT_EQ(byTouch->Source->pitch(), 1.2f);
}

// VolumeMultiplier is the given volume times levelLoadingVolume: 0.8 * 0.5 = 0.4. A loop started
// without a volume counts as 1 and gets 0.5.
TEST_F(AudioManagerTest, LoopsFollowTheLevelLoadingVolume) {
  MakeEngine();
  SALoop* loop = Loop();
  AudioManager::levelLoadingVolume = 0.5f;
  SASourceHandle h = AudioManager::PlayLoop(loop, {}, 0.0f, 0.8f, 1.0f);
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->VolumeMultiplier, 0.4f);
  SASourceHandle plain = AudioManager::PlayLoop(Loop(), {}, 0.0f);
  ASSERT_TRUE(plain);
  EXPECT_FLOAT_EQ(plain->VolumeMultiplier, 0.5f);
  AudioManager::levelLoadingVolume = 0.0f;  // full overlay
  // The handle goes back in on each pass, so the loop already running picks up the new loading
  // volume. The source is checked after several steps, not straight after the change.
  for (int i = 0; i < 4; ++i) {
    h = AudioManager::PlayLoop(loop, h, 0.0f, 0.8f, 1.0f);
    Step();
  }
  EXPECT_EQ(h->Source->volume(), 0.0f);
  // The overlay alone does not gate one-shots: only a pending scene load does.
  SASourceHandle effect = AudioManager::PlayEffect(Effect(), 0.0f, 1.0f);
  ASSERT_TRUE(effect);
  EXPECT_FLOAT_EQ(effect->Source->volume(), 1.0f);
}

// ---- loading gate -------------------------------------------------------------------------

TEST_F(AudioManagerTest, EffectsAreRefusedWhileLoadingButLoopsPlay) {
  SAEffect* e = Effect();
  // These checks must come before MakeEngine: a missing engine counts as loading, which is a
  // separate reason for refusal from the scene query used below.
  EXPECT_TRUE(AudioManager::IsLoadingScene()) << "no sound-effect engine in the scene";
  EXPECT_FALSE(AudioManager::PlayEffect(e, 0.0f));
  EXPECT_FALSE(AudioManager::PlayLoop(Loop(), {}, 0.0f)) << "nothing to play a loop on";
  MakeEngine();
  bool loading = true;
  SceneQueries::Answers answers;
  // Captured by reference, so clearing the flag below opens the gate without setting the answers
  // again.
  answers.isSceneLoading = [&] { return loading; };
  SceneQueries::Set(answers);
  EXPECT_TRUE(AudioManager::IsLoadingScene());
  EXPECT_FALSE(AudioManager::PlayEffect(e, 0.0f));
  EXPECT_FALSE(AudioManager::PlayEffect(e, static_cast<const STTouch*>(nullptr)));
  EXPECT_FALSE(AudioManager::PlayEffect(e, engine::Vector3(0, 0, 0)));
  EXPECT_TRUE(AudioManager::PlayLoop(Loop(), {}, 0.0f, 1.0f, 1.0f)) << "loops are not gated";
  // The refused effects used up no play id; the one counted belongs to the loop.
  EXPECT_EQ(SimplyAudio::Instance()->playIDCount, 1);
  loading = false;
  EXPECT_TRUE(AudioManager::PlayEffect(e, 0.0f));
}

TEST_F(AudioManagerTest, MissingAssetsGiveNone) {
  // With an engine present the loading gate is open, so each empty handle below is due to the null
  // asset. The calls spread over the overloads because each has to cope with it.
  MakeEngine();
  EXPECT_FALSE(AudioManager::PlayEffect(nullptr, 0.0f));
  EXPECT_FALSE(AudioManager::PlayEffect(nullptr, engine::Vector3(0, 0, 0)));
  EXPECT_FALSE(AudioManager::PlayLoop(nullptr, {}, 0.0f, 1.0f, 1.0f));
  EXPECT_FALSE(AudioManager::PlayLoop(nullptr, {}, 0.0f));
  EXPECT_FALSE(AudioManager::PlayLoop(nullptr, {}, engine::Vector3(0, 0, 0)));
  EXPECT_FALSE(AudioManager::PlayLoop(nullptr, {}, static_cast<const STTouch*>(nullptr), 1.0f));
}

}  // namespace
}  // namespace zanthe::sound_test
