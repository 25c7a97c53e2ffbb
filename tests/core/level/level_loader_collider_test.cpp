/*
 * Plays fingers on a 1000 by 1000 screen against a level loader's box and checks when letting go
 * starts a level change. A queued touch passes in the next frame through the touch dispatcher to
 * the loader, which holds the finger, hands it to the player's walk or asks the level manager for
 * the target level. The tests look only at that request, so the target needs no scene. The fixture
 * first runs frames until the dispatcher has started and the opening transition is over, because
 * touch is off during a transition.
 */
#include <gtest/gtest.h>

#include "app/host/game_types.h"
#include "core/character/character.h"
#include "core/game/game.h"
#include "core/game/scene_gui.h"
#include "core/level/level_loader_collider.h"
#include "core/level/level_manager.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;
using engine::TouchPhase;

namespace {

// Open only counts and leaves `open` alone, so a test decides what the loader is told and sees
// separately whether it called Open.
class Door : public engine::Behaviour, public IRequiredDoor {
  ENGINE_OBJECT(Door, engine::Behaviour)
 public:
  bool open = false;
  int opened = 0;
  bool IsOpen() const override { return open; }
  void Open() override { ++opened; }
};

// A player's walk that takes handed-over fingers.
class Walk : public MovementController {
  ENGINE_OBJECT(Walk, MovementController)
 public:
  std::vector<STTouch*> handed;
  // Replaces the base's handling and only keeps the pointer, so a test can count the hand-overs.
  void StartTouchFromElsewhere(STTouch* touch) override { handed.push_back(touch); }
};

class LevelLoaderTest : public ::testing::Test {
 protected:
  LevelLoaderTest() {
    engine::GameObject* cam = engine::GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // The loader stays at the origin, straight ahead of this camera, so a touch at the middle of
    // the screen, (500, 500), lands on its box.
    cam->transform()->SetPosition({0, 0, -10});
    touch = engine::GameObject::Create("touch")->AddComponent<SimplyTouch>();
    touch->ForceTouchMode = true;
    manager = engine::GameObject::Create("levels")->AddComponent<LevelManager>();
    target.levelName = "Next";
    engine::GameObject* loaderObject = engine::GameObject::Create("loader");
    loaderObject->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    loader = loaderObject->AddComponent<LevelLoaderCollider>();
    loader->levelToLoad = &target;
    for (int i = 0; i < 3; ++i) Frame();  // the dispatcher starts after two frames
    // EXPECT rather than ASSERT, because the fatal form returns from its function and does not
    // compile in a constructor.
    EXPECT_TRUE(touch->started());
    while (manager->IsTransitioning()) Frame();
  }
  // Shut down here, while `target` still exists: members go in reverse order, so `target` would
  // otherwise be gone before the runtime whose loader points at it.
  ~LevelLoaderTest() override { runtime.Shutdown(); }
  void Frame() { runtime.Frame(0.02f); }
  // Only queues; the touch is seen in the next Frame, so phases that must be told apart need a
  // frame each.
  void Touch(int finger, TouchPhase phase, float x, float y) { engine::Input::Queue({finger, phase, {x, y}}); }
  // The scene's game root and player character, with or without a walk.
  Character* AddPlayer(bool walks) {
    // Without a walk the character's `movement` stays unset, which gives the loader a player that
    // cannot take a finger.
    Game* game = engine::GameObject::Create("Game")->AddComponent<Game>();
    engine::GameObject* playerObject = engine::GameObject::Create("Player");
    Character* player = playerObject->AddComponent<Character>();
    if (walks) player->movement = playerObject->AddComponent<Walk>();
    game->character = player;
    return player;
  }

  testing_support::GameSandbox sandbox{"level-loader", "", 1000, 1000};
  engine::Runtime runtime{engine::RuntimeOptions{0.02f}};
  LevelData target;
  SimplyTouch* touch = nullptr;
  LevelManager* manager = nullptr;
  LevelLoaderCollider* loader = nullptr;
};

}  // namespace

TEST_F(LevelLoaderTest, TwoFreshTouchesAreBothClaimedAndTheLastIsHeld) {
  Touch(0, TouchPhase::Began, 500, 500);
  Touch(1, TouchPhase::Began, 505, 505);
  Frame();
  ASSERT_NE(loader->heldTouch(), nullptr);
  // Both fingers begin in the same frame, and the later one replaces finger 0 as the held touch.
  EXPECT_EQ(loader->heldTouch()->Index, 1);
  for (STTouch* t : touch->activeTouch()) EXPECT_TRUE(t->Used);
  // Finger 0 stays down, so the level change comes from the held finger alone.
  Touch(1, TouchPhase::Ended, 505, 505);
  Frame();
  EXPECT_EQ(loader->heldTouch(), nullptr);
  EXPECT_EQ(manager->GetLoadingLevelData(), &target) << "released over the loader: the level loads";
}

TEST_F(LevelLoaderTest, AClosedRequiredDoorKeepsTheLevelAndAnOpenOneIsOpenedFirst) {
  Door* door = loader->gameObject()->AddComponent<Door>();
  loader->requiredDoor = door;
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Ended, 500, 500);
  Frame();
  EXPECT_FALSE(manager->IsPreparingToLoadLevel());
  door->open = true;
  Frame();
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Ended, 500, 500);
  Frame();
  // The count covers both taps: a call made at the closed door would bring it to 2.
  EXPECT_EQ(door->opened, 1);
  EXPECT_TRUE(manager->IsPreparingToLoadLevel());
}

TEST_F(LevelLoaderTest, ReleasedAwayFromTheColliderLoadsNothing) {
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Moved, 900, 900);
  Frame();
  Touch(0, TouchPhase::Ended, 900, 900);
  Frame();
  EXPECT_FALSE(manager->IsPreparingToLoadLevel()) << "no walk to hand over to, and released elsewhere";
}

TEST_F(LevelLoaderTest, AFingerMovedAwayGoesToThePlayersWalk) {
  Character* player = AddPlayer(true);
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  // 70 of 1000 pixels, yet still over the box: the next test loads the level from the same release
  // point. What stops the change here is the hand-over, not the position.
  Touch(0, TouchPhase::Moved, 570, 500);  // 7 % of the screen's width
  Frame();
  auto* walk = static_cast<Walk*>(player->movement.Get());
  ASSERT_EQ(walk->handed.size(), 1u);
  EXPECT_EQ(loader->heldTouch(), nullptr) << "let go once handed over";
  Touch(0, TouchPhase::Ended, 570, 500);
  Frame();
  EXPECT_FALSE(manager->IsPreparingToLoadLevel()) << "a walking drag, not a level change";
}

TEST_F(LevelLoaderTest, APlayerThatCannotWalkLeavesTheFingerWithTheLoader) {
  AddPlayer(false);
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Moved, 570, 500);
  Frame();
  EXPECT_NE(loader->heldTouch(), nullptr) << "no walk to take it";
  Touch(0, TouchPhase::Ended, 570, 500);
  Frame();
  EXPECT_EQ(manager->GetLoadingLevelData(), &target) << "released over the loader: the level loads";
}

// Torn down while the dispatcher is off, the loader and the scene interface still leave the
// dispatcher they joined, so it finds no dead entry once it is back on.
TEST_F(LevelLoaderTest, ListenersTornDownWhileTouchIsOffLeaveTheDispatcherTheyJoined) {
  SceneGUI* gui = engine::GameObject::Create("gui")->AddComponent<SceneGUI>();
  Frame();
  // The lookup binds the method and object afresh, and an index of 0 or more means an equal entry
  // is in the list.
  ASSERT_GE(touch->GetIndexOfTouchDelegate(engine::Bind<&LevelLoaderCollider::OnTouch>(loader)), 0);
  ASSERT_GE(touch->GetIndexOfTouchDelegate(engine::Bind<&SceneGUI::OnTouch>(gui)), 0);
  // Turned off before the listeners are destroyed, and back on only after a frame has carried the
  // destruction out.
  touch->SetEnabled(false);
  engine::Object::Destroy(loader->gameObject());
  engine::Object::Destroy(gui->gameObject());
  Frame();
  touch->SetEnabled(true);
  EXPECT_TRUE(touch->touchDelegates().empty());
}
