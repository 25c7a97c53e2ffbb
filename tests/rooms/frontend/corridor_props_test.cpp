// The corridors' touchable props: flowers that play notes, and the grid the props are laid on.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "rooms/frontend/hanging_phys_objects.h"
#include "rooms/frontend/jungle_flower.h"
#include "rooms/frontend/neat_grid.h"
#include "rooms/frontend/sliding_door.h"
#include "rooms/frontend/tree_monster.h"
#include "engine/animation/animation.h"
#include "engine/base/time.h"
#include "tests/rooms/frontend/door_test_support.h"

using namespace zanthe;
using Sounds = std::vector<std::string>;

namespace {

// Puts corridor props in front of a test camera, drives them with simulated fingers and checks
// sounds, particle drift, colliders and timers. The flower, utensil and tree monster tests share
// the door scene: they build their objects, wire the references, call Start, and then tap or drag
// by pixel. A finger that a prop gives up is recorded in walk->given, which is how the tests see a
// touch pass on to the player. The grid test needs no touches and runs on a bare runtime.
class JungleFlowerTest : public door_test::DoorScene {
 protected:
  JungleFlowerTest() {
    // Two blossoms: at the origin (pixel 500, 500) and 3 units up (pixel 500, 760 or so).
    engine::GameObject* f = engine::GameObject::Create("flower");
    auto* low = f->AddComponent<engine::SphereCollider>();
    engine::GameObject* top = engine::GameObject::Create("blossom");
    top->transform()->SetPosition({0, 3, 0});
    auto* high = top->AddComponent<engine::SphereCollider>();
    flower = f->AddComponent<JungleFlower>();
    // Colliders and notes pair up by index: the low blossom plays F#4 and the high one gets the
    // name that is in no table.
    flower->colliders = {low, high};
    flower->notes = {"F#4", "no such note"};
    engine::GameObject* m = engine::GameObject::Create("flowers");
    manager = m->AddComponent<JungleFlowerManager>();
    // Six effects give the valid indices 0 to 5, so a note that transposes to 6 runs past the end.
    for (int i = 0; i < 6; ++i) manager->soundEffectsOnTouch.emplace_back(Effect("note" + std::to_string(i)));
    manager->jungleFlowers.emplace_back(flower);
    manager->transposeNote = 1;
    pollen = engine::GameObject::Create("pollen")->AddComponent<engine::ParticleSystem>();
    manager->pollenOnTouch = pollen;
    window = MakeDoor<SlidingDoor>();
    window->transform()->SetPosition({6, -6, 0});  // out of the flowers' way
    manager->window = window;
    // Runs last, so that the frames it plays find every reference already set.
    Start();
  }
  // Turns a world point into the screen pixel a finger would touch, so the tests can name blossoms
  // by their position.
  engine::Vector2 Pixel(const engine::Vector3& p) const {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  JungleFlower* flower = nullptr;
  JungleFlowerManager* manager = nullptr;
  engine::ParticleSystem* pollen = nullptr;
  SlidingDoor* window = nullptr;
};

}  // namespace

TEST_F(JungleFlowerTest, ATouchedBlossomPlaysItsNoteTransposedAndAMissingNoteIsSemitoneZero) {
  Tap(Pixel({0, 3, 0}));
  NewSounds();
  EXPECT_EQ(sounds, (Sounds{"note1"})) << "semitone 0 plus the transposition";
  Tap(Pixel({0, 0, 0}));
  NewSounds();
  EXPECT_EQ(sounds, (Sounds{"note1", "note5"})) << "F#4 is 5; 6 is past the table, so its last";
  EXPECT_TRUE(manager->activeTouches().empty()) << "released fingers are let go";
}

TEST_F(JungleFlowerTest, PollenDriftsSidewaysOnlyThroughAnOpenWindow) {
  Tap(Pixel({0, 0, 0}));
  EXPECT_FLOAT_EQ(pollen->forceOverLifetime.x.constant, 0.0f) << "closed: no drift";
  Tap(Pixel({6, -6, 0}));  // the window opens
  // 60 frames of 0.02 s are 1.2 s, more than the door's 0.5 s opening time.
  Run(60);
  // A fully open door reports 1.001 and not 1, which is why "greater than 1" means the opening has
  // finished.
  ASSERT_GT(window->GetOpenAmount(), 1.0f);
  Tap(Pixel({0, 0, 0}));
  EXPECT_NEAR(pollen->forceOverLifetime.x.constant, -2.5f, 0.01f) << "open: air blows through";
}

TEST_F(JungleFlowerTest, AFingerThatMovesOnFromABlossomGoesToThePlayersWalk) {
  engine::Vector2 at = Pixel({0, 0, 0});
  Press(at);
  ASSERT_EQ(manager->activeTouches().size(), 1u);
  // Four moves of 20 pixels make 80, nearly one world unit at about 87 pixels per unit (3 units
  // span some 260).
  for (int i = 0; i < 4; ++i) {
    at.x += 20;
    Touch(engine::TouchPhase::Moved, at);
  }
  EXPECT_TRUE(manager->activeTouches().empty());
  // One entry, although the finger moved four times: it is handed over once.
  ASSERT_EQ(walk->given.size(), 1u);
  Release(at);
}

TEST(NeatGridTest, EveryPointOfACellAnswersThatCellAndPointsOutsideAnswerNone) {
  testing_support::GameSandbox sandbox{"grid", ""};
  engine::Runtime runtime{engine::RuntimeOptions{0.02f}};
  engine::GameObject* g = engine::GameObject::Create("grid");
  g->transform()->SetPosition({1, 2, 3});
  NeatGrid* grid = g->AddComponent<NeatGrid>();
  grid->gridX = 4;
  grid->gridY = 2;
  grid->gridZ = 3;
  // 8 x 4 x 6 split into 4 x 2 x 3 cells makes each cell a cube of side 2.
  grid->gridSize = {8, 4, 6};
  runtime.Frame(0.02f);
  runtime.Frame(0.02f);
  ASSERT_EQ(grid->GetTotalCells(), 24);
  EXPECT_EQ(grid->gridCells.size(), 24u);
  for (int i = 0; i < grid->GetTotalCells(); ++i) {
    const engine::Vector3 centre = grid->EvaluateCellPositionFromIndex(i);
    EXPECT_EQ(grid->EvaluateCellIndexFromPosition(centre), i);
    // A cell reaches 1 unit from its centre on each axis, so 0.9 stays inside while coming close
    // to two opposite corners.
    for (const engine::Vector3& off : {engine::Vector3{-0.9f, -0.9f, -0.9f}, engine::Vector3{0.9f, 0.9f, 0.9f}}) {
      EXPECT_EQ(grid->EvaluateCellIndexFromPosition(centre + off), i) << "cell " << i << " near its corner";
    }
  }
  // The box is centred on the grid's position: x = 1 with a half width of 4 ends at 5, and 5.01 is
  // outside.
  EXPECT_EQ(grid->EvaluateCellIndexFromPosition({1 + 4.01f, 2, 3}), -1) << "just outside the box";
  EXPECT_EQ(grid->EvaluateCellIndexFromPosition({1, 2 - 2.01f, 3}), -1);
  // The last of the 24 cells has index 23, so index 99 gives that cell's position.
  EXPECT_EQ(grid->EvaluateCellPositionFromIndex(99), grid->EvaluateCellPositionFromIndex(23)) << "clamped";
  grid->gridX = 0;
  grid->gridY = 500;
  // The cell counts are brought into 1 to 100 when a frame runs, not when they are assigned.
  runtime.Frame(0.02f);
  EXPECT_EQ(grid->gridX, 1);
  EXPECT_EQ(grid->gridY, 100);
  runtime.Shutdown();
}

namespace {

class HangingObjectsTest : public door_test::DoorScene {
 protected:
  HangingObjectsTest() {
    engine::GameObject* area = engine::GameObject::Create("utensils");
    area->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});
    engine::GameObject* pusher = engine::GameObject::Create("pusher");
    auto* sphere = pusher->AddComponent<engine::SphereCollider>();
    // Kinematic, so the pusher goes where its transform is put and the utensils cannot knock it
    // back.
    pusher->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    group = area->AddComponent<HangingPhysObjectsGroup>();
    group->touchAreaCollider = area->GetComponent<engine::BoxCollider>();
    group->touchMover = pusher->transform();
    group->touchMoveCollider = sphere;
    Start();
  }
  float Radius() const { return group->touchMoveCollider->radius(); }

  HangingPhysObjectsGroup* group = nullptr;
};

}  // namespace

TEST_F(HangingObjectsTest, AFastSwipeWalksThePlayerAndASlowPushMovesTheUtensils) {
  engine::Vector2 at{500, 500};
  Press(at);
  ASSERT_TRUE(group->Holds());
  EXPECT_TRUE(group->touchMoveCollider->enabled());
  at.x += 30;  // 3% of the screen in the first frame: past a threshold that starts at 0
  Touch(engine::TouchPhase::Moved, at);
  EXPECT_FALSE(group->Holds());
  EXPECT_EQ(walk->given.size(), 1u);
  EXPECT_FALSE(group->touchMoveCollider->enabled());
  Release(at);

  at = {500, 500};
  Press(at);
  // The wait matters: the allowed travel grows with the time the finger has been down, so the same
  // drag made at once would count as a swipe.
  Run(25);  // half a second: the threshold has grown to a quarter of the screen
  for (int i = 0; i < 10; ++i) {
    at.x += 15;  // 15% in all
    Touch(engine::TouchPhase::Moved, at);
  }
  EXPECT_TRUE(group->Holds()) << "a slow push stays with the utensils";
  // Still the single entry from the first swipe; the slow push added none.
  EXPECT_EQ(walk->given.size(), 1u);
  EXPECT_FLOAT_EQ(Radius(), HangingPhysObjectsGroup::kMaxPushRadius) << "the pusher has grown to its full size";
  Release(at);
  EXPECT_FALSE(group->Holds());
  EXPECT_FLOAT_EQ(Radius(), 0.0f);
}

using TreeMonsterTest = door_test::DoorScene;

TEST_F(TreeMonsterTest, TheTreeMonsterReactsToATapOnceThenClimbsAwayAndLooksBackBeforeItCanBeTappedAgain) {
  engine::GameObject* m = engine::GameObject::Create("tree monster");
  m->transform()->SetPosition({0, 0, -1});  // in front of the utensils
  m->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 1});
  auto* anim = m->AddComponent<engine::Animation>();
  m->AddComponent<TreeMonster>();
  auto* tree = m->AddComponent<TreeMonsterAnimation>();
  tree->animationRef = anim;
  tree->animOnTouch = Clip("onTouch", 1.0f);
  tree->animClimb = Clip("climb", 2.0f);
  tree->animIdle = Clip("idle", 1.0f);
  // Clips are registered under their own names, which is what lets the test ask for "onTouch" by
  // name below.
  for (auto* c : {tree->animOnTouch.Get(), tree->animClimb.Get(), tree->animIdle.Get()}) anim->AddClip(c, c->name());
  tree->_soundEffect = Effect("treeTouch");
  Start();
  Tap();
  NewSounds();
  EXPECT_EQ(sounds, (Sounds{"treeTouch"}));
  EXPECT_TRUE(anim->IsPlaying("onTouch"));
  const float again = tree->_timeToTouchAgain;
  // The two bounds come to 3.9 and 7.1 seconds: fixed parts of 1 and 2 seconds, a part that may
  // last from 1 to 4, and a tenth of slack.
  EXPECT_GE(again - engine::Time::time(), 1.0f + 1.0f + 2.0f - 0.1f);
  EXPECT_LE(again - engine::Time::time(), 1.0f + 4.0f + 2.0f + 0.1f);
  Run(5);
  Tap();
  NewSounds();
  EXPECT_EQ(sounds.size(), 1u) << "a second tap before it is back runs only the prop's own reaction";
  // An unchanged deadline shows that the early tap did not restart the wait.
  EXPECT_EQ(tree->_timeToTouchAgain, again);
  Run(50);
  EXPECT_LT(tree->_lookAtT, 1.0f) << "it looks away while it is busy";
  // Stops just short of the deadline, so the look back is seen before the monster can be tapped;
  // the ten frames after it cross the deadline.
  StepTo(again - 0.05f);
  EXPECT_GT(tree->_lookAtT, 0.0f) << "and back from a second before it can be tapped";
  Run(10);
  Tap();
  NewSounds();
  EXPECT_EQ(sounds.size(), 2u) << "and then it reacts again";
}
