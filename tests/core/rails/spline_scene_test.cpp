// Splines and their extensions as written in scene files.
#include <gtest/gtest.h>

#include "app/host/game_types.h"
#include "core/rails/auto_increment_spline_time.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_event_area.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/json.h"
#include "engine/platform/worker_pool.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_builder.h"
#include "framework/behaviour/root_behaviour.h"
#include "kits/audio/sa_source.h"
#include "kits/audio/simply_audio.h"
#include "tests/support/game_sandbox.h"

namespace {

using engine::GameObject;

// The extensions refer to the spline by {"ref": 1}, which is the id of the game object that
// carries them. Nothing here runs a frame, so what is checked is the state right after Build and
// Activate, apart from the one refresh that the test calls by hand.
TEST(SplineSceneTest, SceneFilesSetPointsModesLoopAndExtensions) {
  engine::Runtime runtime;
  app::RegisterGameTypes();
  const auto doc = engine::ParseJson(R"({
    "type": "Scene",
    "objects": [
      {"id": 1, "name": "Path", "components": [
        {"type": "FerrowSpline", "points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]],
         "modes": ["Free", 1], "loop": true, "timeModulus": true, "scaleMode": "Lossy"},
        {"type": "SplineExtensionDirectionVector", "spline": {"ref": 1},
         "directionVectors": [{"time": 0.25, "direction": [1,0,0], "directionMode": "Predefined",
                               "predefinedDirectionMode": "Left"}]},
        {"type": "SplineExtensionValueCurve", "spline": {"ref": 1}, "startTime": 0.5, "endTime": 0.9},
        {"type": "SplineExtensionEventArea", "spline": {"ref": 1}, "radius": 2, "useRadius": false,
         "eventTriggerAgents": [{"ref": 2}]},
        {"type": "AutoIncrementSplineTime", "spline": {"ref": 1}, "offsetSpeed": 0.5}]},
      {"id": 2, "name": "Agent"}
    ]})");
  // An ASSERT and not an EXPECT, because the next lines dereference doc, which must hold a value
  // by then.
  ASSERT_TRUE(doc.has_value());
  engine::SceneBuilder builder("rails.scene.json");
  ASSERT_TRUE(builder.Build(*doc)) << builder.error();
  builder.Activate();
  auto* path = dynamic_cast<GameObject*>(builder.FindById(1));
  ASSERT_NE(path, nullptr);
  auto* spline = path->GetComponent<zanthe::FerrowSpline>();
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->points.size(), 4u);
  // A mode may be written as a name or as a number: "Free" reads as Free and 1 as Mirrored. The
  // four points are given with two modes.
  ASSERT_EQ(spline->modes.size(), 2u);
  EXPECT_EQ(spline->modes[0], zanthe::BezierControlPointMode::Free);
  EXPECT_EQ(spline->modes[1], zanthe::BezierControlPointMode::Mirrored);
  EXPECT_TRUE(spline->loop);
  EXPECT_TRUE(spline->timeModulus);
  EXPECT_EQ(spline->scaleMode, zanthe::SplineScaleMode::Lossy);

  auto* keys = path->GetComponent<zanthe::SplineExtensionDirectionVector>();
  ASSERT_NE(keys, nullptr);
  // The ref names object 1, but the field holds that object's FerrowSpline component, so a
  // reference is resolved to the type that the field wants.
  EXPECT_EQ(keys->spline.Get(), spline);
  ASSERT_EQ(keys->DirectionVectorsCount(), 1);
  // The key is authored with direction [1,0,0] and the predefined mode Left. The mode has to be
  // read from the file before the refresh below can work from it.
  EXPECT_EQ(keys->GetDirectionVector(0)->predefinedDirectionMode, zanthe::PredefinedDirectionModes::Left);
  keys->RefreshFromSpline();
  // The path runs along +x, and with y up the left of that is +z. The refresh therefore turns the
  // authored (1,0,0) into a direction whose z is 1, which shows that the predefined mode wins over
  // the vector in the file.
  EXPECT_NEAR(keys->GetDirectionVector(0)->direction.z, 1.0f, 1e-4f);

  auto* curve = path->GetComponent<zanthe::SplineExtensionValueCurve>();
  ASSERT_NE(curve, nullptr);
  EXPECT_FLOAT_EQ(curve->endTime, 0.9f);
  auto* area = path->GetComponent<zanthe::SplineExtensionEventArea>();
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->eventTriggerAgents.size(), 1u);
  // The agent list holds transforms, while the file names game object 2. As with the spline field,
  // the reference ends at the matching part of the object that it names.
  EXPECT_EQ(area->eventTriggerAgents[0].Get(), dynamic_cast<GameObject*>(builder.FindById(2))->transform());
  EXPECT_FALSE(area->useRadius);
  auto* scroller = path->GetComponent<zanthe::AutoIncrementSplineTime>();
  ASSERT_NE(scroller, nullptr);
  EXPECT_FLOAT_EQ(scroller->offsetSpeed, 0.5f);
}

}  // namespace

using engine::GameObject;

namespace {

// A room's handler for several event areas: it logs which area fired and with what value.
class AreaLog : public engine::Behaviour {
  ENGINE_OBJECT(AreaLog, engine::Behaviour)
 public:
  std::vector<std::pair<std::string, float>> entries;
  // Receives what the area's event passes: the game object of the area that fired and a position
  // along its spline. A null area is logged as "?" so that a test fails on the name and does not
  // crash here.
  void Entered(engine::GameObject* area, float value) {
    entries.emplace_back(area != nullptr ? area->name() : "?", value);
  }
  // Scene data binds to a method by its text name, so the string here has to match the "method"
  // value in the bindings, which is "Entered".
  static void DeclareMethods(engine::MethodTable<AreaLog>& t) { t.Add("Entered", &AreaLog::Entered); }
};

// Two areas along two paths (x from 0 to 3, at heights 0 and 10), an agent, a handler object
// and the scene's sound engine; `bindings` are the areas' onEnter calls, A's then B's.
std::string AreasScene(const std::string& bindingsA, const std::string& bindingsB) {
  // The bindings are pasted into the text as they are, so each one must be a complete JSON array.
  // The splines have ids of their own, 11 and 21, and the areas refer to those and not to the game
  // objects. The agent starts at x 1.5 and height 0, halfway along path A and ten units below path
  // B, so A can fire without moving it.
  return R"({
    "type": "Scene",
    "objects": [
      {"id": 1, "name": "Area A", "components": [
        {"type": "FerrowSpline", "id": 11, "points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]]},
        {"type": "SplineExtensionEventArea", "spline": {"ref": 11}, "eventTriggerAgents": [{"ref": 3}],
         "onEnter": )" + bindingsA + R"(}]},
      {"id": 2, "name": "Area B", "position": [0, 10, 0], "components": [
        {"type": "FerrowSpline", "id": 21, "points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]]},
        {"type": "SplineExtensionEventArea", "spline": {"ref": 21}, "eventTriggerAgents": [{"ref": 3}],
         "onEnter": )" + bindingsB + R"(}]},
      {"id": 3, "name": "Agent", "position": [1.5, 0, 0]},
      {"id": 4, "name": "Handler", "components": [{"type": "AreaLog", "id": 41}]},
      {"id": 5, "name": "Sound", "components": [{"type": "SimplyAudio", "id": 51}]}
    ]})";
}

// Gives each test a game with the real component types, AreaLog and one scene builder. A test
// calls Build once, then Frame to let the areas look at the agent, moving the agent between
// frames.
class AreaSceneTest : public ::testing::Test {
 protected:
  // The members below are constructed before this body runs, so the pool already exists when its
  // address is handed over. AreaLog has to be registered before Build, since the scene text names
  // it as a component type.
  AreaSceneTest() {
    app::RegisterGameTypes();
    engine::RegisterComponent<AreaLog>("AreaLog");
    engine::AudioClip::SetDecodePool(&inlinePool);
  }
  // The runtime is shut down while the decode pool is still set and alive. The pool pointer is
  // static and would outlast the fixture, so it is cleared before inlinePool is destroyed.
  ~AreaSceneTest() override {
    runtime.Shutdown();
    engine::AudioClip::SetDecodePool(nullptr);
  }
  ::testing::AssertionResult Build(const std::string& text) {
    // Failures come back as a result with the parser's or builder's message, so the caller can
    // stop its own test with ASSERT_TRUE. An ASSERT in here would not compile, because this
    // function returns a value.
    const auto doc = engine::ParseJson(text);
    if (!doc) return ::testing::AssertionFailure() << "not JSON";
    if (!builder.Build(*doc)) return ::testing::AssertionFailure() << builder.error();
    builder.Activate();
    return ::testing::AssertionSuccess();
  }
  // Gives null when the id belongs to something other than a game object, such as component 41.
  GameObject* Object(std::int64_t id) { return dynamic_cast<GameObject*>(builder.FindById(id)); }
  void Frame() { runtime.Frame(1.0f / 60.0f); }

  testing_support::GameSandbox sandbox{"areas"};
  // Zero is the number of worker threads, so no clip is decoded on a thread of this pool.
  engine::WorkerPool inlinePool{0};
  engine::Runtime runtime;
  engine::SceneBuilder builder{"areas.scene.json"};
};

}  // namespace

// Both areas call the same method on the same component. The handler can tell them apart by the
// object passed in, which is what a room with several areas relies on.
TEST_F(AreaSceneTest, OneHandlerBoundToTwoAreasTellsWhichFired) {
  // In "dynamic" mode the event supplies the arguments, so the binding carries no "argument"
  // entry.
  const std::string call = R"([{"target": {"ref": 41}, "method": "Entered", "mode": "dynamic"}])";
  ASSERT_TRUE(Build(AreasScene(call, call)));
  auto* log = Object(4)->GetComponent<AreaLog>();
  // The agent already stands on path A, so the first frame counts as entering it.
  Frame();
  // Height 10 puts the agent on path B and off path A. The next frame adds one entry for B, and A
  // must not log again, hence exactly two entries.
  Object(3)->transform()->SetPosition({0.75f, 10.0f, 0.0f});
  Frame();
  ASSERT_EQ(log->entries.size(), 2u);
  EXPECT_EQ(log->entries[0].first, "Area A");
  // The value is the place along the path from 0 to 1: x 1.5 of 3 gives 0.5. For B below, 0.75 of
  // 3 gives 0.25.
  EXPECT_NEAR(log->entries[0].second, 0.5f, 1e-3f);
  EXPECT_EQ(log->entries[1].first, "Area B");
  EXPECT_NEAR(log->entries[1].second, 0.25f, 1e-3f);
}

// An effect is played from scene data at an authored world position, or as it is.
TEST_F(AreaSceneTest, AnAreaPlaysAnEffectAtTheAuthoredPosition) {
  // The target is the path of an effect file and not a scene reference. In "vector3" mode the
  // authored argument is handed to Play as the position, whatever the event itself passes.
  const std::string atPosition =
      R"([{"target": "audio/sfx/door_close.effect.json", "method": "Play", "mode": "vector3", "argument": [4, 1, 2]}])";
  const std::string plain = R"([{"target": "audio/sfx/door_close.effect.json", "method": "Play"}])";
  ASSERT_TRUE(Build(AreasScene(atPosition, plain)));
  auto* audio = Object(5)->GetComponent<zanthe::SimplyAudio>();
  // Counts a pooled source as used once its PlayID is above 0, and skips empty handles. It looks
  // through the pool anew on each call, so the same lambda serves before and after the second area
  // fires.
  const auto played = [&] {
    std::vector<zanthe::SASource*> sources;
    for (const auto& h : audio->effectSrcPool) {
      if (h && h->PlayID > 0) sources.push_back(h.Get());
    }
    return sources;
  };
  Frame();
  ASSERT_EQ(played().size(), 1u) << "area A's enter";
  zanthe::SASource* first = played().front();
  // The position is the authored (4, 1, 2) and not the agent's (1.5, 0, 0), so the argument
  // reached the source.
  EXPECT_EQ(first->Trans->position(), engine::Vector3(4, 1, 2));
  ASSERT_NE(first->Source->clip(), nullptr);
  // The binding names the effect file, and the clip that plays is a different file which the
  // effect leads to.
  EXPECT_EQ(first->Source->clip()->path(), "audio/placeholder/sfx/door_close.wav");
  Object(3)->transform()->SetPosition({0.75f, 10.0f, 0.0f});
  Frame();
  // The first source still has its PlayID and is counted again, so two means that B's call took
  // another source from the pool.
  EXPECT_EQ(played().size(), 2u) << "area B's enter plays it without a position";
}

namespace {
// Adds nothing to its base. It is a concrete root type that the test below can put on an object.
class ScrollRoot : public zanthe::RootBehaviour<ScrollRoot> {
  ENGINE_OBJECT(ScrollRoot, zanthe::RootBehaviour<ScrollRoot>)
};
}  // namespace

TEST(SplineSceneTest, DrawingAndScrollFieldsAreKeptFromSceneFiles) {
  engine::Runtime runtime;
  app::RegisterGameTypes();
  // The root is added before the scene is built, so it is already there when the scene's
  // components are set up in the first frame.
  GameObject::Create("root")->AddComponent<ScrollRoot>();
  const auto doc = engine::ParseJson(R"({
    "type": "Scene",
    "objects": [
      {"id": 1, "name": "Path", "components": [
        {"type": "FerrowSpline", "points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]], "timeModulus": true,
         "themeColor": [0.2, 0.4, 0.6, 1], "drawSplinePreviews": true, "drawGizmosForAll": true,
         "drawGizmo": false, "bezierWidth": 5, "deselectOnClickInSceneView": false},
        {"type": "AutoIncrementSplineTime", "spline": {"ref": 1}, "offsetSpeed": 0.5,
         "_splineTimeOffset": 0.25, "_smoothOffsetSpeed": 3}]}
    ]})");
  ASSERT_TRUE(doc.has_value());
  engine::SceneBuilder builder("drawn.scene.json");
  ASSERT_TRUE(builder.Build(*doc)) << builder.error();
  builder.Activate();
  auto* path = dynamic_cast<GameObject*>(builder.FindById(1));
  auto* spline = path->GetComponent<zanthe::FerrowSpline>();
  EXPECT_EQ(spline->themeColor, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_TRUE(spline->drawSplinePreviews);
  EXPECT_TRUE(spline->drawGizmosForAll);
  EXPECT_FALSE(spline->drawGizmo);
  EXPECT_FLOAT_EQ(spline->bezierWidth, 5.0f);
  EXPECT_FALSE(spline->deselectOnClickInSceneView);
  auto* scroller = path->GetComponent<zanthe::AutoIncrementSplineTime>();
  // No frame has run yet, so the getter still shows the authored 3 and not the offsetSpeed of 0.5.
  EXPECT_FLOAT_EQ(scroller->smoothOffsetSpeed(), 3.0f) << "kept until the set-up";
  runtime.Frame(0.1f);
  runtime.Frame(0.1f);
  // The set-up takes the speed; two ticks scroll on from the authored offset.
  EXPECT_FLOAT_EQ(scroller->smoothOffsetSpeed(), 0.5f);
  // Both frames scroll, the one with the set-up included: 0.25 + 0.05 + 0.05 = 0.35. Had the
  // authored speed of 3 been used, the result would be 0.85.
  EXPECT_NEAR(spline->timeOffset, 0.25f + 2 * 0.1f * 0.5f, 1e-5f);
}
