/*
 * Copies live object trees and a loaded template with Instantiate, then compares the copy with its
 * original: field values, references, callback order, pose, materials and animation clips. The
 * fixture registers the component types and points the static SceneProbe recorder at rec, so probe
 * callbacks arrive there as "label:event". Tests that check callbacks clear rec just before the
 * step they measure. A copy wakes inside the Instantiate call, while starts wait for
 * runtime.Frame.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/animation/register_animation_types.h"
#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/loop/runtime.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_asset.h"
#include "tests/engine/scene/scene_test_support.h"

using namespace engine;
using namespace scene_test;
using Events = std::vector<std::string>;

namespace {

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    // RegisterTestTypes leaves out the animation types, which the clip player test below copies.
    RegisterAnimationTypes();
    SceneProbe::recorder = &rec;
  }
  // Runs before the fixture's members are destroyed, so probes that go down with the runtime find
  // no recorder and stay silent.
  void TearDown() override { SceneProbe::recorder = nullptr; }

  // Declared before runtime and so destroyed after it, since members go in reverse order.
  testing_support::Recorder rec;
  Runtime runtime{RuntimeOptions{0.02f}};
};

// The handles sit in a plain field, a nested struct, a list and an event call, so the remapping
// has to reach into each of these. A target inside the copied tree must become its counterpart,
// and a target outside must stay the same object.
TEST_F(InstantiateTest, CopiesFieldsAndRemapsReferencesInsideKeepingThoseOutside) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  root->transform()->SetPosition({1, 2, 3});
  GameObject* child = GameObject::Create("Child", root->transform());
  child->transform()->SetLocalPosition({0, 1, 0});
  auto* box = child->AddComponent<BoxCollider>();
  box->SetSize({2, 3, 4});
  auto* zoo = root->AddComponent<FieldZoo>();
  zoo->count = 42;
  zoo->curve = AnimationCurve::Linear(0, 0, 1, 1);
  zoo->other = child;              // inside: follows the copy
  zoo->otherBox = box;             // inside, a component
  zoo->slot.target = outside;      // outside: kept
  // One list holds both cases, so the choice must be made for each element and not for the whole
  // field.
  zoo->slots = {{"in", child}, {"out", outside}};
  // The call is never invoked here; only its target is checked after the copy.
  BoundCall call;
  call.target = child;
  call.method = "SetActive";
  call.mode = BoundArgumentMode::Bool;
  zoo->onPoke.calls.push_back(call);

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, root);
  EXPECT_EQ(copy->name(), "Root");
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* childCopy = copy->transform()->GetChild(0)->gameObject();
  EXPECT_NE(childCopy, child);
  EXPECT_EQ(childCopy->GetComponent<BoxCollider>()->size(), Vector3(2, 3, 4));

  auto* zooCopy = copy->GetComponent<FieldZoo>();
  ASSERT_NE(zooCopy, nullptr);
  EXPECT_EQ(zooCopy->count, 42);
  // The line from (0, 0) to (1, 1) gives 0.5 at 0.5, so the keys came across.
  EXPECT_FLOAT_EQ(zooCopy->curve.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(zooCopy->other.Get(), childCopy);
  EXPECT_EQ(zooCopy->otherBox.Get(), childCopy->GetComponent<BoxCollider>());
  EXPECT_EQ(zooCopy->slot.target.Get(), outside);
  EXPECT_EQ(zooCopy->slots[0].target.Get(), childCopy);
  EXPECT_EQ(zooCopy->slots[1].target.Get(), outside);
  // If this target were not remapped, poking the copy would switch the original's child.
  EXPECT_EQ(zooCopy->onPoke.calls[0].target.Get(), childCopy);
  // The original is untouched.
  EXPECT_EQ(zoo->other.Get(), child);
}

TEST_F(InstantiateTest, WakesInsideTheCallAndStartsAtTheNextFrame) {
  GameObject* original = GameObject::Create("Original");
  original->AddComponent<SceneProbe>()->label = "orig";
  GameObject* inactiveChild = GameObject::Create("Sleeper", original->transform());
  inactiveChild->AddComponent<SceneProbe>()->label = "sleeper";
  inactiveChild->SetActive(false);
  // Drops what building the originals recorded, so the next check sees the copy's callbacks alone.
  rec.Clear();
  GameObject* copy = Instantiate(original, Vector3(5, 0, 0), Quaternion::Euler(0, 90, 0));
  // The sleeper was copied too, but its copy is inactive and therefore reports neither awake nor
  // enable.
  EXPECT_EQ(rec.events, (Events{"orig:awake", "orig:enable"}));
  EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
  EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
  rec.Clear();
  runtime.Frame(0.02f);
  // No frame has run since the original was made, so its start was still pending and comes
  // together with the copy's.
  EXPECT_EQ(rec.events, (Events{"orig:start", "orig:start"}));  // the original and its copy
}

// The local position (1, 0, 0) is carried over and read against the new parent: 10 + 1 = 11 in the
// world. Keeping the world position instead would have made the local one -9.
TEST_F(InstantiateTest, UnderAParentKeepsTheLocalPose) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* original = GameObject::Create("Thing");
  original->transform()->SetPosition({1, 0, 0});
  GameObject* copy = Instantiate(original, parent->transform());
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(copy->transform()->position(), Vector3(11, 0, 0));
}

TEST_F(InstantiateTest, ComponentFormReturnsTheCopysCounterpart) {
  GameObject* original = GameObject::Create("Twin");
  original->AddComponent<BoxCollider>();
  // With two colliders of one type on the object, returning the first match would be wrong; the
  // centre (0, 7, 0) tells them apart.
  auto* second = original->AddComponent<BoxCollider>();
  second->SetCenter({0, 7, 0});
  BoxCollider* copied = Instantiate(second);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, second);
  EXPECT_EQ(copied->center(), Vector3(0, 7, 0));
  // The counterpart also keeps its place, second among the copy's colliders.
  EXPECT_EQ(copied->gameObject()->GetComponents<BoxCollider>()[1], copied);
}

TEST_F(InstantiateTest, TemplatesBuildFreshEachTimeWithInternalReferences) {
  // Both builds below use this one loaded template, so the first must leave nothing behind in it
  // that the second would pick up.
  auto* crate = AssetDatabase::Load<Template>("templates/crate.template.json");
  ASSERT_NE(crate, nullptr);
  rec.Clear();
  GameObject* a = Instantiate(crate, Vector3(1, 0, 0), Quaternion::Identity());
  GameObject* b = Instantiate(crate);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Each build is complete before the next begins. Inside a build the parent wakes before its
  // child, and each probe gets awake and enable as a pair.
  EXPECT_EQ(rec.events, (Events{"crate:awake", "crate:enable", "lid:awake", "lid:enable", "crate:awake",
                                "crate:enable", "lid:awake", "lid:enable"}));
  EXPECT_EQ(a->transform()->position(), Vector3(1, 0, 0));
  // Each crate's partner is its own lid, not the lid of the other instance.
  EXPECT_EQ(a->GetComponent<SceneProbe>()->partner.Get(), a->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(b->GetComponent<SceneProbe>()->partner.Get(), b->transform()->GetChild(0)->gameObject());
}

// A refusal is a null result. The three cases are a parent that lies inside the original, an
// original already destroyed, and a null template.
TEST_F(InstantiateTest, RefusesDestroyedOriginalsAndCopiesIntoThemselves) {
  // Quiets the echo while errors are provoked on purpose; the last line turns the second flag on
  // again.
  Debug::SetEcho(false, false);
  GameObject* g = GameObject::Create("Gone");
  GameObject* inner = GameObject::Create("Inner", g->transform());
  EXPECT_EQ(Instantiate(g, inner->transform()), nullptr);
  Object::Destroy(g);
  // No frame has run since Destroy, so the refusal must hold from the moment of that call.
  EXPECT_EQ(Instantiate(g), nullptr);
  // The cast picks the template overload, which a bare nullptr could not do.
  EXPECT_EQ(Instantiate(static_cast<const Template*>(nullptr)), nullptr);
  Debug::SetEcho(false, true);
}

// A renderer whose material was changed at run time holds its own copy; the clone must hold one
// of its own, not lean on the original's (which goes with the original).
TEST_F(InstantiateTest, ALiveCopyOwnsCopiesOfTheOriginalsOwnMaterialsAndItsPropertyBlock) {
  // Static, so the shader is registered once even when the test is repeated in one process.
  static Shader* shader = Shader::Register(std::make_unique<Shader>(
      "Test/InstantiateLive", std::vector<ShaderProperty>{{"_Color", ShaderPropertyType::Color, 0.0f, {1, 1, 1, 1}, ""}},
      RenderQueue::Geometry));
  Material shared(shader, "Shared");
  Material second(shader, "Second");
  GameObject* root = GameObject::Create("Root");
  auto* renderer = root->AddComponent<MeshRenderer>();
  // Two slots, because the copy must treat them differently: an instanced material is copied
  // again, a shared one stays shared.
  renderer->SetSharedMaterials({&shared, &second});
  Material* own = renderer->material();  // first slot instanced, second still shared
  own->SetColor(Color::Red());
  MaterialPropertyBlock block;
  block.SetFloat("_Glow", 0.5f);
  renderer->SetPropertyBlock(block);

  GameObject* copy = Instantiate(root);
  auto* copied = copy->GetComponent<MeshRenderer>();
  // Read through sharedMaterial, because material() makes an instance on demand and would hide a
  // clone that had none of its own.
  Material* copyOwn = copied->sharedMaterial();
  ASSERT_NE(copyOwn, nullptr);
  EXPECT_NE(copyOwn, own);
  EXPECT_NE(copyOwn, &shared);
  EXPECT_EQ(copyOwn->color(), Color::Red());
  EXPECT_EQ(copied->sharedMaterials()[1], &second);
  EXPECT_EQ(copied->material(), copyOwn);  // already its own: no further copy
  // Changing one colour and reading the other shows that the two materials are separate objects.
  copyOwn->SetColor(Color::Blue());
  EXPECT_EQ(own->color(), Color::Red());
  MaterialPropertyBlock copiedBlock;
  copied->GetPropertyBlock(copiedBlock);
  EXPECT_EQ(copiedBlock.GetFloat("_Glow"), 0.5f);
  // Assigning the asset back and asking again gives the same copy, as on the original.
  copied->SetSharedMaterial(&shared);
  EXPECT_EQ(copied->material(), copyOwn);

  Object::Destroy(root);
  // Lets a frame pass so that the original is gone before the copy's material is read again.
  runtime.Frame(0.02f);
  EXPECT_EQ(copied->sharedMaterial(), copyOwn);
  EXPECT_EQ(copyOwn->color(), Color::Blue());
}

TEST_F(InstantiateTest, ALiveCopyOfAClipPlayerKeepsClipsAddedAtRunTimeWithTheirStateSettings) {
  AnimationClip declared("declared");
  AnimationClip added("added");
  GameObject* root = GameObject::Create("Root");
  auto* animation = root->AddComponent<Animation>();
  animation->clip = Handle<AnimationClip>(&declared);
  // Keeps the players from starting by themselves, so the Play call at the end is the only one
  // that starts a clip.
  animation->playAutomatically = false;
  animation->AddClip(&added, "wave");
  AnimationState* wave = animation->GetState("wave");
  ASSERT_NE(wave, nullptr);
  wave->SetSpeed(2.0f);
  wave->SetLayer(1);
  wave->SetWrapMode(WrapMode::Loop);
  // Added and taken away again: the copy must follow the player's present clips and not everything
  // it once held.
  animation->AddClip(&added, "gone");
  animation->RemoveClip("gone");

  GameObject* copy = Instantiate(root);
  auto* copied = copy->GetComponent<Animation>();
  // The clip itself is shared by pointer, while the state that holds speed, layer and wrap mode is
  // a new object for each player.
  EXPECT_EQ(copied->GetClip("wave"), &added);
  EXPECT_EQ(copied->GetClip("declared"), &declared);
  EXPECT_EQ(copied->GetClip("gone"), nullptr);
  // "declared" and "wave"; the removed name does not count.
  EXPECT_EQ(copied->GetClipCount(), 2);
  AnimationState* copiedWave = copied->GetState("wave");
  ASSERT_NE(copiedWave, nullptr);
  EXPECT_NE(copiedWave, wave);
  EXPECT_EQ(copiedWave->speed(), 2.0f);
  EXPECT_EQ(copiedWave->layer(), 1);
  EXPECT_EQ(copiedWave->wrapMode(), WrapMode::Loop);
  EXPECT_TRUE(copied->Play("wave"));
  // Playing on the copy must not reach the original through a shared state.
  EXPECT_FALSE(animation->IsPlaying("wave"));
}

}  // namespace
