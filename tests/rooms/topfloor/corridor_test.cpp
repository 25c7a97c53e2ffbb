// The top-floor corridor follows the player's place on the rail: boards crack open in a wave as
// the player walks and close again walking back; the sky toys answer touches.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/host/game_types.h"
#include "engine/audio/audio_source.h"
#include "core/game/game.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/scene/scene_manager.h"
#include "rooms/topfloor/topfloor_corridor_sky.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;
using engine::TouchPhase;

namespace {

// Builds a small corridor scene from JSON text, places the player on the rail by hand and steps
// the runtime to see how planks, sky toys and sounds answer. Load comes first, since the other
// helpers work on the running scene. StandAt then sets the rail time and runs frames, while Tap
// queues touches that the following frames handle. Tests add their own objects and corridor fields
// to the common scene, and the sound tests extend the fixture with a walk and a search for playing
// clips.
class CorridorTest : public ::testing::Test {
 protected:
  CorridorTest() {
    app::RegisterGameTypes();
    engine::Input::Reset();
  }
  ~CorridorTest() override { runtime.Shutdown(); }

  // Both arguments are spliced into the JSON as they stand, so a non-empty one must begin with its
  // own comma. The corridor has id 20, to which the Game component's currentRoom refers.
  void Load(const std::string& objects, const std::string& corridorFields = "") {
    const std::string path = (sandbox.dataDir() / "corridor.scene.json").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene manager reads it.
    std::ofstream(path) << R"({"type": "Scene", "objects": [
      {"id": 1, "name": "Game", "components": [{"type": "Game", "currentRoom": {"ref": 20}, "mainCamera": {"ref": 31},
        "character": {"ref": 61}}]},
      {"id": 2, "name": "Touch", "components": [{"type": "SimplyTouch", "ForceTouchMode": true, "MainCamera": {"ref": 31}}]},
      {"id": 3, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "id": 31}]},
      {"id": 6, "name": "Player", "components": [{"type": "MovementControllerRail", "id": 62, "canMove": false},
        {"type": "Character", "id": 61, "movement": {"ref": 62}}]},
      {"id": 4, "name": "Corridor", "components": [{"type": "TopFloorCorridor", "id": 20, "playerCharacter": {"ref": 61})" +
                                corridorFields + "}]}" + objects + "]}";
    ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "corridor-test"), "");
    Frames(3);
  }
  // A frame is 0.02 s, so 50 frames make one second; the waits in the tests are worked out from
  // this.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 50.0f);
  }
  // Stands the player at spline time t and lets the planks settle.
  void StandAt(float t, int frames = 150) {
    // The default 150 frames give the planks three seconds to settle. Tests that look for an
    // immediate reaction pass 1 instead.
    Game::Instance()->character->SetRailMovementInfo(t, {}, engine::Quaternion::Identity());
    Frames(frames);
  }
  TopFloorCorridor* Corridor() const { return Game::Instance()->topFloorCorridor(); }
  float PlankY(int i) const { return Corridor()->outsideUpPlanks[static_cast<std::size_t>(i)].plankTransform->position().y; }
  // Returns the first component of the type whose object has that name. A miss records a failure
  // through ADD_FAILURE, because the fatal assertions need a function returning void, and gives
  // null.
  template <class T>
  T* Find(const std::string& objectName) const {
    for (T* c : runtime.FindObjectsOfType<T>()) {
      if (c->gameObject()->name() == objectName) return c;
    }
    ADD_FAILURE() << "no " << objectName;
    return nullptr;
  }
  void Touch(int finger, TouchPhase phase, float x = 500, float y = 500) { engine::Input::Queue({finger, phase, {x, y}}); }
  // The default point is the middle of the 1000 by 1000 sandbox. Press and release go into
  // separate frames, so a tap takes two frames in all.
  void Tap(float x = 500, float y = 500) {
    Touch(0, TouchPhase::Began, x, y);
    Frames(1);
    Touch(0, TouchPhase::Ended, x, y);
    Frames(1);
  }

  // Order matters here: the scene manager is built from the runtime, so it is declared after it
  // and destroyed before it.
  testing_support::GameSandbox sandbox{"topfloor-corridor", testing_support::AssetsDir(), 1000, 1000};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};
};

// Four outside-up planks, each window 0.3 later than the one before: 0.3-0.5, 0.6-0.8,
// 0.9-1.0, and the last one's window clamped shut at 1.
constexpr const char* kPlankFields =
    R"(, "lerpStepOffset": 0.3, "outsideUpPlanksGroup": {"ref": 5}, "crackParticlesGroup": {"ref": 7},
    "crackParticles": [{"ref": 71}])";
// The planks start at height 0, so PlankY reads their rise directly. The particles do not play on
// awake, so a playing system means that a crack started it.
constexpr const char* kPlanks = R"(,
  {"id": 5, "name": "Outside up", "children": [
    {"id": 51, "name": "Plank 0"}, {"id": 52, "name": "Plank 1", "position": [1, 0, 0]},
    {"id": 53, "name": "Plank 2", "position": [2, 0, 0]}, {"id": 54, "name": "Plank 3", "position": [3, 0, 0]}]},
  {"id": 7, "name": "Cracks", "components": [{"type": "ParticleSystem", "id": 71, "main": {"playOnAwake": false}}]})";

TEST_F(CorridorTest, PlanksOpenInAWaveAlongTheWalkAndCloseWalkingBack) {
  Load(kPlanks, kPlankFields);
  // Stops the test here if a plank is missing, since PlankY indexes the list without a check of
  // its own.
  ASSERT_EQ(Corridor()->outsideUpPlanks.size(), 4u);
  struct Case {
    float t;
    float heights[4];  // the outside-up planks rise 20 when fully open
  };
  // The height is 20 times the share of the window passed: at 0.7 plank 1 is at (0.7 - 0.6) / 0.2
  // = 0.5, so 10. At 0.99 plank 2 gives (0.99 - 0.9) / 0.1 = 0.9, so 18; a window not clamped at 1
  // would be 0.2 wide and give only 9. The cases share one scene and run in order, so the last
  // starts from fully open planks.
  const Case cases[] = {
      {0.0f, {0, 0, 0, 0}},
      {0.31f, {0, 0, 0, 0}},    // 5 % into the first window: still closed
      {0.33f, {3, 0, 0, 0}},    // 15 %: cracked open
      {0.4f, {10, 0, 0, 0}},
      {0.7f, {20, 10, 0, 0}},
      {0.99f, {20, 20, 18, 0}},
      {1.0f, {20, 20, 20, 20}},  // the clamped window opens at its end, with no 0/0
      {0.4f, {10, 0, 0, 0}},     // walking back closes them again
  };
  for (const Case& c : cases) {
    StandAt(c.t);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(PlankY(i), c.heights[i], 0.01f) << "plank " << i << " at t = " << c.t;
      EXPECT_FALSE(std::isnan(PlankY(i)));
    }
  }
}

TEST_F(CorridorTest, CrackParticlesPlayOncePerForwardCrossingAtTheCrackingPlank) {
  Load(kPlanks, kPlankFields);
  engine::ParticleSystem* cracks = Corridor()->crackParticles[0].Get();
  ASSERT_NE(cracks, nullptr);
  // At 0.4 only plank 0 has reached its window, as plank 1 begins at 0.6, so the particles can be
  // tied to one plank.
  StandAt(0.4f, 1);
  EXPECT_TRUE(cracks->isPlaying()) << "plank 0 cracked";
  EXPECT_EQ(Corridor()->crackParticlesGroup->position(), Corridor()->outsideUpPlanks[0].initPos)
      << "at the plank as it was when it cracked";
  // Clearing the system makes isPlaying false, so a later true can only come from a new start.
  cracks->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  StandAt(0.45f, 1);
  EXPECT_FALSE(cracks->isPlaying()) << "not again while it stays open";
  // 0.1 lies before the first window, so plank 0 closes and the next step to 0.4 is a fresh
  // forward crossing.
  StandAt(0.1f, 1);
  StandAt(0.4f, 1);
  EXPECT_TRUE(cracks->isPlaying()) << "again once it closed and opened";
}

TEST_F(CorridorTest, TheStarScopeTiltsThroughItsAnglesAndWrapsToTheFirst) {
  Load(R"(, {"id": 9, "name": "Scope", "components": [{"type": "BoxCollider", "id": 41},
      {"type": "TopFloorCorridorStarScope", "id": 42, "col": {"ref": 41}, "tiltTransform": {"ref": 8},
       "tiltRotX": [0, 20, 40], "tiltCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}]},
    {"id": 8, "name": "Tube"})");
  auto* scope = Find<TopFloorCorridorStarScope>("Scope");
  // The scope starts at index 0 and has three angles, so the third tap wraps to 0 and the fourth
  // shows that the cycle goes on.
  const int expected[] = {1, 2, 0, 1};
  for (int index : expected) {
    Tap();
    // 60 frames are 1.2 s, longer than the tilt curve's last key at 1, so the angle is read at
    // rest.
    Frames(60);
    EXPECT_EQ(scope->currentTiltIndex, index);
    EXPECT_NEAR(scope->tiltTransform->localEulerAngles().x, scope->tiltRotX[static_cast<std::size_t>(index)], 0.1f);
  }
  Tap(50, 50);
  Frames(5);
  EXPECT_EQ(scope->currentTiltIndex, 1) << "a tap beside the scope does nothing";
}

// Moon B stands 2 units behind Moon A as seen from the camera, so one tap in the middle lines up
// with both. Two handled hits would turn the case by -90 instead of -45.
TEST_F(CorridorTest, OneTouchOnTwoMoonsTurnsTheCaseOnce) {
  Load(R"(, {"id": 9, "name": "Case", "components": [{"type": "TopFloorCorridorMoonCase", "id": 40,
        "moons": [{"ref": 43}, {"ref": 46}], "moonRotCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}]},
    {"id": 15, "name": "Moon A", "components": [{"type": "BoxCollider", "id": 42},
        {"type": "TopFloorCorridorMoonCaseMoon", "id": 43, "col": {"ref": 42}, "moonTransform": {"ref": 151}}],
     "children": [{"id": 151, "name": "Moon A body"}]},
    {"id": 16, "name": "Moon B", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "id": 45},
        {"type": "TopFloorCorridorMoonCaseMoon", "id": 46, "col": {"ref": 45}, "moonTransform": {"ref": 161}}],
     "children": [{"id": 161, "name": "Moon B body"}]})");
  auto* a = Find<TopFloorCorridorMoonCaseMoon>("Moon A");
  auto* b = Find<TopFloorCorridorMoonCaseMoon>("Moon B");
  Tap();
  // moonRotY is the angle to reach and is set at once; the bodies get there later, hence the
  // second check after 60 frames.
  EXPECT_EQ(a->moonRotY, -45.0f);
  EXPECT_EQ(b->moonRotY, -45.0f) << "every moon turns by one step, once";
  EXPECT_EQ(a->orbitDots1Speed > a->initOrbitDots1Speed, true) << "the first moon in the list was touched";
  EXPECT_EQ(b->orbitDots1Speed, b->initOrbitDots1Speed) << "the one behind it was not";
  Frames(60);
  // Euler angles are read back between 0 and 360, so -45 appears as 315.
  EXPECT_NEAR(a->moonTransform->localEulerAngles().y, 315.0f, 0.5f);
  EXPECT_NEAR(b->moonTransform->localEulerAngles().y, 315.0f, 0.5f) << "turned after its 0.2 s wait";
}

TEST_F(CorridorTest, TheCorridorPropsTemplateBuildsItsPlanksAndSkyToys) {
  Load(R"(, {"template": "templates/topfloor_corridor_props.template.json", "id": 99})");
  EXPECT_EQ(runtime.FindObjectsOfType<TopFloorCorridorMoonCaseMoon>().size(), 2u);
  EXPECT_EQ(runtime.FindObjectsOfType<TopFloorCorridorMoonCase>().size(), 1u);
  EXPECT_EQ(runtime.FindObjectsOfType<TopFloorCorridorStarScope>().size(), 1u);
  EXPECT_EQ(runtime.FindObjectsOfType<TopFloorCorridorFallingStar>().size(), 1u);
  auto constellations = runtime.FindObjectsOfType<TopFloorCorridorStarConstellation>();
  // The size is asserted before the element is used, so an empty result ends the test instead of
  // being indexed.
  ASSERT_EQ(constellations.size(), 1u);
  EXPECT_EQ(constellations[0]->starColliders.size(), 4u);
  ASSERT_EQ(constellations[0]->constellations.size(), 1u);
  EXPECT_NE(constellations[0]->constellations[0].lineRenderer.Get(), nullptr);
  // Only the presence of children is required, so the template may change its number of planks.
  // Find also reports a group that is missing altogether.
  for (const char* group : {"Inside Planks", "Outside Up Planks", "Outside Down Planks", "Boarded Parts"}) {
    EXPECT_GT(Find<engine::Transform>(group)->childCount(), 0) << group;
  }
}

// The corridor's sound: the wind along the walk, and a creaking wall only while the player moves.
constexpr const char* kSoundFields = R"(, "audioHub": "audio/banks/topfloor_corridor.hub.json", "audioController": {"ref": 22},
    "windAmbienceVolumeCurve": {"ref": 23}, "creakingWallVolumeCurve": {"ref": 24})";
// Both volume curves stay at 1 along the whole rail, so place has no effect on them and movement
// is what separates silence from creaking.
constexpr const char* kSound = R"(,
  {"id": 9, "name": "Sound", "components": [{"type": "SimplyAudio", "EffectSrcCount": 4, "LoopSrcCount": 4}]},
  {"id": 10, "name": "Corridor sound", "components": [{"type": "TopFloorCorridorAudioController", "id": 22},
    {"type": "SplineExtensionValueCurve", "id": 23, "valueCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}},
    {"type": "SplineExtensionValueCurve", "id": 24, "valueCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}}]})";

class CorridorSoundTest : public CorridorTest {
 protected:
  // Whether a source plays the clip of that file.
  bool Sounds(const std::string& file) const {
    // A source may have no clip, so that is checked before its path. The name matches any part of
    // the path, and volume is not looked at.
    for (engine::AudioSource* s : runtime.FindObjectsOfType<engine::AudioSource>()) {
      if (s->isPlaying() && s->clip() != nullptr && s->clip()->path().find(file) != std::string::npos) return true;
    }
    return false;
  }
  // Takes one step per frame, starting one step past from and ending on to: 0.5 to 0.6 in 20
  // frames runs 0.505, 0.51 and so on up to 0.6.
  void Walk(float from, float to, int frames) {
    for (int i = 1; i <= frames; ++i) StandAt(from + (to - from) * static_cast<float>(i) / static_cast<float>(frames), 1);
  }
};

TEST_F(CorridorSoundTest, TheWallCreaksOnlyWhileThePlayerWalks) {
  Load(kSound, kSoundFields);
  StandAt(0.5f, 30);
  EXPECT_TRUE(Sounds("wind_ambience")) << "the wind blows along the walk";
  EXPECT_FALSE(Sounds("creaking_wall")) << "standing still";
  // The walk begins where the player already stands, and the creak is checked with no idle frame
  // in between, while the last step still counts as movement.
  Walk(0.5f, 0.6f, 20);
  EXPECT_TRUE(Sounds("creaking_wall")) << "walking";
  // Holding the same rail time for 60 frames, or 1.2 s, leaves the creak time to end.
  StandAt(0.6f, 60);
  EXPECT_FALSE(Sounds("creaking_wall")) << "standing again";
}

}  // namespace
