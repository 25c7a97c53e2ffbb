// Rooms placing the player: at the door back to the previous level, or at a transform.
#include <gtest/gtest.h>

#include <cmath>

#include "core/character/character.h"
#include "core/game/room.h"
#include "core/level/level_loader_collider.h"
#include "core/level/level_manager.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "tests/core/rails/rail_test_support.h"
#include "tests/support/game_sandbox.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The test sets where this door leads and which first step it asks for, and reads back the opening
// requests it received.
class TestDoor : public engine::Behaviour, public IRoomDoor {
  ENGINE_OBJECT(TestDoor, engine::Behaviour)
 public:
  LevelLoaderCollider* loader = nullptr;
  FirstStepMoveDirection direction = FirstStepMoveDirection::None;
  // Pairs of open amount and delay, in the order of the calls.
  std::vector<std::pair<float, float>> openings;

  LevelLoaderCollider* ConnectedLevelLoader() const override { return loader; }
  FirstStepMoveDirection GetFirstStepMoveDirection() const override { return direction; }
  void SetAsOpenAndClose(float openAmount, float delay) override { openings.emplace_back(openAmount, delay); }
};

// The spline runs straight along x from 0 to 10, so a spline time is x / 10 and the closest point
// to any place beside it just drops y and z. Expected values below follow from that.
class PlayerPlacementTest : public ::testing::Test {
 protected:
  PlayerPlacementTest() {
    levels = engine::GameObject::Create("levels")->AddComponent<LevelManager>();
    room = engine::GameObject::Create("room")->AddComponent<Room>();
    engine::GameObject* path = engine::GameObject::Create("navigation");
    spline = path->AddComponent<FerrowSpline>();
    rail_test::SetPolyline(*spline, {{0, 0, 0}, {10, 0, 0}});
    keys = path->AddComponent<SplineExtensionDirectionVector>();
    // One key at each end: facing +z at time 0 and +x at time 1. Between them the facing at time t
    // is (t, 0, 1 - t), normalised.
    keys->directionVectors = std::vector<DirectionVector>(2);
    (*keys->directionVectors)[0].direction = {0, 0, 1};
    (*keys->directionVectors)[1].time = 1.0f;
    (*keys->directionVectors)[1].direction = {1, 0, 0};
    engine::GameObject* playerObject = engine::GameObject::Create("player");
    // Well off the spline, so that any placement, even at the nearest point (5, 0, 0), shows as a
    // move.
    playerObject->transform()->SetPosition(start);
    walk = playerObject->AddComponent<MovementControllerRail>();
    player = playerObject->AddComponent<Character>();
    player->movement = walk;
    hall.levelName = "Hall";
    passage.levelName = "Passage";
    // Two doors lead to the passage, at x = 3 and x = 6, so the tests can tell which one is
    // chosen.
    doors = {MakeDoor({8, 0, 1}, &hall), MakeDoor({3, 0, 2}, &passage), MakeDoor({6, 0, 2}, &passage)};
    Frames(3);
  }
  // The levels are declared after the runtime and would be destroyed before it. Shutting down here
  // ends the run while the levels that the door loaders point to still exist.
  ~PlayerPlacementTest() override { runtime.Shutdown(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
  }
  IRoomDoor* MakeDoor(const Vector3& at, LevelData* level) {
    engine::GameObject* object = engine::GameObject::Create("door");
    object->transform()->SetPosition(at);
    auto* door = object->AddComponent<TestDoor>();
    door->loader = object->AddComponent<LevelLoaderCollider>();
    door->loader->levelToLoad = level;
    return door;
  }
  // The cast holds because MakeDoor fills the whole list, and it makes nothing but TestDoor.
  TestDoor* Door(int i) const { return static_cast<TestDoor*>(doors[static_cast<std::size_t>(i)]); }
  // The developer tools' direct load, with no scene to load here: `at` becomes the current
  // level and its connected level, `from`, the previous one.
  void ArriveFrom(LevelData* from, LevelData* at) {
    // Set before the load, which takes the previous level from this link.
    at->connectedPreviousLevel = from;
    levels->levels = {at};
    levels->DebugLoadLevel(0);
    // A failure here leaves only this helper, not the calling test, so callers that depend on the
    // previous level assert it themselves.
    ASSERT_EQ(LevelManager::GetCurrentLevel(), at);
  }

  testing_support::GameSandbox sandbox{"placement", ""};
  engine::Runtime runtime;
  const Vector3 start{5, 5, 5};
  LevelManager* levels = nullptr;
  Room* room = nullptr;
  FerrowSpline* spline = nullptr;
  SplineExtensionDirectionVector* keys = nullptr;
  MovementControllerRail* walk = nullptr;
  Character* player = nullptr;
  LevelData hall;
  LevelData passage;
  LevelData cellar;
  std::vector<IRoomDoor*> doors;
};

}  // namespace

TEST_F(PlayerPlacementTest, TheDoorWithALevelIsTheFirstLeadingThere) {
  // The leading null checks that gaps in the list are skipped rather than read.
  std::vector<IRoomDoor*> withGaps = {nullptr, doors[0], doors[1], doors[2]};
  EXPECT_EQ(Room::GetDoorWithLevel(&passage, withGaps), doors[1]);
  EXPECT_EQ(Room::GetDoorWithLevel(&hall, withGaps), doors[0]);
  EXPECT_EQ(Room::GetDoorWithLevel(&cellar, withGaps), nullptr);
  EXPECT_EQ(Room::GetDoorWithLevel(&hall, {}), nullptr);
}

TEST_F(PlayerPlacementTest, WithoutAPreviousLevelOrItsDoorNothingMoves) {
  // No level has been loaded yet, so there is no previous one. The second call below has a
  // previous level, the cellar, but no door leads to it.
  room->SetPlayerToDoor(player, spline, keys, doors);
  testing_support::ExpectNear(player->transform()->position(), start);
  ArriveFrom(&cellar, &hall);
  ASSERT_EQ(LevelManager::GetPreviousLevel(), &cellar);
  room->SetPlayerToDoor(player, spline, keys, doors);
  testing_support::ExpectNear(player->transform()->position(), start);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Door(i)->openings.empty());
}

// Door 1 stands at (3, 0, 2), so the player lands at (3, 0, 0), spline time 0.3.
TEST_F(PlayerPlacementTest, ThePlayerStandsOnTheSplineAtTheDoorBackAndStepsAway) {
  Door(1)->direction = FirstStepMoveDirection::Left;
  ArriveFrom(&passage, &hall);
  ASSERT_EQ(LevelManager::GetPreviousLevel(), &passage);
  room->SetPlayerToDoor(player, spline, keys, doors);
  testing_support::ExpectNear(player->transform()->position(), {3, 0, 0}, 1e-3f);
  EXPECT_NEAR(walk->GetPlayerSplineTime(), 0.3f, 1e-3f);
  // The two keys blended at time 0.3: 0.3 of +x and 0.7 of +z.
  const Vector3 look = Vector3(0.3f, 0, 0.7f).Normalized();
  testing_support::ExpectNear(player->transform()->forward(), look, 1e-3f);
  EXPECT_EQ(walk->firstStepMoveDirection(), FirstStepMoveDirection::Left);
  ASSERT_EQ(Door(1)->openings.size(), 1u);
  // The door is asked to stand half open, without delay.
  EXPECT_EQ(Door(1)->openings[0], std::make_pair(0.5f, 0.0f));
  EXPECT_TRUE(Door(2)->openings.empty()) << "only the first door to the level";
  // The target is the door's own position, not the point on the spline where the player stands.
  testing_support::ExpectNear(levels->GetTargetPosition(), {3, 0, 2});
}

// With a fair choice, 400 tries give about 200 for each side with a standard deviation of 10, so
// the bound of 140 lies six deviations out and chance failures are negligible.
TEST_F(PlayerPlacementTest, ARandomFirstStepGoesLeftOrRightAboutEquallyOften) {
  Door(1)->direction = FirstStepMoveDirection::Random;
  ArriveFrom(&passage, &hall);
  int left = 0;
  int right = 0;
  for (int i = 0; i < 400; ++i) {
    room->SetPlayerToDoor(player, spline, keys, doors);
    left += walk->firstStepMoveDirection() == FirstStepMoveDirection::Left ? 1 : 0;
    right += walk->firstStepMoveDirection() == FirstStepMoveDirection::Right ? 1 : 0;
  }
  // A sum of 400 shows that the random choice is settled before it reaches the walk: neither None
  // nor Random is ever recorded.
  EXPECT_EQ(left + right, 400);
  EXPECT_GT(left, 140);
  EXPECT_GT(right, 140);
}

TEST_F(PlayerPlacementTest, ATransformPlacesThePlayerAtItsClosestSplinePoint) {
  engine::GameObject* marker = engine::GameObject::Create("marker");
  // Off the spline in both y and z; the closest point is (7, 0, 0) at time 0.7, where the facing
  // is 0.7 of +x and 0.3 of +z.
  marker->transform()->SetPosition({7, 3, -1});
  room->SetPlayerToTransform(player, spline, keys, marker->transform());
  testing_support::ExpectNear(player->transform()->position(), {7, 0, 0}, 1e-3f);
  EXPECT_NEAR(walk->GetPlayerSplineTime(), 0.7f, 1e-3f);
  testing_support::ExpectNear(player->transform()->forward(), Vector3(0.7f, 0, 0.3f).Normalized(), 1e-3f);
  // A missing transform, player or spline makes the call do nothing, so the player stays where the
  // valid call put it.
  room->SetPlayerToTransform(player, spline, keys, nullptr);
  room->SetPlayerToTransform(nullptr, spline, keys, marker->transform());
  room->SetPlayerToTransform(player, nullptr, keys, marker->transform());
  testing_support::ExpectNear(player->transform()->position(), {7, 0, 0}, 1e-3f);
}
