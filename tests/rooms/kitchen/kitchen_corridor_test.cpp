// The kitchen corridor as the program loads it: its ambience follows the player's place on the
// rail, and its drawers answer fingers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/game/game.h"
#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "rooms/kitchen/kitchen_all.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;
using engine::TouchPhase;
using engine::Vector3;

namespace {

// Runs the corridor in fixed steps of a fiftieth of a second, with scenes written as JSON into a
// sandbox or loaded from the assets. Load joins the level template, a camera, a player and the
// corridor with whatever objects a test adds. The ambience tests then place the player with
// StandAt and ask Playing which loops sound. The drawer tests queue finger touches at projected
// world points, step frames, and read the drawer's state and hinge angle once it has moved.
constexpr float kStep = 1.0f / 50.0f;

class KitchenCorridorTest : public ::testing::Test {
 protected:
  // This body runs before the members are destroyed, so the runtime shuts down while the scene
  // manager and the sandbox still exist. The level manager and the input are static and would
  // otherwise carry their state into the next test.
  ~KitchenCorridorTest() override {
    runtime.Shutdown();
    LevelManager::ResetForTests();
    engine::Input::Reset();
  }

  // Both arguments are pasted in as raw JSON, so text that is not empty must begin with a comma.
  // corridorFields lands inside the KitchenCorridor component, and objects after the last object
  // of the scene. Added objects need ids other than those used here, such as 20, 31 and 61.
  void Load(const std::string& objects, const std::string& corridorFields = "") {
    engine::Input::Reset();
    const std::string path = (sandbox.dataDir() / "kitchen_corridor_test.scene.json").string();
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the scene loader opens it.
    std::ofstream(path) << R"({"type": "Scene", "objects": [
      {"template": "templates/level.template.json", "overrides": [
        {"object": 1, "component": "SimplyTouch", "fields": {"MainCamera": {"ref": 31}}},
        {"object": 3, "component": "Game", "fields": {"currentRoom": {"ref": 20}, "mainCamera": {"ref": 31},
         "character": {"ref": 61}}}]},
      {"id": 30, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "id": 31, "fieldOfView": 60}]},
      {"id": 60, "name": "Player", "components": [{"type": "MovementControllerRail", "id": 62, "canMove": false},
        {"type": "Character", "id": 61, "movement": {"ref": 62}}]},
      {"id": 40, "name": "Corridor", "components": [{"type": "KitchenCorridor", "id": 20,
        "audioHub": "audio/banks/kitchen_corridor.hub.json", "playerCharacter": {"ref": 61})" +
                                corridorFields + "}]}" + objects + "]}";
    ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "kitchen_corridor_test"), "");
    Seconds(0.6f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kStep);
  }
  // Adding a half rounds to the nearest frame, as the division may land just under a whole number.
  // For example, 0.6 s gives 30 frames and 0.24 s gives 12.
  void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
  // The place on the rail is set directly on the character, whose movement controller has canMove
  // off in this scene. The frames after it give the sound time to follow.
  void StandAt(float t, float seconds = 1.0f) {
    Game::Instance()->character->SetRailMovementInfo(t, {}, engine::Quaternion::Identity());
    Seconds(seconds);
  }
  // The playing source of the clip of that file, or none.
  engine::AudioSource* Playing(const std::string& file) const {
    // The name is matched as a part of the clip's path, and the first match wins. A loop that is
    // still fading out counts as playing.
    for (engine::AudioSource* s : runtime.FindObjectsOfType<engine::AudioSource>()) {
      if (s->isPlaying() && s->clip() != nullptr && s->clip()->path().find(file) != std::string::npos) return s;
    }
    return nullptr;
  }

  // The order matters: scenes holds on to runtime and so comes after it, and the sandbox comes
  // first so that it is destroyed last.
  testing_support::GameSandbox sandbox{"kitchen-corridor", testing_support::AssetsDir(), 1000, 1000};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};
};

// A step curve: 1 from `from` to `to` along the walk, 0 elsewhere.
std::string Curve(float from, float to) {
  auto key = [](float t, int v) {
    return R"({"time": )" + std::to_string(t) + R"(, "value": )" + std::to_string(v) + R"(, "inTangent": 0, "outTangent": 0})";
  };
  // A walk that starts at 0 needs no zero key before it. Curve(0.3, 0.7) gives 0 at 0.299, 1 at
  // 0.3, 1 at 0.7 and 0 at 0.701, so each edge is only 0.001 wide.
  std::string keys = from > 0.0f ? key(from - 0.001f, 0) + ", " : "";
  keys += key(from, 1) + ", " + key(to, 1) + ", " + key(to + 0.001f, 0);
  return R"({"keys": [)" + keys + "]}";
}
// The upper ambience fills the first half of the walk, the lower one the second half, and the
// lava lamps sound from 0.3 to 0.7.
const std::string kSoundFields = R"(, "audioController": {"ref": 22}, "upperAmbienceKitchen": {"ref": 23},
    "lowerAmbienceKitchen": {"ref": 24}, "lavaLamps": {"ref": 25})";
// Ids 22 to 25 are the ones kSoundFields refers to, so the two strings have to be passed to Load
// together and changed together.
std::string SoundObjects() {
  return R"(, {"id": 10, "name": "Corridor sound", "components": [{"type": "KitchenCorridorAudioController", "id": 22},
    {"type": "SplineExtensionValueCurve", "id": 23, "valueCurve": )" +
         Curve(0.0f, 0.5f) + R"(}, {"type": "SplineExtensionValueCurve", "id": 24, "valueCurve": )" + Curve(0.5f, 1.0f) +
         R"(}, {"type": "SplineExtensionValueCurve", "id": 25, "valueCurve": )" + Curve(0.3f, 0.7f) + "}]}";
}

TEST_F(KitchenCorridorTest, EachAmbienceLoopPlaysWhereItsCurveIsAboveZero) {
  Load(SoundObjects(), kSoundFields);
  struct Case {
    float t;
    bool upper, lower, lamps;
  };
  const Case cases[] = {
      {0.1f, true, false, false},
      {0.4f, true, false, true},  // upper ambience and both lamps together
      {0.6f, false, true, true},
      {0.9f, false, true, false},
      {0.2f, true, false, false},  // walking back brings the first again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    StandAt(c.t, 3.0f);  // long enough for a loop left alone to fade out
    EXPECT_EQ(Playing("kitchen_upper_ambience") != nullptr, c.upper);
    EXPECT_EQ(Playing("kitchen_lower_ambience") != nullptr, c.lower);
    EXPECT_EQ(Playing("lava_lamp_floaty") != nullptr, c.lamps);
    EXPECT_EQ(Playing("lava_lamp_regular") != nullptr, c.lamps);
  }
}

TEST_F(KitchenCorridorTest, TheAmbienceIsLetGoWhileALevelTransitionRuns) {
  Load(SoundObjects(), kSoundFields);
  StandAt(0.4f, 2.0f);
  ASSERT_NE(Playing("kitchen_upper_ambience"), nullptr);
  auto* level = engine::AssetDatabase::Load<LevelData>("levels/lobby.level.json");
  ASSERT_NE(level, nullptr);
  LevelManager::Instance()->LoadLevelWithTransition(level, {}, false);
  Frames(2);
  ASSERT_TRUE(LevelManager::Instance()->IsTransitioning());
  // The loop may already have stopped after two frames. The level then counts as 0, and a loop
  // that started up again would fail the check below, since no volume is under 0.
  engine::AudioSource* upper = Playing("kitchen_upper_ambience");
  const float before = upper != nullptr ? upper->volume() : 0.0f;
  Frames(8);
  upper = Playing("kitchen_upper_ambience");
  EXPECT_TRUE(upper == nullptr || upper->volume() < before) << "fading, not kept at its level";
}

// A drawer at the origin with its front as the touch box, opening to 90 degrees in 0.5 s and
// shutting in 0.25 s; a slow drag turns it 10 degrees per unit of sideways travel.
const std::string kDrawer = R"(, {"id": 50, "name": "Drawer", "components": [
    {"type": "BoxCollider", "id": 51, "size": [2, 1, 0.5]},
    {"type": "KitchenDrawer", "id": 52, "touchCollider": {"ref": 51}, "animationPivot": {"ref": 53},
     "openCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]},
     "closeCurve": {"keys": [{"time": 0, "value": 90}, {"time": 0.25, "value": 0}]},
     "touchDistanceToAngleCurve": {"keys": [{"time": -10, "value": -100, "inTangent": 10, "outTangent": 10},
                                            {"time": 10, "value": 100, "inTangent": 10, "outTangent": 10}]}}],
   "children": [{"id": 53, "name": "Hinge"}]})";

class DrawerTest : public KitchenCorridorTest {
 protected:
  KitchenDrawer* Drawer() const { return runtime.FindGameObject("Drawer")->GetComponent<KitchenDrawer>(); }
  float Angle() const { return Drawer()->animationPivot->localEulerAngles().z; }
  engine::Vector2 ScreenOf(Vector3 world) const {
    const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Finger id 3 is the same in each phase, so began, moved and ended join into one stroke. The
  // world point is projected when the touch is queued.
  void Touch(TouchPhase phase, Vector3 world) { engine::Input::Queue({3, phase, ScreenOf(world)}); }
  // One finger from `from` to `to` over `frames` frames, then lifted there.
  void Stroke(Vector3 from, Vector3 to, int frames) {
    Touch(TouchPhase::Began, from);
    Frames(1);
    // Counting from 1 up to and including frames makes the last move land exactly on the end
    // point: 0.9 units over 3 frames goes 0.3, 0.6, 0.9. A tap is a stroke with equal ends.
    for (int i = 1; i <= frames; ++i) {
      Touch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      Frames(1);
    }
    Touch(TouchPhase::Ended, to);
    Frames(1);
  }
};

TEST_F(DrawerTest, ATapOrAQuickSlideTogglesAndASlowDragTurnsWithoutToggling) {
  Load(kDrawer);
  struct Case {
    const char* what;
    Vector3 from, to;
    int frames;
    bool open;
    float angle;  // settled
  };
  // The scene is loaded once, so each case starts from the state the one before it left. The quick
  // slide covers 0.3 units a frame and the slow drag 0.1. That drag starts from a shut drawer, and
  // 3 units at 10 degrees each leave it at 30.
  const Case cases[] = {
      {"tap opens along the open curve", {0, 0, 0}, {0, 0, 0}, 1, true, 90.0f},
      {"quick sideways slide shuts", {0, 0, 0}, {0.9f, 0, 0}, 3, false, 0.0f},
      {"slow drag turns with the finger", {0, 0, 0}, {3, 0, 0}, 30, false, 30.0f},
      {"tap beside the drawer does nothing", {3, 3, 0}, {3, 3, 0}, 1, false, 30.0f},
      {"tap after the drag opens it", {0, 0, 0}, {0, 0, 0}, 1, true, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stroke(c.from, c.to, c.frames);
    // One second outlasts both the 0.5 s opening and the 0.25 s shutting, so the angle read is the
    // settled one.
    Seconds(1.0f);
    EXPECT_EQ(Drawer()->isOpen(), c.open);
    EXPECT_FALSE(Drawer()->isAnimating());
    EXPECT_NEAR(Angle(), c.angle, 0.5f);
  }
}

TEST_F(DrawerTest, TheOpeningFollowsTheCurveFrameByFrame) {
  Load(kDrawer);
  Stroke({0, 0, 0}, {0, 0, 0}, 1);
  Seconds(0.24f);
  EXPECT_TRUE(Drawer()->isAnimating());
  // The extra step stands for the frame of the lift, which starts the opening. That makes 0.26 s
  // of 0.5 s, or 46.8 degrees, give or take 6.
  EXPECT_NEAR(Angle(), 90.0f * (0.24f + kStep) / 0.5f, 6.0f) << "about half way";
}

}  // namespace

namespace {

// The corridor as authored: a tap on each drawer of its cabinet flips that drawer alone open.
TEST_F(DrawerTest, EachDrawerOfTheAuthoredCabinetOpensOnATap) {
  const std::string path = testing_support::AssetsDir() + "/scenes/levels/kitchen_corridor.scene.json";
  ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "kitchen_corridor"), "");
  Seconds(1.0f);
  auto drawers = runtime.FindObjectsOfType<KitchenDrawer>();
  ASSERT_EQ(drawers.size(), 3u);
  for (KitchenDrawer* drawer : drawers) {
    SCOPED_TRACE(drawer->gameObject()->name());
    const engine::Bounds front = drawer->touchCollider->bounds();
    const Vector3 centre = front.center + Vector3(front.extents.x, 0.0f, 0.0f);  // its face toward the corridor
    Stroke(centre, centre, 1);
    Seconds(1.0f);
    EXPECT_TRUE(drawer->isOpen());
    int open = 0;
    // The count is taken while this drawer is open but checked after the second tap, so that the
    // next drawer starts with this one shut again.
    for (KitchenDrawer* d : drawers) open += d->isOpen() ? 1 : 0;
    Stroke(centre, centre, 1);  // and shut again
    Seconds(1.0f);
    EXPECT_EQ(open, 1);
    EXPECT_FALSE(drawer->isOpen());
  }
}

}  // namespace
