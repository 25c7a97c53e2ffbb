// When the game root writes the save file: on its 120 s timer, on pause, on quit; and how the
// program's own start-up reloads the scene after it wiped an unreadable save.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/host/game_types.h"
#include "app/host/scene_host.h"
#include "core/save/application_data_manager.h"
#include "core/save/data_manager.h"
#include "core/save/file_paths.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/scene/scene_manager.h"
#include "tests/core/save/save_test_support.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

std::string FixtureDir() { return testing_support::SourcePath("tests/core/game/fixtures"); }

// The player counter in the save file as it is on disk now; nothing without a file.
std::optional<int> SavedCounter() {
  // A file that cannot be decompressed or parsed gives nothing as well, so an empty result does
  // not by itself prove that no file exists.
  const std::string path = FilePaths::ApplicationSaveData();
  if (!std::filesystem::exists(path)) return std::nullopt;
  auto reader = OmbrixStorage::DataManager::ReaderFromCompressedFile(path, /*backup=*/true);
  if (!reader) return std::nullopt;
  auto body = ApplicationDataManager::ParseAllData(*reader);
  if (!body) return std::nullopt;
  return body->character.QuillomTransformations;
}

// Changes only the data in memory. The tests give the counter a new value before each event, and
// the value found on disk then tells which save wrote it.
void SetCounter(int value) { ApplicationDataManager::Instance().GetCharacterData().QuillomTransformations = value; }

class GameSavesTest : public ::testing::Test {
 protected:
  GameSavesTest() {
    // The types must be registered before the scene loads, because its objects are built from
    // them.
    app::RegisterGameTypes();
    scenes = sandbox.ApplyProjectSettings(runtime);
    // Fatal assertions cannot be used in a constructor, hence EXPECT.
    EXPECT_TRUE(engine::SceneManager::LoadScene(0));
    Frame();
  }
  ~GameSavesTest() override {
    // Shutting down saves the game, so it must happen while the scene manager still exists.
    runtime.Shutdown();
    scenes.reset();
  }
  void Frame() { runtime.Frame(kFrame); }
  // Frames until the game clock reaches `seconds`.
  void RunTo(float seconds) {
    while (engine::Time::time() < seconds) Frame();
  }

  // A quarter second is exact in binary, so the clock adds up without rounding and reaches exactly
  // 120.0 after 480 frames. The one-frame checks around the save depend on this.
  static constexpr float kFrame = 0.25f;
  testing_support::GameSandbox sandbox{"game-saves", FixtureDir()};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
};

}  // namespace

TEST_F(GameSavesTest, SavesEveryHundredAndTwentySeconds) {
  SetCounter(1);
  RunTo(120.0f);
  EXPECT_EQ(SavedCounter(), std::nullopt) << "not before 120 s";
  // A save needs more than 120 s to have passed: none at 120.0, then one at 120.25.
  Frame();
  EXPECT_EQ(SavedCounter(), 1);
  SetCounter(2);
  RunTo(240.0f);
  EXPECT_EQ(SavedCounter(), 1) << "the timer starts again at each save";
  // The last save was at 120.25, so at 240.25 exactly 120 s have passed and the next save comes
  // one frame later, at 240.5.
  RunTo(240.0f + 2 * kFrame);
  EXPECT_EQ(SavedCounter(), 2);
}

TEST_F(GameSavesTest, EachScenesTimerRunsOnTheApplicationClock) {
  RunTo(100.0f);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  Frame();
  SetCounter(3);
  // A timer counted from the scene's load at 100 s would not save before 220 s.
  RunTo(120.0f + 2 * kFrame);
  EXPECT_EQ(SavedCounter(), 3) << "at 120 s of the application, not 120 s after the scene began";
  SetCounter(4);
  RunTo(130.0f);
  // At 130 s the new scene's timer is already overdue, so a single frame is enough.
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  Frame();
  EXPECT_EQ(SavedCounter(), 4) << "a scene entered after 120 s saves at its first tick";
}

TEST_F(GameSavesTest, PausingSavesAndResumingDoesNot) {
  SetCounter(5);
  runtime.PostApplicationPause(true);
  Frame();
  EXPECT_EQ(SavedCounter(), 5);
  // A save on resuming would put this 6 on disk in place of the 5.
  SetCounter(6);
  runtime.PostApplicationPause(false);
  Frame();
  EXPECT_EQ(SavedCounter(), 5);
}

TEST_F(GameSavesTest, QuittingSaves) {
  SetCounter(7);
  Frame();
  EXPECT_EQ(SavedCounter(), std::nullopt);
  // The fixture's destructor calls Shutdown again, so a second call has to be harmless.
  runtime.Shutdown();
  EXPECT_EQ(SavedCounter(), 7);
}

// The program's start-up: a save that decompresses but does not read is wiped, and the scene
// loads again once; other saves load the scene once.
TEST(GameBootTest, AnUnreadableSaveIsWipedAndTheSceneLoadsAgain) {
  using namespace save_test;
  BodyParts broken;
  broken.blobs = ByteBuilder().I32(1).Str("l").Bool(true).Bool(true).bytes();  // no such blob type
  BodyParts good;
  good.counterAndFlag = ByteBuilder().I32(8).Bool(false).bytes();
  struct Case {
    const char* name;
    std::optional<Bytes> main, backup;
    int loads;
    int counter;
  } cases[] = {
      {"no save", std::nullopt, std::nullopt, 1, 0},
      {"a good save", Compress(good.Build()), std::nullopt, 1, 8},
      {"a broken main and a good backup", Compress(broken.Build()), Compress(good.Build()), 1, 8},
      {"files that do not decompress", Bytes{1, 2, 3}, Bytes{}, 1, 0},
      {"a broken main and a broken backup", Compress(broken.Build()), Compress(broken.Build()), 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GameSandbox sandbox("game-boot", "");
    const std::string path = FilePaths::ApplicationSaveData();
    // Both files must be in place before the host boots, since start-up reads them.
    if (c.main) WriteBytes(path, *c.main);
    if (c.backup) WriteBytes(path + ".bak", *c.backup);
    int loads = 0;
    {
      // This scope ends the host and the runtime before the file streams are released below.
      engine::Runtime runtime;
      app::SceneHost host(runtime);
      ASSERT_EQ(host.BootBuildList(FixtureDir(), 0), "");
      // Added after the boot call, yet it still counts the first load, because that load completes
      // in the frames that follow.
      engine::SceneManager::Current().sceneLoaded.Add([&loads](engine::Scene&) { ++loads; });
      for (int i = 0; i < 5; ++i) runtime.Frame(1.0f / 60.0f);
      EXPECT_EQ(loads, c.loads);
      EXPECT_EQ(ApplicationDataManager::Instance().GetCharacterData().QuillomTransformations, c.counter);
      if (c.loads == 2) {
        EXPECT_FALSE(std::filesystem::exists(path)) << "wiped";
      }
      runtime.Shutdown();
    }
    // The stream pool is shared by the whole process and outlives this case's sandbox, so its
    // streams for these paths are released before the next case.
    OmbrixStorage::DataManager::fileStreamPool().ReleaseStream(path);
    OmbrixStorage::DataManager::fileStreamPool().ReleaseStream(path + ".bak");
  }
}
