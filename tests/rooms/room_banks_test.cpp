// Each room's level, loaded from the game's own build list, fills the audio front's typed
// reference to its sound bank; asking for a bank the scene lacks says so once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_types.h"
#include "core/level/level_manager.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/scene/scene_manager.h"
#include "kits/audio/audio_hub.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/topfloor/topfloor_audio_hubs.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

// Loads rooms by build index and checks which sound bank the typed audio references yield in the
// running scene. Each row pairs a level with its expected bank file and a lambda that reads the
// reference. The read is deferred because the rows are built before a scene is loaded. The fixture
// gathers error messages from the log during a test, so a case can demand silence or count
// complaints. The last test moves between levels in one runtime to show that the references follow
// the scene.
struct BankCase {
  const char* name;
  int level;  // build index
  const char* bankFile;
  std::function<SceneAudioHub*()> bank;  // what a room's code reads
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BankCase to have a failing case shown by name.
void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }

class RoomBanksTest : public ::testing::Test {
 protected:
  // The listener joins last, so errors logged during type registration and project setup are not
  // collected.
  RoomBanksTest() {
    LevelManager::ResetForTests();
    app::RegisterGameTypes();
    scenes = sandbox.ApplyProjectSettings(runtime);
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Error) errors.push_back(m.message);
    });
  }
  // The listener captures this, so it leaves before the shutdown and nothing logged on the way
  // down reaches the fixture. The runtime then stops while the scene manager still exists.
  ~RoomBanksTest() override {
    engine::Debug::Unsubscribe(logId);
    runtime.Shutdown();
    scenes.reset();
  }
  void Load(int level) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(level));
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
  }
  // Counts messages, not occurrences: a message holding the text twice adds one.
  int ErrorsNaming(const std::string& text) const {
    int n = 0;
    for (const std::string& e : errors) n += e.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  testing_support::GameSandbox sandbox{"banks"};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  std::vector<std::string> errors;
  engine::Debug::ListenerId logId = 0;
};

// The parameter comes from a second base, which leaves RoomBanksTest usable by plain TEST_F cases.
class EachRoomBankTest : public RoomBanksTest, public ::testing::WithParamInterface<BankCase> {};

}  // namespace

TEST_P(EachRoomBankTest, TheRoomsCodeFindsItsOwnBank) {
  Load(GetParam().level);
  SceneAudioHub* bank = GetParam().bank();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->path(), GetParam().bankFile);
  EXPECT_EQ(bank, AudioHub::sceneHub());
  // The streamed errors.front() is evaluated only on failure, so an empty list is not read.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, EachRoomBankTest,
    ::testing::Values(
        BankCase{"Kitchen", 7, "audio/banks/kitchen.hub.json", [] { return AudioHub::kitchen.Get(); }},
        BankCase{"KitchenCorridor", 4, "audio/banks/kitchen_corridor.hub.json",
                 [] { return AudioHub::kitchenCorridor.Get(); }},
        BankCase{"TopFloor", 8, "audio/banks/topfloor.hub.json", [] { return SceneAudioHub::topFloorAudioHub.Get(); }},
        BankCase{"TopFloorCorridor", 5, "audio/banks/topfloor_corridor.hub.json",
                 [] { return AudioHub::topFloorCorridorAudioHub.Get(); }},
        BankCase{"Basement", 10, "audio/banks/basement.hub.json", [] { return AudioHub::basementAudioHub.Get(); }},
        BankCase{"Elevator", 9, "audio/banks/elevator.hub.json", [] { return AudioHub::basementElevator.Get(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomBanksTest, ABankTheSceneLacksReadsEmptyWithOneErrorPerScene) {
  Load(7);  // the kitchen
  EXPECT_EQ(AudioHub::basementAudioHub.Get(), nullptr);
  EXPECT_EQ(AudioHub::basementAudioHub.Get(), nullptr);
  EXPECT_EQ(SceneAudioHub::topFloorAudioHub.Get(), nullptr);
  EXPECT_EQ(ErrorsNaming("AudioHub.basementAudioHub: this scene has no BasementAudioHub sound bank"), 1);
  EXPECT_EQ(ErrorsNaming("SceneAudioHub.topFloorAudioHub"), 1);
  Load(10);  // the basement
  EXPECT_NE(AudioHub::basementAudioHub.Get(), nullptr);
  EXPECT_EQ(AudioHub::kitchen.Get(), nullptr) << "the kitchen's bank is the kitchen's only";
  Load(7);
  EXPECT_EQ(AudioHub::basementAudioHub.Get(), nullptr);
  // Errors add up across loads: the two kitchen visits give one each, and the basement visit adds
  // none because its bank is there.
  EXPECT_EQ(ErrorsNaming("AudioHub.basementAudioHub"), 2) << "said again in the next scene that lacks it";
}
