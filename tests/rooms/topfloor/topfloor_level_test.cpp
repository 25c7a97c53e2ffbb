// The top floor as the program runs it: its level scene, played from the touch script in the
// assets, chooses the placeholder puzzle on the selector and solves it step by step, each step
// reported with its keys, the stems following, and the finish saved.
#include <gtest/gtest.h>

#include "core/game/game.h"
#include "core/save/application_data_manager.h"
#include "engine/math/random.h"
#include "kits/audio/music_player.h"
#include "rooms/topfloor/topfloor_enter_room_ritual.h"
#include "rooms/topfloor/topfloor_magic_object_selector.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"
#include "tests/support/tracked_events.h"

using namespace zanthe;

namespace {

constexpr int kTopFloor = 8;

class TopFloorLevelTest : public ::testing::Test {
 protected:
  // Input, the random state and the selector's two statics are global, so values left by an
  // earlier test in the same process would carry over; they are set here, before a scene is
  // loaded.
  TopFloorLevelTest() {
    app::RegisterGameTypes();
    topfloor_tests::TurnAnalyticsOn();
    engine::Input::Reset();
    engine::Random::InitState(0);  // as the program starts: the selector's first shape is drawn from it
    TopFloorMagicObjectSelector::_showIntro = true;  // a first visit in this process
    TopFloorMagicObjectSelector::_lastSelectedMagicObject = TopFloorMagicObjectType::None;
  }
  // Shutdown runs while the scene manager still exists; the manager then goes before the runtime
  // it was set up with.
  ~TopFloorLevelTest() override {
    runtime.Shutdown();
    scenes.reset();
  }
  // Runs whole frames of 1/60 s and drops a remainder: 0.5 gives 30 frames, 0.01 gives none.
  void Seconds(float s) {
    for (int i = static_cast<int>(s * 60.0f); i > 0; --i) runtime.Frame(1.0f / 60.0f);
  }
  std::vector<std::string> Solved() {
    return testing_support::TrackedProperties(sandbox.host(), "User Solves Puzzle");
  }

  testing_support::GameSandbox sandbox{"topfloor-level"};
  engine::Runtime runtime;
  // Must stay declared last, since its initializer uses both the sandbox and the runtime.
  std::unique_ptr<engine::SceneManager> scenes = sandbox.ApplyProjectSettings(runtime);
};

TEST_F(TopFloorLevelTest, TheTouchScriptSolvesThePuzzleStepByStepWithTheMusicFollowing) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kTopFloor));
  // The waits below are matched to the script's touch times, so changing either one means checking
  // the other.
  ASSERT_TRUE(testing_support::PlayTouchScript(testing_support::AssetsDir() + "/scripts/topfloor_puzzle.touches"));
  Seconds(0.5f);
  TopFloor* room = Game::Instance()->topFloor();
  ASSERT_NE(room, nullptr);
  TopFloorMagicObject* puzzle = room->fruitPot.Get();
  ASSERT_NE(puzzle, nullptr);
  TopFloorMusicSequencer* music = room->musicSequencer.Get();
  EXPECT_FALSE(puzzle->gameObject()->activeSelf()) << "hidden until it is chosen";
  auto* ritual = dynamic_cast<TopFloorEnterRoomRitual*>(room->enterRoomRitual.Get());
  ASSERT_NE(ritual, nullptr);
  EXPECT_EQ(ritual->state(), TopFloorEnterRoomRitual::State::Opening) << "the room's entry plays first";
  Seconds(3.3f);
  EXPECT_TRUE(puzzle->gameObject()->activeSelf()) << "the selector flew into its place";
  EXPECT_EQ(puzzle->GetCurrentSequenceIndex(), 0);
  EXPECT_EQ(music->currentInstrumentsPlaying, 35) << "the chosen puzzle's first mask";

  // Each mask keeps the earlier bits and adds one: 35 + 4 = 39, 39 + 8 = 47, 47 + 16 = 63. The
  // finish adds 64 for 127, all seven low bits, in line with the seven loops checked at the end.
  const int masks[] = {39, 47, 63};
  // Each pass allows one second for one tap, so the loop ends at index 3 with the last step still
  // unsolved.
  for (int step = 0; step < 3; ++step) {
    Seconds(1.0f);
    EXPECT_EQ(puzzle->GetCurrentSequenceIndex(), step + 1) << "tap " << step;
    EXPECT_EQ(music->currentInstrumentsPlaying, masks[step]) << "tap " << step;
  }
  // Leaves time for the fourth step and the finish, after which the index is -1.
  Seconds(2.5f);
  const auto step = [](int i) {
    return std::string(R"({"Location Name":"Top Floor","Puzzle Name":"FruitPot","Puzzle Sequence":")") + std::to_string(i) +
           "\"}";
  };
  // Comparing the whole list also catches a step reported twice, out of order or not at all.
  EXPECT_EQ(Solved(), (std::vector<std::string>{step(0), step(1), step(2), step(3)}));
  EXPECT_EQ(puzzle->GetCurrentSequenceIndex(), -1);
  EXPECT_EQ(music->currentInstrumentsPlaying, 127) << "the finish";
  auto* record = Game::Instance()->applicationDataManager->GetRoomSaveData<TopFloorSaveData>();
  EXPECT_TRUE(record->GetInfo(TopFloorMagicObjectType::FruitPot)->isFinished);
  // The other puzzles' records must stay unfinished, which shows the finish was saved under the
  // solved puzzle's type alone.
  EXPECT_FALSE(record->GetInfo(TopFloorMagicObjectType::Cube)->isFinished);
  EXPECT_FALSE(record->GetInfo(TopFloorMagicObjectType::TeaMachine)->isFinished);
  MusicPlayer* player = MusicPlayer::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->musicLoops().size(), 7u) << "one track per stem";
}

}  // namespace
