/*
 * Loads scene files straight into a running Runtime and checks both outcomes. A good file fills
 * the fields, resolves the references and wakes its objects in order; a bad one returns an error
 * text and leaves nothing behind. Load returns an empty string on success, so tests check that
 * before they look up objects by name. A table of faulty files lists the phrases each error must
 * hold, and the last test feeds in shortened and altered copies of a valid file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/scene.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_support.h"

using namespace engine;
using namespace scene_test;

namespace {

class SceneLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    SceneProbe::recorder = &rec;
  }
  // Both pointers are static and outlive the test, while the recorder and whatever a hook captured
  // do not.
  void TearDown() override {
    SceneProbe::recorder = nullptr;
    SceneProbe::hook = nullptr;
  }
  // Takes a file name under the fixtures' scenes folder and returns the loader's error text, empty
  // on success. Objects are awake when it returns; their starts wait for the next frame.
  std::string Load(const std::string& name) {
    return SceneManager::LoadSceneFileNow(Fixture("scenes/" + name), name);
  }
  GameObject* Find(std::string_view name) { return runtime.FindGameObject(name); }

  testing_support::Recorder rec;
  Runtime runtime{RuntimeOptions{0.02f}};
};

TEST_F(SceneLoadingTest, ReadsEveryFieldKind) {
  ASSERT_EQ(Load("all_fields.scene.json"), "");
  GameObject* zooObject = Find("Zoo");
  ASSERT_NE(zooObject, nullptr);
  EXPECT_EQ(zooObject->layer(), 4);
  EXPECT_EQ(zooObject->tag(), "Player");
  EXPECT_EQ(zooObject->transform()->localPosition(), Vector3(1, 2, 3));
  // Angles pass through a quaternion and back, so they are compared with a tolerance.
  EXPECT_NEAR(zooObject->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(zooObject->transform()->localScale(), Vector3(2, 2, 2));

  auto* zoo = zooObject->GetComponent<FieldZoo>();
  ASSERT_NE(zoo, nullptr);
  // The enabled flag is not among the fields FieldZoo visits, so it has to be read separately from
  // them.
  EXPECT_FALSE(zoo->enabled());
  EXPECT_TRUE(zoo->flag);
  EXPECT_EQ(zoo->count, -7);
  EXPECT_FLOAT_EQ(zoo->speed, 2.5f);
  EXPECT_EQ(zoo->text, "hello");
  EXPECT_EQ(zoo->mood, Mood::Busy);
  EXPECT_EQ(zoo->v2, Vector2(1, 2));
  EXPECT_EQ(zoo->v3, Vector3(1, 2, 3));
  EXPECT_EQ(zoo->v4, Vector4(1, 2, 3, 4));
  EXPECT_NEAR(zoo->turn.EulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(zoo->tint, Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(zoo->bytes, Color32(0x10, 0x20, 0x30, 0x40));
  EXPECT_EQ(zoo->area, Rect(1, 2, 3, 4));
  EXPECT_EQ(zoo->box.size(), Vector3(2, 2, 2));
  // Layers 0 and 5, which is 1 + 32 = 33.
  EXPECT_EQ(zoo->mask.value, (1 << 0) | (1 << 5));
  ASSERT_EQ(zoo->curve.length(), 2);
  // JSON has no number for infinity, yet an infinite tangent must survive the trip through the
  // file.
  EXPECT_TRUE(std::isinf(zoo->curve.keys()[1].outTangent));
  EXPECT_EQ(zoo->curve.postWrapMode, WrapMode::Loop);
  EXPECT_EQ(zoo->gradient.mode, GradientMode::Fixed);
  EXPECT_EQ(zoo->gradient.alphaKeys.size(), 1u);
  EXPECT_EQ(zoo->minMax.mode, ParticleSystemCurveMode::TwoConstants);
  EXPECT_FLOAT_EQ(zoo->minMax.constantMax, 3.0f);
  EXPECT_EQ(zoo->minMaxColor.color, Color::Red());
  EXPECT_EQ(zoo->numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(zoo->triple, (std::array<float, 3>{0.5f, 1.5f, 0.0f}));
  EXPECT_EQ(zoo->table, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(zoo->nothing.Get(), nullptr);
}

// Compares handles by pointer with objects found by name, so a reference to an equal but different
// object would fail.
TEST_F(SceneLoadingTest, ResolvesReferencesAcrossObjectsComponentsAndAssets) {
  ASSERT_EQ(Load("all_fields.scene.json"), "");
  auto* zoo = Find("Zoo")->GetComponent<FieldZoo>();
  GameObject* child = Find("Child");
  GameObject* cameras = Find("Cameras");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(zoo->other.Get(), child);
  EXPECT_EQ(zoo->otherTransform.Get(), child->transform());
  EXPECT_EQ(zoo->otherBox.Get(), child->GetComponent<BoxCollider>());
  // The object carries two cameras, so the reference has to say which one. The field of view of 70
  // on the next line confirms the choice.
  EXPECT_EQ(zoo->secondCamera.Get(), cameras->GetComponents<Camera>()[1]);
  EXPECT_FLOAT_EQ(zoo->secondCamera->fieldOfView(), 70.0f);
  EXPECT_EQ(zoo->secondCamera->clearFlags(), CameraClearFlags::SolidColor);
  EXPECT_EQ(zoo->slot.target.Get(), child);
  ASSERT_EQ(zoo->slots.size(), 2u);
  // A reference back to the very object that holds the list.
  EXPECT_EQ(zoo->slots[0].target.Get(), Find("Zoo"));
  // A null entry keeps its place in the list and does not shorten it.
  EXPECT_EQ(zoo->slots[1].target.Get(), nullptr);
  ASSERT_NE(zoo->material.Get(), nullptr);
  EXPECT_EQ(zoo->material->path(), "materials/red.mat.json");
  EXPECT_EQ(zoo->material->renderQueue(), 3000);
  ASSERT_NE(zoo->mesh.Get(), nullptr);
  EXPECT_EQ(zoo->mesh->vertexCount(), 3);
  // Loaded once per process: the same asset again.
  EXPECT_EQ(AssetDatabase::Load("materials/red.mat.json"), zoo->material.Get());
}

TEST_F(SceneLoadingTest, BoundEventsCallRegisteredMethodsWithTheirArguments) {
  ASSERT_EQ(Load("all_fields.scene.json"), "");
  auto* zoo = Find("Zoo")->GetComponent<FieldZoo>();
  GameObject* hidden = Find("Hidden");
  ASSERT_NE(hidden, nullptr);
  // Loading already recorded the wake callbacks; without this they would stand in front of the
  // event's calls.
  rec.Clear();
  // Invoke returns how many calls it made. Three of the four leave a record, and the fourth shows
  // in Hidden's active flag. The text "loud" is the run-time argument, which reaches Shout.
  EXPECT_EQ(zoo->onPoke.Invoke(std::string("loud")), 4);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"child:ping", "child:value", "child:shout loud"}));
  // The value 4.5 is stored with the event in the scene file, unlike "loud", which the caller
  // passes.
  EXPECT_FLOAT_EQ(Find("Child")->GetComponent<SceneProbe>()->value, 4.5f);
  EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(SceneLoadingTest, TemplateInstancesTakeOverridesAndKeepTheirOwnReferences) {
  ASSERT_EQ(Load("all_fields.scene.json"), "");
  GameObject* crate = Find("Crate A");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->transform()->position(), Vector3(5, 0, 0));
  auto* probe = crate->GetComponent<SceneProbe>();
  EXPECT_EQ(probe->label, "crateA");
  // The override's reference is the scene's object 1 ("Zoo"), not the template's object 1.
  EXPECT_EQ(probe->partner.Get(), Find("Zoo"));
  ASSERT_EQ(crate->transform()->childCount(), 1);
  // Overrides reach the template's children as well as its root.
  EXPECT_EQ(crate->transform()->GetChild(0)->gameObject()->name(), "Lid A");
}

TEST_F(SceneLoadingTest, WakesEveryObjectBeforeAnyStart) {
  ASSERT_EQ(Load("a.scene.json"), "");
  // Awake and enable come as a pair for each object, in the order parent, its child, next root. No
  // start appears, because no frame has run.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"a1:awake", "a1:enable", "a1c:awake", "a1c:enable", "a2:awake",
                                                  "a2:enable"}));
  rec.Clear();
  runtime.Frame(0.02f);
  EXPECT_EQ(rec.With("a"), (std::vector<std::string>{"a1:start", "a1c:start", "a2:start"}));
}

TEST_F(SceneLoadingTest, ExecutionOrderComesBeforeFileOrderAtWake) {
  // Has to be set before Load, since objects wake inside that call.
  runtime.SetExecutionOrder("EarlyProbe", -100);
  ASSERT_EQ(Load("ordered.scene.json"), "");
  // The lower number puts the early probe in front. The other two have no order of their own and
  // keep their sequence.
  EXPECT_EQ(rec.With(""), (std::vector<std::string>{"early:awake", "early:enable", "first:awake", "first:enable",
                                                    "second:awake", "second:enable"}));
}

// One faulty file and the phrases its error must contain. The phrases are looked for separately,
// so the wording between them is free to change.
struct BadFile {
  const char* file;
  std::vector<std::string> mentions;
  // GoogleTest finds this by argument lookup and prints the file name for a parameter; otherwise
  // it would fall back to raw bytes.
  friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.file; }
};

// Adds only the parameter interface, because SceneLoadingTest already derives from testing::Test
// and TestWithParam would bring in that base a second time.
class BadSceneFileTest : public SceneLoadingTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFileTest, GivesOneClearErrorAndBuildsNothing) {
  const BadFile& bad = GetParam();
  Debug::SetEcho(false, false);
  const std::string error = Load(bad.file);
  Debug::SetEcho(false, true);
  EXPECT_NE(error.find(bad.file), std::string::npos) << error;
  for (const std::string& m : bad.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << "\n lacks: " << m;
  // The error must stay on a single line, even for a fault deep inside nested data.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  runtime.Frame(0.02f);  // the half-built objects are gone, nothing woke
  EXPECT_TRUE(rec.events.empty());
  // The runtime began with an empty scene, so a root left by the failed build would show here.
  EXPECT_EQ(runtime.activeScene().rootCount(), 0u);
}

// Runs the test above once for each row. The phrases require an error to say where the fault is,
// down to an object path such as "Root/Leaf" and a field path such as "slots[1].label".
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneFileTest,
    ::testing::Values(
        BadFile{"bad_unknown_type.scene.json", {"object \"Thing\" (id 1)", "unknown component type \"Nonesuch\""}},
        BadFile{"bad_unknown_field.scene.json", {"component BoxCollider", "field \"sise\"", "unknown field"}},
        BadFile{"bad_wrong_kind.scene.json", {"component BoxCollider", "field \"size\"", "expected an array of 3 numbers"}},
        BadFile{"bad_dangling.scene.json", {"field \"other\"", "dangling reference", "99"}},
        BadFile{"bad_json.scene.json", {"line 3"}},
        BadFile{"bad_nested.scene.json", {"object \"Root/Leaf\" (id 2)", "field \"slots[1].label\"", "expected text"}},
        BadFile{"bad_method.scene.json", {"onPoke.calls[0].target", "no method \"Nope\""}},
        BadFile{"bad_asset.scene.json", {"field \"material\"", "materials/missing.mat.json", "not found"}},
        BadFile{"bad_path.scene.json", {"field \"material\"", "not a path inside the assets folder"}},
        BadFile{"bad_duplicate_id.scene.json", {"object \"Two\" (id 1)", "used twice"}},
        BadFile{"bad_component_type_ref.scene.json", {"field \"otherBox\"", "no BoxCollider #2"}},
        BadFile{"bad_template_cycle.scene.json", {"templates/loop.template.json", "contains itself"}},
        // Thirty templates of two copies each: 2^30 objects unless the build stops.
        BadFile{"bad_template_bomb.scene.json", {"makes more than 100000 objects", "nothing is built"}}),
    [](const auto& info) {
      // Builds the test name from the file name: in "bad_json.scene.json" the first dot is at 8,
      // so 8 - 4 = 4 characters from position 4 give "json". File names need a four-character
      // prefix, and the rest must be unique and hold only letters, digits and underscores, as
      // GoogleTest demands.
      const std::string name = info.param.file;
      return name.substr(4, name.find('.') - 4);
    });

TEST_F(SceneLoadingTest, AFailedLoadLeavesTheRunningSceneAlone) {
  ASSERT_EQ(Load("a.scene.json"), "");
  // The address is kept so that a replacement scene would be noticed even if it looked the same.
  Scene* before = &runtime.activeScene();
  rec.Clear();
  EXPECT_NE(Load("broken.scene.json"), "");
  EXPECT_EQ(&runtime.activeScene(), before);
  EXPECT_NE(Find("A1"), nullptr);
  // Neither a teardown of the old scene nor a wake from the broken one was recorded.
  EXPECT_TRUE(rec.events.empty());
}

// Fuzz-minded: every truncation and a few byte flips of a valid file give a clean answer.
TEST_F(SceneLoadingTest, MangledFilesNeverCrash) {
  const auto text = Files::ReadText(Fixture("scenes/all_fields.scene.json"));
  ASSERT_TRUE(text.has_value());
  Debug::SetEcho(false, false);
  int failures = 0;
  // Goes through the file in steps of 37 bytes. The first round, with cut 0 and flip 0, is the
  // whole valid file.
  for (std::size_t cut = 0; cut < text->size(); cut += 37) {
    for (int flip = 0; flip < 2; ++flip) {
      std::string mangled = text->substr(0, text->size() - cut);
      // Overwrites the middle byte, which moves as the text gets shorter, so the damage falls on
      // different places.
      if (flip == 1 && !mangled.empty()) mangled[mangled.size() / 2] = '7';
      const std::string path = ::testing::TempDir() + "/mangled.scene.json";
      ASSERT_TRUE(Files::WriteTextAtomic(path, mangled));
      const std::string error = SceneManager::LoadSceneFileNow(path, "mangled");
      // Single results are not judged, since a changed digit or letter can still leave a valid
      // file.
      failures += error.empty() ? 0 : 1;
      // Runs whatever was loaded, so that a bad object that slipped through would show itself in
      // use.
      runtime.Frame(0.02f);
    }
  }
  Debug::SetEcho(false, true);
  // Makes sure that the damage reached the error path at all.
  EXPECT_GT(failures, 0);
}

}  // namespace
