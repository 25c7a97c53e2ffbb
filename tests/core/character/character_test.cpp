// The player character: camera look-at weighting and return, state, and the pose it passes on.
#include <cmath>

#include "core/character/character.h"
#include "core/rails/movement_controller_rail.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/render/camera.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Two quaternions q and -q stand for the same rotation, so the sign of the dot product is dropped.
// The cap at 1 keeps rounding from giving acos an argument it answers with NaN. Rotations a
// quarter turn apart have a dot of about 0.707, whose acos is 45 degrees, doubled to 90.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  return 2.0f * std::acos(std::min(std::fabs(Quaternion::Dot(a, b)), 1.0f)) * engine::Mathf::Rad2Deg;
}

// The eye is a child of a player turned 90 degrees, so a look-at that mixed up world and local
// rotation would fail these tests.
class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() {
    engine::GameObject* object = engine::GameObject::Create("Player");
    object->transform()->SetPosition({1, 0, 1});
    object->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    engine::GameObject* camObject = engine::GameObject::Create("Eye", object->transform());
    camObject->transform()->SetLocalPosition({0, 1.5f, 0});
    camObject->transform()->SetLocalRotation(rest);
    camera = camObject->AddComponent<engine::Camera>();
    look = object->AddComponent<CharacterCamera>();
    look->cam = camera;
    walk = object->AddComponent<MovementControllerRail>();
    character = object->AddComponent<Character>();
    character->movement = walk;
    character->characterCamera = look;
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
  }
  // Local rather than world rotation, because the rest pose is defined relative to the player.
  Quaternion Local() const { return camera->transform()->localRotation(); }

  // Declared first, so it exists before the constructor body creates any object and outlives the
  // other members.
  engine::Runtime runtime;
  const Quaternion rest = Quaternion::Euler(10, 0, 0);
  engine::Camera* camera = nullptr;
  CharacterCamera* look = nullptr;
  MovementControllerRail* walk = nullptr;
  Character* character = nullptr;
};

}  // namespace

TEST_F(CharacterTest, ATargetTenUnitsAwayLeavesTheRestPoseWhileRotatingStaysOn) {
  // The horizontal distance is 10, past the outer limit of 7, so the look has no weight although
  // the target is accepted.
  character->LookAt(camera->transform()->position() + Vector3(10, 3, 0));
  Frames(120);
  EXPECT_TRUE(look->isRotatingCamera());
  EXPECT_LT(AngleBetween(Local(), rest), 0.01f);
  EXPECT_EQ(character->state(), Character::State::SolvePuzzle);
}

TEST_F(CharacterTest, TheLookWeightFallsFromFullWithinTwoUnitsToNoneBeyondSeven) {
  struct Case {
    Vector3 offset;
    float weight;
  };
  // Weight depends on horizontal distance only: 4 units straight up still counts as full, where a
  // distance in space would give (7 - 4) / 5 = 0.6. At 4.5 units sideways it is (7 - 4.5) / (7 -
  // 2) = 0.5.
  const Case cases[] = {{{0, 4, 0}, 1.0f}, {{0, 0, 1.5f}, 1.0f}, {{-4.5f, 0, 0}, 0.5f}, {{0, 0, 8}, 0.0f}};
  // The cases share one character and start from the pose the last one left, so each gets four
  // seconds to settle.
  for (const Case& c : cases) {
    const Vector3 target = camera->transform()->position() + c.offset;
    character->LookAt(target);
    Frames(240);
    // LookRotation gives a world rotation; the inverse of the player's rotation brings it into the
    // space of the camera's parent.
    const Quaternion full = Quaternion::Inverse(character->transform()->rotation()) *
                            Quaternion::LookRotation(c.offset, Vector3::Up());
    const Quaternion expected = Quaternion::Slerp(rest, full, c.weight);
    EXPECT_LT(AngleBetween(Local(), expected), 0.05f) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
  }
  // Straight above: the camera looks up.
  character->LookAt(camera->transform()->position() + Vector3(0, 4, 0));
  Frames(240);
  // Comparing only the forward direction leaves out roll, which looking straight up does not
  // determine.
  EXPECT_NEAR(Vector3::Dot(camera->transform()->forward(), Vector3::Up()), 1.0f, 1e-3f);
}

TEST_F(CharacterTest, StopLookAtReturnsToRestAndStopsButKeepsTheState) {
  character->LookAt(camera->transform()->position() + Vector3(1, 1, 0));
  Frames(60);
  // Without a clear departure from rest first, the return checked below would prove nothing.
  ASSERT_GT(AngleBetween(Local(), rest), 10.0f);
  character->StopLookAt();
  // The lock is gone at once, before another frame runs; the turn back takes further frames.
  EXPECT_FALSE(look->hasLockedView());
  int frames = 0;
  // The limit of 600 frames turns a camera that never stops into a failure instead of a hang.
  while (look->isRotatingCamera() && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(look->isRotatingCamera());
  // It stops at the quaternion equality test (dot within 1e-6 of 1, about 0.16 degrees) or within 0.1.
  EXPECT_LE(AngleBetween(Local(), rest), 0.17f);
  EXPECT_EQ(character->state(), Character::State::SolvePuzzle);
}

TEST_F(CharacterTest, PlacingTheCharacterMovesItsObjectAndTheWalkRecord) {
  const Quaternion facing = Quaternion::Euler(0, -45, 0);
  character->SetRailMovementInfo(0.25f, {3, 0, 7}, facing);
  testing_support::ExpectNear(character->transform()->position(), {3, 0, 7});
  EXPECT_LT(AngleBetween(character->transform()->rotation(), facing), 0.01f);
  EXPECT_EQ(walk->GetPlayerSplineTime(), 0.25f);
  testing_support::ExpectNear(walk->railMovementInfo().position, {3, 0, 7});
  character->SetFirstStepMovement(FirstStepMoveDirection::Left);
  EXPECT_EQ(walk->firstStepMoveDirection(), FirstStepMoveDirection::Left);
  EXPECT_EQ(walk->firstStepCurrentTime(), 0.0f);
  EXPECT_FALSE(character->IsLockedInPosition());
  character->LockToPosition({0, 0, 0}, Quaternion::Identity());
  EXPECT_FALSE(character->IsLockedInPosition());
}

// Neither movement nor characterCamera is set. The object still moves and the state still changes,
// since those belong to the character itself; only what would be passed on is dropped.
TEST_F(CharacterTest, ACharacterWithoutPartsIgnoresEveryCall) {
  Character* bare = engine::GameObject::Create("bare")->AddComponent<Character>();
  bare->SetRailMovementInfo(0.5f, {1, 2, 3}, Quaternion::Identity());
  bare->SetFirstStepMovement(FirstStepMoveDirection::Right);
  bare->LookAt({0, 0, 0});
  bare->StopLookAt();
  bare->StartTouchFromElsewhere(nullptr);
  testing_support::ExpectNear(bare->transform()->position(), {1, 2, 3});
  EXPECT_EQ(bare->state(), Character::State::SolvePuzzle);
  EXPECT_FALSE(bare->IsLockedInPosition());
}
