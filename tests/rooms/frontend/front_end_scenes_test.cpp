// The lobby and the corridors as the game runs them: their own scenes and build list, the doors
// tapped by the walk-through touch script, and the lobby's introduction from the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/rails/movement_controller_rail.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/scene.h"
#include "engine/scene/scene_manager.h"
#include "rooms/frontend/door.h"
#include "rooms/frontend/lobby.h"
#include "rooms/kitchen/kitchen_corridor.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

// Runs the game's own scenes frame by frame and checks where the player lands, what the doors do
// and which introduction plays. A Session holds one simulated run, with its sandbox, runtime,
// scene manager and captured log, and shuts it down when it goes out of scope. LeaveFor stops just
// after the new scene begins, to catch a door still half open; GoTo and RunUntilIn also wait for
// the fade to end. Two sessions in a row stand for a restart of the program.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTitle = 1;
constexpr int kLobby = 2;

// One run of the program: its process, clock and build list, and the journal.
class Session {
 public:
  explicit Session(const std::string& name) : sandbox_(name) {
    scenes_ = sandbox_.ApplyProjectSettings(runtime_);
    // The callback keeps a pointer to this Session, so the destructor has to remove it before log
    // goes away.
    logId_ = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { log.push_back(m.message); });
  }
  ~Session() {
    engine::Debug::Unsubscribe(logId_);
    // The runtime shuts down while the scene manager still exists; scenes_ is released after it.
    runtime_.Shutdown();
    scenes_.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.Frame(kFrame);
  }
  // Runs until the scene of `buildIndex` is active and has faded in; false after 10 s.
  bool RunUntilIn(int buildIndex) {
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      // Looked up anew in each frame, since there may be no manager while scenes change; null just
      // means keep waiting.
      const LevelManager* manager = LevelManager::Instance();
      if (engine::SceneManager::GetActiveScene().buildIndex() == buildIndex && manager != nullptr &&
          !manager->IsTransitioning() && !manager->IsPreparingToLoadLevel()) {
        return true;
      }
    }
    return false;
  }
  // Runs until the scene of `buildIndex` has started, and one frame more; false after 10 s.
  bool RunUntilArrivedIn(int buildIndex) {
    // Does not wait for the fade, unlike RunUntilIn, so the caller sees the room in its first
    // moments.
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().buildIndex() != buildIndex; ++i) Frames(1);
    Frames(1);
    return engine::SceneManager::GetActiveScene().buildIndex() == buildIndex;
  }
  // Leaves for the level of `buildIndex` as a door's level loader does, and arrives there.
  bool LeaveFor(int buildIndex) {
    LevelManager* manager = LevelManager::Instance();
    if (manager == nullptr) return false;
    // The build index is used directly as an index into the manager's levels, so that list must be
    // in build order.
    manager->LoadLevelWithTransition(manager->levels[buildIndex].Get(), {}, false);
    return RunUntilArrivedIn(buildIndex);
  }
  // Leaves for the level of `buildIndex` as a door's level loader does.
  bool GoTo(int buildIndex) {
    LevelManager* manager = LevelManager::Instance();
    if (manager == nullptr) return false;
    manager->LoadLevelWithTransition(manager->levels[buildIndex].Get(), {}, false);
    // The same departure as LeaveFor, but it returns once the room has faded in and can take
    // touches.
    return RunUntilIn(buildIndex);
  }
  testing_support::GameSandbox& sandbox() { return sandbox_; }

  std::vector<std::string> log;

 private:
  // Members are destroyed in reverse order, so the sandbox outlives the runtime and the scene
  // manager that were set up from it.
  testing_support::GameSandbox sandbox_;
  engine::Runtime runtime_{engine::RuntimeOptions{kFrame}};
  std::unique_ptr<engine::SceneManager> scenes_;
  engine::Debug::ListenerId logId_ = 0;
};

// Null when no game exists yet, which the tour relies on while scenes change.
Character* Player() { return Game::Instance() != nullptr ? Game::Instance()->character.Get() : nullptr; }

// The door of the current room whose level loader leads to the level named `level`.
Door* DoorTo(const std::vector<engine::Handle<DoorBase>>& doors, const std::string& level) {
  // Handles that are empty or hold another kind of door fail the cast and are passed over; the
  // first match wins, and null means no door leads there.
  for (const auto& handle : doors) {
    auto* door = dynamic_cast<Door*>(handle.Get());
    const LevelLoaderCollider* loader = door != nullptr ? door->ConnectedLevelLoader() : nullptr;
    if (loader != nullptr && loader->levelToLoad && loader->levelToLoad->levelName == level) return door;
  }
  return nullptr;
}

}  // namespace

TEST(FrontEndScenesTest, TheTourWalksThroughEveryCorridorAndBackSavingBeforeEachChange) {
  Session run("front-end-tour");
  engine::SceneManager::LoadScene(kLobby);
  ASSERT_TRUE(testing_support::PlayTouchScript(testing_support::SourcePath("assets/scripts/front_end_tour.touches")));
  struct Arrival {
    std::string scene;
    float playerX, playerZ;
  };
  std::vector<Arrival> arrivals;
  std::string last;
  // 13 seconds at 60 frames a second, 780 frames for the whole tour.
  for (int i = 0; i < 13 * 60; ++i) {
    run.Frames(1);
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // Compared with the last room alone, so each return to the lobby counts as a new arrival. If
    // the player is not there yet, last stays as it was and the next frame tries again.
    if (scene != last && Player() != nullptr) {
      const engine::Vector3 at = Player()->transform()->position();
      arrivals.push_back({scene, at.x, at.z});
      last = scene;
    }
  }
  std::vector<std::string> visited;
  for (const Arrival& a : arrivals) visited.push_back(a.scene);
  EXPECT_EQ(visited, (std::vector<std::string>{"Lobby", "LaboratoryCorridor", "Lobby", "KitchenCorridor", "Lobby",
                                               "TopFloorCorridor", "Lobby"}));
  // Seven arrivals have six changes between them, hence six saves.
  EXPECT_EQ(std::count(run.log.begin(), run.log.end(), std::string("level: room state saved")), 6)
      << "the save is written before every change";
  // Stops here on a wrong count, because the checks below read entries up to index 6.
  ASSERT_EQ(arrivals.size(), 7u);
  // Back in the lobby the player stands on the rail before the door just come through.
  EXPECT_NEAR(arrivals[2].playerX, -4.0f, 0.05f) << "the laboratory corridor's door, past the rail's left end";
  EXPECT_NEAR(arrivals[4].playerX, -3.5f, 0.05f) << "the kitchen corridor's door";
  EXPECT_NEAR(arrivals[6].playerX, 0.5f, 0.05f) << "the top-floor corridor's door";
}

TEST(FrontEndScenesTest, ArrivingInARoomPlacesThePlayerAtTheDoorBackWithItsFirstStepAndTheDoorClosing) {
  struct Case {
    // from and to are build indices, and doorTo names the level behind the door the player came
    // through, seen from the new room. Arriving in the lobby from 3, for example, means looking
    // for the door to "Laboratory Corridor".
    int from, to;
    const char* doorTo;
    FirstStepMoveDirection step;
  } cases[] = {
      {3, kLobby, "Laboratory Corridor", FirstStepMoveDirection::Right},
      {4, kLobby, "Kitchen Corridor", FirstStepMoveDirection::Left},
      {kLobby, 4, "Lobby", FirstStepMoveDirection::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doorTo);
    // A fresh session for each case, so nothing saved or visited in one affects the next.
    Session run("front-end-arrival");
    engine::SceneManager::LoadScene(c.from);
    ASSERT_TRUE(run.RunUntilIn(c.from));
    ASSERT_TRUE(run.LeaveFor(c.to));  // the first frame of the new room, before the door has moved on
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    const Lobby* lobby = game->lobby();
    const KitchenCorridor* corridor = game->kitchenCorridor();
    // The arrival room is either the lobby or the kitchen corridor, and the choices below take
    // whichever is set.
    ASSERT_TRUE(lobby != nullptr || corridor != nullptr);
    Door* door = DoorTo(lobby != nullptr ? lobby->doors : corridor->doors, c.doorTo);
    ASSERT_NE(door, nullptr);
    // The slack of 0.1 leaves room for the door having begun to close in the frames already run.
    EXPECT_NEAR(door->_currentOpenT, 0.5f, 0.1f) << "shown half open";
    EXPECT_FALSE(door->_playerWantsOpen) << "and closing";
    const MovementControllerRail* walk = Player()->RailMovement();
    EXPECT_EQ(walk->firstStepMoveDirection(), c.step);
    const engine::Vector3 loader = door->ConnectedLevelLoader()->transform()->position();
    FerrowSpline* rail = (lobby != nullptr ? lobby->navigationSpline : corridor->navigationSpline).Get();
    ASSERT_NE(rail, nullptr);
    // The expected spot is worked out here from the loader's position and the rail, without asking
    // the game where it put the player.
    const engine::Vector3 closest = rail->ClosestSplinePositionAndTime(loader, 16).position;
    EXPECT_LT(engine::Vector3::Distance(Player()->transform()->position(), closest), 0.05f)
        << "on the rail where it passes closest to the door";
    ASSERT_TRUE(run.RunUntilIn(c.to));
    // A further 1.5 s after the fade gives the door time to shut completely.
    run.Frames(90);
    EXPECT_TRUE(door->IsClosed());
  }
}

TEST(FrontEndScenesTest, TheLobbyIntroIsLongOnceAProcessThenShortAndLongAgainAfterARestart) {
  // Declared outside the block so that the path outlives the first session, whose end stands for
  // the program closing.
  std::filesystem::path save;
  {
    Session run("lobby-intro");
    engine::SceneManager::LoadScene(kTitle);
    ASSERT_TRUE(run.RunUntilIn(kTitle));
    EXPECT_FALSE(Lobby::hasVisitedLobby);
    ASSERT_TRUE(run.LeaveFor(kLobby));
    Lobby* lobby = Game::Instance()->lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(Lobby::hasVisitedLobby);
    EXPECT_EQ(lobby->introType(), Lobby::LobbyIntroductionType::Long);
    EXPECT_FALSE(Player()->RailMovement()->canMove) << "drags do not move the player during the intro";
    EXPECT_TRUE(lobby->entranceDoor->IsOpen()) << "the entrance door is held open";
    const float started = engine::Time::time();
    // Gives up after 5 seconds, so an intro that never ends fails the check below and does not
    // loop for ever.
    while (lobby->introType() != Lobby::LobbyIntroductionType::None && engine::Time::time() < started + 5.0f) {
      run.Frames(1);
    }
    // Measured from the lobby's own start time; 0.02 s is a little more than one frame of 1/60 s.
    EXPECT_NEAR(engine::Time::time(), lobby->_timeStartedIntro + 3.0f, 0.02f) << "the long clip's length";
    EXPECT_TRUE(Player()->RailMovement()->canMove);
    EXPECT_EQ(Player()->RailMovement()->firstStepMoveDirection(), FirstStepMoveDirection::Right);
    ASSERT_TRUE(run.GoTo(kTitle));
    ASSERT_TRUE(run.LeaveFor(kLobby));
    EXPECT_EQ(Game::Instance()->lobby()->introType(), Lobby::LobbyIntroductionType::Short) << "visited before";
    ASSERT_TRUE(run.GoTo(kTitle));
    // The save is copied out of the sandbox while the first session is still alive, and a file
    // left by an earlier run is overwritten.
    save = std::filesystem::temp_directory_path() / "zanthe-lobby-intro.data";
    std::filesystem::copy_file(run.sandbox().dataDir() / "data/application/application.data", save,
                               std::filesystem::copy_options::overwrite_existing);
  }
  Session restart("lobby-intro-restart");
  std::filesystem::create_directories(restart.sandbox().dataDir() / "data/application");
  // Copied before a scene is loaded, so the second run starts with the first run's save in place.
  std::filesystem::copy_file(save, restart.sandbox().dataDir() / "data/application/application.data");
  std::filesystem::remove(save);
  // Both sessions live in one test process, so this holds just because the static flag is cleared
  // between them.
  EXPECT_FALSE(Lobby::hasVisitedLobby) << "the flag lives for one process, not in the save";
  engine::SceneManager::LoadScene(kTitle);
  ASSERT_TRUE(restart.RunUntilIn(kTitle));
  ASSERT_TRUE(restart.LeaveFor(kLobby));
  EXPECT_EQ(Game::Instance()->lobby()->introType(), Lobby::LobbyIntroductionType::Long);
}

TEST(FrontEndScenesTest, ALobbyStartedDirectlyPlaysNoIntroAndLeavesThePlayerWhereTheSceneHasIt) {
  Session run("lobby-direct");
  // The lobby is the first scene here, with no title before it, which is what separates this case
  // from the intro test.
  engine::SceneManager::LoadScene(kLobby);
  ASSERT_TRUE(run.RunUntilIn(kLobby));
  Lobby* lobby = Game::Instance()->lobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->introType(), Lobby::LobbyIntroductionType::None);
  EXPECT_TRUE(Player()->RailMovement()->canMove);
  // x stays at the scene's own 0, whereas an arrival through a door would have moved the player
  // along the rail.
  EXPECT_NEAR(Player()->transform()->position().x, 0.0f, 0.05f);
}
