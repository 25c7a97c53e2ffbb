// The helpers that act on engine objects: colour sets on a renderer's materials, ray tests
// against one collider, and component copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/register_engine_types.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/component_registry.h"
#include "framework/util/collider_extensions.h"
#include "framework/util/utils.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using zanthe::Utils;

// Scene fields of several kinds, for the copy.
class Tuning : public engine::Behaviour {
  ENGINE_OBJECT(Tuning, engine::Behaviour)
 public:
  float speed = 1.0f;
  std::string label = "plain";
  std::vector<int> steps;
  engine::Handle<engine::Transform> target;
  // Absent from Visit, so a copy keeps its own 0 whatever the source holds.
  int notAField = 0;
  // Lists the fields that a component copy carries over. A new field has to be added here to be
  // copied.
  template <class V>
  void Visit(V& v) {
    v("speed", speed);
    v("label", label);
    v("steps", steps);
    v("target", target);
  }
};

// Unlike Tuning it is not passed to RegisterComponent, which is why CopyComponent has to refuse
// it.
class Unlisted : public engine::Behaviour {
  ENGINE_OBJECT(Unlisted, engine::Behaviour)
};

class ObjectUtilsTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the runtime already exists when the types
  // are registered. The fixture is built anew for each test, so both registrations are repeated
  // within one process.
  ObjectUtilsTest() {
    engine::RegisterEngineTypes();
    engine::RegisterComponent<Tuning>("Tuning");
  }
  // The static local registers the shader on the first call only, and later calls return the same
  // pointer. The four properties default to opaque black, which is how an untouched material is
  // recognised.
  static engine::Shader* ColorShader() {
    static engine::Shader* shader = engine::Shader::Register(std::make_unique<engine::Shader>(
        "Test/ColorSet", std::vector<engine::ShaderProperty>{
                             {"_Color1", engine::ShaderPropertyType::Color, 0.0f, {0, 0, 0, 1}, ""},
                             {"_Color2", engine::ShaderPropertyType::Color, 0.0f, {0, 0, 0, 1}, ""},
                             {"_Color3", engine::ShaderPropertyType::Color, 0.0f, {0, 0, 0, 1}, ""},
                             {"_Color4", engine::ShaderPropertyType::Color, 0.0f, {0, 0, 0, 1}, ""}}));
    return shader;
  }
  engine::Runtime runtime{engine::RuntimeOptions{0.02f}};
};

}  // namespace

TEST_F(ObjectUtilsTest, AColorSetGoesOnEveryMaterialCopyAndLeavesTheSharedOnes) {
  engine::Material first(ColorShader()), second(ColorShader());
  auto* renderer = GameObject::Create("Monster")->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterials({&first, &second});
  // One colour more than the shader has properties for, so the fifth must be dropped without harm.
  const std::vector<Color> set{Color::Red(), Color::Green(), Color::Blue(), Color::White(), Color::Black()};

  Utils::SetColorSetOnRenderer(renderer, set);
  ASSERT_EQ(renderer->materialCount(), 2u);
  // materials() gives the renderer's own copies, so neither pointer may be one of the two shared
  // materials.
  for (engine::Material* m : renderer->materials()) {
    EXPECT_NE(m, &first);
    EXPECT_NE(m, &second);
    EXPECT_EQ(m->GetColor("_Color1"), Color::Red());
    EXPECT_EQ(m->GetColor("_Color2"), Color::Green());
    EXPECT_EQ(m->GetColor("_Color3"), Color::Blue());
    EXPECT_EQ(m->GetColor("_Color4"), Color::White()) << "only the first four colours";
  }
  EXPECT_EQ(first.GetColor("_Color1"), Color::Black()) << "the shared material is untouched";

  // A short set sets what it has; no renderer does nothing.
  Utils::SetColorSetOnRenderer(renderer, std::vector<Color>{Color::Black()});
  EXPECT_EQ(renderer->materials()[0]->GetColor("_Color1"), Color::Black());
  // Green is left from the first call: a slot beyond the end of the set keeps what it had and is
  // not reset.
  EXPECT_EQ(renderer->materials()[0]->GetColor("_Color2"), Color::Green());
  Utils::SetColorSetOnRenderer(nullptr, set);
}

TEST_F(ObjectUtilsTest, RaycastReachesAHundredUnits) {
  auto* box = GameObject::Create("Box")->AddComponent<engine::BoxCollider>();
  // Centred on the origin, the box has its faces at -1 and 1 on each axis.
  box->SetSize({2, 2, 2});
  // The limit applies to the distance to the surface and not to the centre: from z = -100 the
  // centre is exactly 100 away but the face only 99. The last two rays miss for other reasons: one
  // points away from the box, and one runs along x = 5, outside the face at x = 1.
  struct Case {
    Vector3 origin, direction;
    bool hits;
  } cases[] = {{{0, 0, -10}, {0, 0, 1}, true},
               {{0, 0, -100}, {0, 0, 1}, true},   // the face is 99 units away
               {{0, 0, -102}, {0, 0, 1}, false},  // 101 units
               {{0, 0, -10}, {0, 0, -1}, false},
               {{5, 0, -10}, {0, 0, 1}, false}};
  for (const Case& c : cases) {
    const engine::Ray ray(c.origin, c.direction);
    EXPECT_EQ(Utils::Raycast(box, ray), c.hits) << c.origin.z << " " << c.origin.x;
    EXPECT_EQ(zanthe::ColliderExtensions::Raycast(box, ray), c.hits);
  }
  EXPECT_FALSE(Utils::Raycast(nullptr, engine::Ray({0, 0, -10}, {0, 0, 1})));
  // The ray below is the one that hits in the first case, so only the disabled state can make it
  // miss.
  box->SetEnabled(false);
  EXPECT_FALSE(zanthe::ColliderExtensions::Raycast(box, engine::Ray({0, 0, -10}, {0, 0, 1})));
}

TEST_F(ObjectUtilsTest, CopyComponentAddsOrReusesTheExactTypeAndCopiesItsFields) {
  GameObject* from = GameObject::Create("From");
  auto* source = from->AddComponent<Tuning>();
  source->speed = 3.5f;
  source->label = "fast";
  source->steps = {1, 2, 3};
  // Points at the source's own object on purpose: the copy must still refer to From, not to the
  // matching transform on To.
  source->target = from->transform();
  source->notAField = 9;
  // The enabled state is not in Visit, so this checks that it is carried over separately from the
  // fields.
  source->SetEnabled(false);
  GameObject* to = GameObject::Create("To");

  Tuning* copy = Utils::CopyComponent(*source, *to);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject(), to);
  EXPECT_EQ(copy->speed, 3.5f);
  EXPECT_EQ(copy->label, "fast");
  EXPECT_EQ(copy->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copy->target.Get(), from->transform()) << "references are copied as they are";
  EXPECT_EQ(copy->notAField, 0);
  EXPECT_FALSE(copy->enabled());
  EXPECT_EQ(to->name(), "To") << "the name is not copied";

  // A changed value shows that the second call writes the fields again and does not merely return
  // the component it found.
  source->speed = 1.0f;
  EXPECT_EQ(Utils::CopyComponent(*source, *to), copy) << "an existing component of the type is reused";
  EXPECT_EQ(copy->speed, 1.0f);
  EXPECT_EQ(to->GetComponents<Tuning>().size(), 1u);
}

TEST_F(ObjectUtilsTest, CopyComponentTakesTheSourcesRunTimeTypeAndRefusesUnlistedTypes) {
  auto* box = GameObject::Create("From")->AddComponent<engine::BoxCollider>();
  box->SetSize({1, 2, 3});
  box->SetIsTrigger(true);
  GameObject* to = GameObject::Create("To");
  // The template argument names only the base class. The component to add has to be chosen by the
  // run-time type of the source, which the cast below confirms.
  engine::Collider* copy = Utils::CopyComponent<engine::Collider>(*box, *to);
  auto* copiedBox = dynamic_cast<engine::BoxCollider*>(copy);
  ASSERT_NE(copiedBox, nullptr) << "a box, not some other collider";
  EXPECT_EQ(copiedBox->size(), Vector3(1, 2, 3));
  EXPECT_TRUE(copiedBox->isTrigger());

  std::vector<std::string> errors;
  // The callback writes to the local vector through a reference, so the subscription must end
  // before the vector goes out of scope.
  const auto id = engine::Debug::SubscribeThreaded([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Error) errors.push_back(m.message);
  });
  auto* unlisted = GameObject::Create("U")->AddComponent<Unlisted>();
  EXPECT_EQ(Utils::CopyComponent(*unlisted, *to), nullptr);
  // Comes before the assertions because a failed ASSERT returns from the test at once, which would
  // leave the callback subscribed with a dangling reference.
  engine::Debug::Unsubscribe(id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Unlisted"), std::string::npos);
  // A refusal must leave the target as it was, with nothing half added.
  EXPECT_EQ(to->GetComponent<Unlisted>(), nullptr);
}
