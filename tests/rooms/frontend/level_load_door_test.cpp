// A door that loads the level behind it once opened far enough: during a drag past 0.8, on a
// release above 0.2, or after a tap; below that a release shuts it, and once it has asked it
// ignores every later finger.
#include <gtest/gtest.h>

#include "core/level/level_data.h"
#include "core/level/level_loader_collider.h"
#include "rooms/frontend/level_load_door_on_open.h"
#include "tests/rooms/frontend/door_test_support.h"

using namespace zanthe;

namespace {

constexpr engine::Vector2 kOnDoor{500, 600};

class LevelLoadDoorTest : public door_test::DoorScene {
 protected:
  LevelLoadDoorTest() {
    target.levelName = "Behind";
    LevelLoaderCollider* loader = engine::GameObject::Create("loader")->AddComponent<LevelLoaderCollider>();
    loader->levelToLoad = &target;
    door = MakeDoor<LevelLoadDoorOnOpen>();
    door->connectedLevelLoader = loader;
    Start();
  }
  bool Loading() const { return levels->GetLoadingLevelData() == &target; }
  // Presses, drags down (which opens) far enough for a drag amount of `amount` and rests
  // until the door stands there.
  engine::Vector2 DragOpenTo(float amount) {
    engine::Vector2 at = kOnDoor;
    Press(at);
    DragBy(at, -60, 3);  // past the drag threshold (the drag starts at its floor, 0.15)
    DragBy(at, -(amount - 0.15f - 0.024f) / 1.2f * 1000.0f, 5);  // the move past the threshold counts
    Run(40);
    return at;
  }

  LevelData target;
  LevelLoadDoorOnOpen* door = nullptr;
};

}  // namespace

TEST_F(LevelLoadDoorTest, ATapOnTheClosedDoorLoadsItsLevelAndOpensIt) {
  Tap(kOnDoor);
  EXPECT_TRUE(Loading());
  EXPECT_TRUE(door->_isOpening);
  EXPECT_TRUE(door->_playerWantsOpen);
}

TEST_F(LevelLoadDoorTest, AReleaseAfterADragLoadsAboveAFifthOpenAndShutsBelow) {
  struct Case {
    float amount;
    bool loads;
  } cases[] = {{0.15f, false}, {0.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const engine::Vector2 at = DragOpenTo(c.amount);
    EXPECT_NEAR(door->_visualOpenAmount, c.amount, 0.01f);
    EXPECT_FALSE(Loading()) << "not before the finger lifts";
    Release(at);
    EXPECT_EQ(Loading(), c.loads);
    EXPECT_EQ(door->_playerWantsOpen, c.loads) << "opens when it loads, else shuts";
    Run(60);
    if (!c.loads) {
      EXPECT_TRUE(door->IsClosed());
    }
  }
}

TEST_F(LevelLoadDoorTest, ADragPastFourFifthsLoadsBeforeTheFingerLifts) {
  engine::Vector2 at = kOnDoor;
  Press(at);
  DragBy(at, -60, 3);
  bool loadedDuringDrag = false;
  for (int i = 0; i < 60 && !loadedDuringDrag; ++i) {
    DragBy(at, -10, 1);
    loadedDuringDrag = Loading();
  }
  EXPECT_TRUE(loadedDuringDrag);
  EXPECT_GT(door->_visualOpenAmount, 0.8f);
  Release(at);
}

TEST_F(LevelLoadDoorTest, OnceLoadingItIgnoresEveryLaterFinger) {
  Tap(kOnDoor);
  ASSERT_TRUE(door->_isOpening);
  Run(5);
  engine::Vector2 at = kOnDoor;
  Press(at);
  EXPECT_FALSE(door->_touch.Get() != nullptr) << "no finger is taken";
  Release(at);
  EXPECT_TRUE(door->_playerWantsOpen);
}
