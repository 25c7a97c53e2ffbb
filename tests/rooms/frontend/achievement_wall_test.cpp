// The lobby's achievement wall, as its template places it: each trophy shows what the player
// record says of its achievement when it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "core/save/achievements.h"
#include "core/save/application_data_manager.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene_manager.h"
#include "rooms/frontend/achievement_object.h"
#include "tests/support/game_sandbox.h"

namespace {

using zanthe::AchievementObject;
using zanthe::Achievements;
using A = Achievements::AchievementsList;

// Unlocks three achievements through three different calls, loads a scene that holds just the
// wall's template, and compares each trophy with the expected set. The unlocking has to come
// before the scene's first frame, because a trophy reads the record when it starts. For each
// trophy the test checks its enabled and disabled objects, its collider and whether its
// achievement is marked active.
TEST(AchievementWallTest, EveryTrophyShowsWhetherItsAchievementIsUnlocked) {
  testing_support::GameSandbox sandbox{"achievement-wall"};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};
  zanthe::ApplicationDataManager::Instance();
  Achievements::SetAchievementCompleted(A::burpIo);
  Achievements::CheckPuzzleCompletion(zanthe::TopFloorMagicObjectType::FruitPot, 6);
  // Using L, M and R in turn is what earns blobMania in the expected set below.
  for (auto blob : {Achievements::BlobType::L, Achievements::BlobType::M, Achievements::BlobType::R}) {
    Achievements::CheckBlobUsage(blob, true, true);
  }
  const std::string path = (sandbox.dataDir() / "wall.scene.json").string();
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before the load reads it.
  std::ofstream(path) << R"({"type": "Scene", "objects": [{"template": "templates/achievements_wall.template.json"}]})";
  ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "wall"), "");
  runtime.Frame(1.0f / 60.0f);

  const std::set<A> unlocked{A::burpIo, A::puzzleFruit, A::blobMania};
  std::set<A> seen;
  for (AchievementObject* trophy : runtime.FindObjectsOfType<AchievementObject>()) {
    const A kind = trophy->achievementType;
    SCOPED_TRACE(trophy->gameObject()->name());
    seen.insert(kind);
    const bool on = unlocked.count(kind) == 1;
    ASSERT_FALSE(trophy->onAchievementEnabledObjects.empty());
    ASSERT_FALSE(trophy->onAchievementDisabledObjects.empty());
    for (const auto& shown : trophy->onAchievementEnabledObjects) EXPECT_EQ(shown->gameObject()->activeSelf(), on);
    for (const auto& shown : trophy->onAchievementDisabledObjects) EXPECT_EQ(shown->gameObject()->activeSelf(), !on);
    ASSERT_TRUE(trophy->toggleInteractionCollider);
    EXPECT_EQ(trophy->toggleInteractionCollider->enabled(), on);
    EXPECT_EQ(Achievements::IsAchievementActive(kind), on) << "an unlocked trophy is marked as on the wall";
  }
  // The set drops repeats: two trophies of one kind count once, so 12 needs twelve different
  // kinds.
  EXPECT_EQ(seen.size(), 12u) << "one trophy per achievement";
  runtime.Shutdown();
}

}  // namespace
