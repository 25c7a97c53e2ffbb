// The creature kit on a monster built the way rooms build theirs: a master with its parts,
// ticked by the scene root, posed by a real animation, poked through the touch dispatcher.
#include <cmath>
#include <limits>
#include <memory>

#include "effects/monster.h"
#include "effects/monster_look_at.h"
#include "effects/monster_renderer.h"
#include "effects/monster_toucher.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/time.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "framework/behaviour/root_behaviour.h"
#include "tests/effects/effects_fixture.h"
#include "tests/support/touch_claimer.h"

namespace effects_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using zanthe::MonsterLookAt;

// RootBehaviour takes the deriving class as its template argument, so the tests need a concrete
// root of their own. The fixture creates one before the monster, and the monster depends on it for
// its ticks.
class KitRoot : public zanthe::RootBehaviour<KitRoot> {
  ENGINE_OBJECT(KitRoot, zanthe::RootBehaviour<KitRoot>)
};

// Declared ahead to break a circle: the renderer part needs the monster's type as a template
// argument, and the monster holds a pointer to that renderer.
class TestMonster;
class TestMonsterRenderer : public zanthe::MonsterRenderer<TestMonster> {};

// The smallest monster that carries all three parts. The pointers are null until Init has run, so
// tests may use them only after the object has been activated.
class TestMonster : public zanthe::Monster {
  ENGINE_OBJECT(TestMonster, zanthe::Monster)

 public:
  TestMonsterRenderer* renderer = nullptr;
  zanthe::MonsterToucher<TestMonster>* toucher = nullptr;
  MonsterLookAt* lookAt = nullptr;

  // Sets the three pointers and ties each part to this monster. The tests never add a part by
  // hand, so a part left out here would stay null and fail at its first use.
  void Init() override {
    InitSubComponent(renderer);
    InitSubComponent(toucher);
    InitSubComponent(lookAt);
  }
  // Passes the question on to the renderer part, so it must not be called before Init.
  engine::Bounds GetBounds() const { return renderer->GetBounds(); }
};

// Head-on joint curves: amount 1 is 90 degrees.
engine::AnimationCurve Degrees() { return engine::AnimationCurve::Linear(-2.0f, -180.0f, 2.0f, 180.0f); }

class CreatureKitTest : public EffectsTest {
 protected:
  CreatureKitTest() {
    // Input is shared by the whole process, so touches left by an earlier test are cleared before
    // the dispatcher exists.
    engine::Input::Reset();
    // On a square screen of 1000 pixels, (500, 500) is the middle. The camera stands at z = -10
    // looking along +z, so that point lies over the monster at the origin.
    engine::Screen::SetSize(1000, 1000, 0.0f);
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    dispatcher = GameObject::Create("touch")->AddComponent<zanthe::SimplyTouch>();
    dispatcher->ForceTouchMode = true;
    GameObject::Create("root")->AddComponent<KitRoot>();

    box = std::make_unique<engine::Mesh>("box");
    // Three corners are enough to make the bounds run from -1 to 1 on all three axes; one triangle
    // gives the mesh something to draw.
    box->SetVertices({{-1, -1, -1}, {1, 1, 1}, {1, -1, -1}});
    box->SetTriangles({0, 1, 2}, 0);

    GameObject* body = GameObject::Create("Monster");
    // The monster stays inactive while it is put together, so its parts start up with the renderer
    // group and the head already in place.
    body->SetActive(false);
    // The inner call makes "rig" and the outer one puts geo_GRP below it. The group is thus a
    // grandchild of the monster, and the renderer part has to search deeper than direct children.
    GameObject* geo = GameObject::Create("geo_GRP", GameObject::Create("rig", body->transform())->transform());
    GameObject* skin = GameObject::Create("skin", geo->transform());
    skin->AddComponent<engine::MeshFilter>()->SetSharedMesh(box.get());
    skin->AddComponent<engine::MeshRenderer>();
    head = GameObject::Create("head", body->transform())->transform();
    head->SetLocalPosition({0, 0.5f, 0});
    monster = body->AddComponent<TestMonster>();
    body->SetActive(true);
    Frames(3);  // the dispatcher starts after two frames
  }

  // Queues finger 0 and runs one frame, so the dispatcher has handled the touch on return. A press
  // must be ended by a second call before the next one begins.
  void Touch(engine::TouchPhase phase, engine::Vector2 at) {
    engine::Input::Queue({0, phase, {at.x, at.y}});
    Frame();
  }

  // The head joint posed every frame by a looping animation that holds it unturned.
  void AnimateHead() {
    // The fixture owns the clip, because the animation is handed a bare pointer to it.
    clip = std::make_unique<engine::AnimationClip>("hold");
    clip->wrapMode = engine::WrapMode::Loop;
    for (const char* axis : {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"}) {
      // Both ends of the curve are 0, so the head's angles are written back to zero whenever the
      // animation plays. The look-at turn needs such a fixed pose to start from.
      clip->SetCurve("head", "Transform", axis, engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f));
    }
    auto* animation = monster->gameObject()->AddComponent<engine::Animation>();
    animation->AddClip(clip.get(), "hold");
    animation->Play("hold");
    // Amounts are measured from this transform, here the very joint that is turned.
    monster->lookAt->MonsterHeadPosition = head;
  }

  // Builds a joint on the head with the same curve for both directions, so an amount of 0.5 gives
  // 45 degrees. The type decides which axes the two angles go to.
  MonsterLookAt::LookAtJoint Joint(MonsterLookAt::JointType type) {
    MonsterLookAt::LookAtJoint j;
    j.joint = head;
    j.horizontalTurnCurve = Degrees();
    j.verticalTurnCurve = Degrees();
    j.jointType = type;
    return j;
  }

  zanthe::SimplyTouch* dispatcher = nullptr;
  TestMonster* monster = nullptr;
  engine::Transform* head = nullptr;
  std::unique_ptr<engine::Mesh> box;
  std::unique_ptr<engine::AnimationClip> clip;
};

TEST_F(CreatureKitTest, PartsKnowTheirMonsterAndTheRendererGroup) {
  EXPECT_EQ(monster->renderer->monster.Get(), monster);
  EXPECT_EQ(monster->lookAt->monster.Get(), monster);
  ASSERT_NE(monster->renderer->rendererGroupTransform.Get(), nullptr);
  EXPECT_EQ(monster->renderer->rendererGroupTransform->gameObject()->name(), "geo_GRP");
  EXPECT_EQ(monster->renderer->renderers().size(), 1u);
}

// "Other" has no geo_GRP below it, so the part falls back to its own object as the group and
// collects the renderers of both children.
TEST_F(CreatureKitTest, RendererPartWithoutAGroupTakesEveryRendererBelowItself) {
  GameObject* other = GameObject::Create("Other");
  other->SetActive(false);
  for (const char* name : {"a", "b"}) {
    GameObject* g = GameObject::Create(name, other->transform());
    g->AddComponent<engine::MeshFilter>()->SetSharedMesh(box.get());
    g->AddComponent<engine::MeshRenderer>();
  }
  auto* m = other->AddComponent<TestMonster>();
  other->SetActive(true);
  Frame();
  EXPECT_EQ(m->renderer->rendererGroupTransform.Get(), other->transform());
  EXPECT_EQ(m->renderer->renderers().size(), 2u);
}

TEST_F(CreatureKitTest, ToucherRecordsAPressOnTheMonsterEvenWhenClaimedAndLeavesItUnclaimed) {
  // Minus infinity marks a monster that was never touched, so no real time can be mistaken for it.
  EXPECT_EQ(monster->toucher->GetLastTouchTime(), -std::numeric_limits<float>::infinity());
  // This listener has the highest priority and claims the press before the toucher hears of it.
  testing_support::TouchClaimer::Listen(*dispatcher, zanthe::STTouchPriority::MAX);
  bool claimedSeen = false;
  Touch(engine::TouchPhase::Began, {500, 500});
  // Touch has already run its frame, and the clock still shows that frame's time.
  const float pokedAt = engine::Time::time();
  EXPECT_FLOAT_EQ(monster->toucher->GetLastTouchTime(), pokedAt);
  ASSERT_FALSE(dispatcher->activeTouch().empty());
  claimedSeen = dispatcher->activeTouch().front()->Used;
  EXPECT_TRUE(claimedSeen);  // claimed by the other listener, not taken back
  Touch(engine::TouchPhase::Ended, {500, 500});
  Frames(2);
  // A press beside the monster leaves the time alone.
  Touch(engine::TouchPhase::Began, {950, 950});
  EXPECT_FLOAT_EQ(monster->toucher->GetLastTouchTime(), pokedAt);
  Touch(engine::TouchPhase::Ended, {950, 950});
}

TEST_F(CreatureKitTest, ToucherDoesNotClaimThePress) {
  Touch(engine::TouchPhase::Began, {500, 500});
  ASSERT_FALSE(dispatcher->activeTouch().empty());
  EXPECT_FALSE(dispatcher->activeTouch().front()->Used);
  // Being above 0 sets a recorded press apart from the initial minus infinity.
  EXPECT_GT(monster->toucher->GetLastTouchTime(), 0.0f);
  Touch(engine::TouchPhase::Ended, {500, 500});
}

TEST_F(CreatureKitTest, DestroyedMonsterLeavesTheDispatcher) {
  // The count is compared rather than fixed, since other delegates may be registered.
  const std::size_t before = dispatcher->touchDelegates().size();
  engine::Object::Destroy(monster->gameObject());
  // The destroyed monster is gone once the frame has run. From here on the monster pointer must
  // not be used, so the test asks the dispatcher alone.
  Frame();
  EXPECT_EQ(dispatcher->touchDelegates().size(), before - 1);
  Touch(engine::TouchPhase::Began, {500, 500});  // nothing reaches the gone part
  Touch(engine::TouchPhase::Ended, {500, 500});
}

// Amounts are in units of 90 degrees. Horizontal is positive to the right, and vertical is
// negative for a target above the head.
struct AmountCase {
  Vector3 target;  // from the head
  float horizontal;
  float vertical;
};

class LookAtAmountTest : public CreatureKitTest, public ::testing::WithParamInterface<AmountCase> {};

// The target amounts jump to their values in the first frame; it is the current amounts that ease.
// Adding one step forward here cancels the step that the look-at subtracts, leaving exactly the
// offset in the case.
TEST_P(LookAtAmountTest, TargetAmountsFromTheHead) {
  const AmountCase c = GetParam();
  monster->lookAt->MonsterHeadPosition = head;
  // The monster faces +z; the forward step is taken off the offset.
  monster->lookAt->LookAtPosition(head->position() + c.target + Vector3::Forward(), 1.0f, false);
  Frame();
  EXPECT_NEAR(monster->lookAt->targetTurnAmountHorizontal(), c.horizontal, 1e-5f);
  EXPECT_NEAR(monster->lookAt->targetTurnAmountVertical(), c.vertical, 1e-5f);
  EXPECT_TRUE(monster->lookAt->IsLookingAt());
}

// {1, 0, 1} lies 45 degrees to the right, which is 0.5, and {2, 0, 0} lies at 90 degrees, which is
// 1. {0, 1, 1} lies 45 degrees up and gives -0.5.
INSTANTIATE_TEST_SUITE_P(Targets, LookAtAmountTest,
                         ::testing::Values(AmountCase{{0, 0, 3}, 0.0f, 0.0f}, AmountCase{{2, 0, 0}, 1.0f, 0.0f},
                                           AmountCase{{-2, 0, 0}, -1.0f, 0.0f},
                                           AmountCase{{0, 1, 1}, 0.0f, -0.5f},
                                           AmountCase{{1, 0, 1}, 0.5f, 0.0f}));

TEST_F(CreatureKitTest, TimedLookRunsOutAndTheAmountsEaseBack) {
  GameObject* finger = GameObject::Create("finger");
  // Less the forward step the offset is (3, 0, 0), straight to the right, so the amount heads for
  // 1.
  finger->transform()->SetPosition(head->position() + Vector3(3, 0, 1));
  monster->lookAt->MonsterHeadPosition = head;
  monster->lookAt->LookAtTransform(finger->transform(), 0.5f, false);
  Frames(4);
  EXPECT_TRUE(monster->lookAt->IsLookingAt());
  const float turned = monster->lookAt->currentTurnAmountHorizontal();
  EXPECT_GT(turned, 0.5f);
  // Each frame the amount closes dt x turnSpeed of the gap.
  Frames(4);  // 0.5 s in all
  EXPECT_FLOAT_EQ(monster->lookAt->lookAtTime(), 0.0f);
  // The look ends in the frame that finds no time left, one after the frame that used it up.
  Frame();
  EXPECT_FALSE(monster->lookAt->IsLookingAt());
  EXPECT_LT(monster->lookAt->currentTurnAmountHorizontal(), turned);
  Frames(40);
  EXPECT_NEAR(monster->lookAt->currentTurnAmountHorizontal(), 0.0f, 1e-4f);
}

TEST_F(CreatureKitTest, IndefiniteLookKeepsLookingUntilReplaced) {
  GameObject* finger = GameObject::Create("finger");
  finger->transform()->SetPosition({2, 0, 5});
  monster->lookAt->LookAtTransform(finger->transform(), 0.25f, true);
  Frames(30);
  EXPECT_TRUE(monster->lookAt->IsLookingAt());
  // An indefinite look does not count down: 30 frames outlast the 0.25 s many times over, yet the
  // time is unchanged.
  EXPECT_FLOAT_EQ(monster->lookAt->lookAtTime(), 0.25f);
  // A new call replaces the target, the time and the indefinite flag together. Two frames use up
  // its 0.1 s and the third ends the look.
  monster->lookAt->LookAtPosition({0, 0, 5}, 0.1f, false);
  Frames(3);
  EXPECT_FALSE(monster->lookAt->IsLookingAt());
}

TEST_F(CreatureKitTest, VanishedTargetFallsBackToTheLastPointWhileTheTimeRunsOut) {
  GameObject* finger = GameObject::Create("finger");
  finger->transform()->SetPosition(head->position() + Vector3(2, 0, 1));
  monster->lookAt->MonsterHeadPosition = head;
  monster->lookAt->LookAtTransform(finger->transform(), 0.5f, true);
  Frames(2);
  const float aimed = monster->lookAt->targetTurnAmountHorizontal();
  // Deactivating the finger is enough to count as vanished; it need not be destroyed. The last
  // point seen keeps the target amount where it was.
  finger->SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(monster->lookAt->targetTurnAmountHorizontal(), aimed);
  EXPECT_FLOAT_EQ(monster->lookAt->lookAtTime(), 0.5f - kFrame);  // indefinite, yet counting down
  // Seven frames use up the rest of the 0.5 s, and the eighth ends the look.
  Frames(8);
  EXPECT_FALSE(monster->lookAt->IsLookingAt());
}

TEST_F(CreatureKitTest, WeightZeroLeavesTheAnimatedPoseAndWeightIsClamped) {
  AnimateHead();
  monster->lookAt->LookAtJoints.push_back(Joint(MonsterLookAt::JointType::Head));
  // The offset less the forward step is (1, 0, 1): 45 degrees, an amount of 0.5, and 45 degrees
  // again from the curve.
  monster->lookAt->LookAtPosition(head->position() + Vector3(1, 0, 2), 10.0f, true);
  monster->lookAt->SetLookAtWeight(0.0f);
  Frames(5);
  // With weight 0 the head keeps the animation's exact zero pose, and the current amount does not
  // build up behind it either.
  EXPECT_EQ(head->rotation(), Quaternion::Identity());
  EXPECT_FLOAT_EQ(monster->lookAt->currentTurnAmountHorizontal(), 0.0f);
  monster->lookAt->SetLookAtWeight(1.5f);  // acts as 1
  // The amount eases towards its target, so the angle is read after it has had time to settle. A
  // weight that was not clamped would not end at 45.
  Frames(60);
  EXPECT_NEAR(head->eulerAngles().y, 45.0f, 0.05f);
}

TEST_F(CreatureKitTest, PoseRewrittenEachFrameGivesNoCumulativeSpin) {
  AnimateHead();
  monster->lookAt->LookAtJoints.push_back(Joint(MonsterLookAt::JointType::Head));
  monster->lookAt->LookAtPosition(head->position() + Vector3(1, 0, 2), 10.0f, true);
  Frames(60);
  const float settled = head->eulerAngles().y;
  EXPECT_NEAR(settled, 45.0f, 0.05f);
  Frames(30);
  // If the turn were added to the result of the frame before, 30 more frames would carry the head
  // far past 45. The animation resets the pose in between, so the angle holds still.
  EXPECT_NEAR(head->eulerAngles().y, settled, 1e-3f);
}

TEST_F(CreatureKitTest, EyesTurnByTheirOwnAxes) {
  AnimateHead();
  monster->lookAt->LookAtJoints.push_back(Joint(MonsterLookAt::JointType::EyeLeft));
  MonsterLookAt::LookAtJoint ignored = Joint(MonsterLookAt::JointType::Spine);
  // The ignored joint uses the same head transform, so any turn from it would show in the rotation
  // checked below.
  ignored.ignoreJoint = true;
  monster->lookAt->LookAtJoints.push_back(ignored);
  monster->lookAt->LookAtPosition(head->position() + Vector3(1, 0, 2), 10.0f, true);
  Frames(60);
  // Left eye: (-vertical, 0, horizontal).
  EXPECT_EQ(head->rotation(), Quaternion::Euler(0, 0, 45));
}

}  // namespace
}  // namespace effects_test
