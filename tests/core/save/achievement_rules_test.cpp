// The achievement rules over the save manager's player record: each unlocks once, with one
// analytics event, and what is unlocked survives a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/achievements.h"
#include "core/save/application_data_manager.h"
#include "core/save/character_data.h"
#include "engine/loop/runtime.h"
#include "engine/platform/recording_host.h"
#include "tests/support/game_sandbox.h"
#include "tests/support/tracked_events.h"

namespace {

using zanthe::Achievements;
using zanthe::ApplicationDataManager;
using zanthe::TopFloorMagicObjectType;
using A = Achievements::AchievementsList;
using Blob = Achievements::BlobType;

// Each test starts with a new save manager in its own sandbox. The rules are static functions that
// work on the manager's player record, and the sandbox's host collects the analytics events they
// send.
class AchievementRulesTest : public ::testing::Test {
 protected:
  // Asking for the instance creates the manager and, with it, the player record and its
  // achievement list. Without this call the rules would have no record to unlock.
  AchievementRulesTest() { ApplicationDataManager::Instance(); }

  // Looked up on each call because the record belongs to the manager. After ReleaseInstance this
  // call makes a new manager, and an older reference would dangle.
  zanthe::CharacterData& player() { return ApplicationDataManager::Instance().GetCharacterData(); }

  // The ids of the "Achievement Completed" events the host got, in order.
  std::vector<std::string> Unlocked() {
    std::vector<std::string> ids;
    for (const std::string& json : testing_support::TrackedProperties(sandbox.host(), "Achievement Completed")) {
      const std::string key = R"({"Achievement":")";
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(json.rfind(key, 0), 0u) << json;
      // Cuts off the key in front and the closing quote and brace behind. For burpIo the text has
      // 24 characters: 24 - 16 - 2 leaves the 6 of the id. A further property in the event would
      // stay in the id and fail the comparison.
      ids.push_back(json.substr(key.size(), json.size() - key.size() - 2));
    }
    return ids;
  }

  void AllBlobsDone() {
    for (Blob b : {Blob::L, Blob::M, Blob::R}) Achievements::CheckBlobUsage(b, true, true);
  }

  testing_support::GameSandbox sandbox{"achievement-rules"};
  engine::Runtime runtime;
};

// One row for each achievement, so that a single loop can put them all through the same checks.
struct Rule {
  A achievement;
  const char* id;
  // A plain function pointer, so the lambdas in the table cannot capture anything. They reach the
  // player record through the static functions.
  void (*unlock)();  // the smallest call that unlocks it
};

// The rows run in one test on one player record, so their order matters: burpIo must stay last,
// because the test expects the all-completed flag to turn true on that row.
const Rule kRules[] = {
    {A::puzzleCube, "puzzleCube", [] { Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::Cube, 5); }},
    {A::puzzleTea, "puzzleTea", [] { Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::TeaMachine, 5); }},
    {A::puzzleFruit, "puzzleFruit", [] { Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::FruitPot, 6); }},
    {A::quillomTiny, "quillomTiny", [] { Achievements::SetAchievementCompleted(A::quillomTiny); }},
    {A::potionFive, "potionFive", [] { Achievements::SetAchievementCompleted(A::potionFive); }},
    {A::quillomTwenty, "quillomTwenty", [] { Achievements::SetAchievementCompleted(A::quillomTwenty); }},
    {A::eyballSound, "eyballSound", [] { Achievements::SetAchievementCompleted(A::eyballSound); }},
    {A::trackSwitch, "trackSwitch", [] { Achievements::SetAchievementCompleted(A::trackSwitch); }},
    {A::ghostRainbow, "ghostRainbow", [] { Achievements::SetAchievementCompleted(A::ghostRainbow); }},
    {A::blobMania, "blobMania",
     [] {
       // First the three eyes, then the three spits in reverse order. No blob is finished until
       // the second loop, and the very last call, L's spit, completes the set.
       for (Blob b : {Blob::L, Blob::M, Blob::R}) Achievements::CheckBlobUsage(b, true, false);
       for (Blob b : {Blob::R, Blob::M, Blob::L}) Achievements::CheckBlobUsage(b, false, true);
     }},
    {A::toySpitt, "toySpitt", [] { Achievements::SetAchievementCompleted(A::toySpitt); }},
    {A::burpIo, "burpIo", [] { Achievements::SetAchievementCompleted(A::burpIo); }},
};

TEST_F(AchievementRulesTest, EveryRuleUnlocksItsAchievementOnceWithOneEvent) {
  for (const Rule& rule : kRules) {
    SCOPED_TRACE(rule.id);
    // Drops the events of the earlier rows, so Unlocked() below sees what this row sent and
    // nothing else.
    sandbox.host().ClearCalls();
    EXPECT_FALSE(Achievements::IsAchievementCompleted(rule.achievement));
    rule.unlock();
    EXPECT_TRUE(Achievements::IsAchievementCompleted(rule.achievement));
    // The achievement is asked for twice more, through its rule and directly. Neither may send a
    // second event.
    rule.unlock();
    Achievements::SetAchievementCompleted(rule.achievement);
    EXPECT_EQ(Unlocked(), std::vector<std::string>{rule.id}) << "once, whatever asks again";
    // The flag must stay false for the first eleven rows and turn true with the twelfth.
    EXPECT_EQ(player().AreAllAchievementsCompleted, rule.achievement == A::burpIo) << "set by the last one";
  }
  EXPECT_TRUE(Achievements::IsAllCompleted());
}

// The last step is 5 for the cube and the tea machine and 6 for the fruit pot. The step has to
// match exactly: the tea machine at 6 is past its last step and still unlocks nothing.
TEST_F(AchievementRulesTest, PuzzlesNeedTheirOwnLastStep) {
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::Cube, 4);
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::FruitPot, 5);
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::TeaMachine, 6);
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::None, 5);
  EXPECT_EQ(Unlocked(), std::vector<std::string>{});
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::FruitPot, 6);
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"puzzleFruit"});
  // This cache is ordered cube, fruit, tea, while the achievements are ordered cube, tea, fruit.
  // An index from one must not be used in the other.
  EXPECT_FALSE(Achievements::PuzzlesCompleted[0]);
  EXPECT_TRUE(Achievements::PuzzlesCompleted[1]) << "fruit before tea";
  EXPECT_FALSE(Achievements::PuzzlesCompleted[2]);

  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::Cube, 5);
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::TeaMachine, 5);
  // With all three done, a later check touches nothing, not even the cache.
  Achievements::PuzzlesCompleted[0] = true;
  // The record is locked again behind the rules' back. If the next check did any work, it would
  // unlock the cube a second time and send a fourth event.
  player().GetAchievementData(A::puzzleCube)->isCompleted = false;
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::Cube, 5);
  EXPECT_FALSE(Achievements::IsAchievementCompleted(A::puzzleCube));
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{"puzzleFruit", "puzzleCube", "puzzleTea"}));
}

// A blob gets a record on its first use, and its two flags may come in one call or in separate
// calls, in either order.
TEST_F(AchievementRulesTest, BlobManiaWaitsForEveryBlobsEyeAndSpit) {
  Achievements::CheckBlobUsage(Blob::M, true, false);
  // The same poke again must neither add a second record for M nor stand in for the missing spit.
  Achievements::CheckBlobUsage(Blob::M, true, false);
  Achievements::CheckBlobUsage(Blob::L, true, true);
  Achievements::CheckBlobUsage(Blob::R, false, true);
  Achievements::CheckBlobUsage(Blob::R, true, false);
  EXPECT_FALSE(Achievements::IsAchievementCompleted(A::blobMania)) << "M was poked twice but never blown out";
  ASSERT_EQ(player().blobUsageData.size(), 3u);
  // Records stand in order of first use, here M, L, R, and not in the order of the enum. Each one
  // keeps the type both as text and as an enum value.
  EXPECT_EQ(player().blobUsageData[0].blobType, "M");
  EXPECT_EQ(player().blobUsageData[2].blobTypeEnum, Blob::R);
  // R was given (false, true) and then (true, false). The second call must not clear what the
  // first one set.
  EXPECT_TRUE(player().blobUsageData[2].IsBlobDone()) << "flags are only ever set";

  Achievements::CheckBlobUsage(Blob::M, false, true);
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"blobMania"});
  // A call with both flags false on a known blob, made after the unlock, leaves the three records
  // as they are.
  Achievements::CheckBlobUsage(Blob::L, false, false);
  EXPECT_EQ(player().blobUsageData.size(), 3u);
}

TEST_F(AchievementRulesTest, UnlockedRecordsAndTheWallFlagSurviveASave) {
  Achievements::SetAchievementCompleted(A::burpIo);
  Achievements::CheckBlobUsage(Blob::L, true, false);
  Achievements::SetAchievLobbyStatus(A::burpIo, true);
  // Being shown in the lobby does not depend on being unlocked: toySpitt is switched on here while
  // its achievement is still locked.
  Achievements::SetAchievLobbyStatus(A::toySpitt, true);
  ASSERT_TRUE(ApplicationDataManager::Instance().SaveData());
  // A copy, because the record itself goes away with the manager on the next line.
  const zanthe::CharacterData saved = player();
  ApplicationDataManager::ReleaseInstance();
  EXPECT_FALSE(Achievements::IsAchievementCompleted(A::burpIo)) << "no player record, no answer";

  // This call to player() creates a new manager, which loads the file just written. The comparison
  // is thus between the saved state and the loaded one.
  EXPECT_EQ(player().achievementDataList, saved.achievementDataList);
  EXPECT_EQ(player().blobUsageData, saved.blobUsageData);
  EXPECT_TRUE(Achievements::IsAchievementCompleted(A::burpIo));
  EXPECT_TRUE(Achievements::IsAchievementActive(A::burpIo));
  EXPECT_TRUE(Achievements::IsAchievementActive(A::toySpitt));
  EXPECT_FALSE(Achievements::IsAchievementCompleted(A::toySpitt));
  Achievements::SetAchievementCompleted(A::burpIo);
  // The sandbox's host outlives both managers, so its list covers the time before and after the
  // load.
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"burpIo"}) << "still once across the load";
}

TEST_F(AchievementRulesTest, AShortListKeepsItsRecordsAndTheMissingOnesStayLocked) {
  auto& list = player().achievementDataList;
  // The higher index goes first. Erasing puzzleCube first would move burpIo down to index 10 and
  // leave nothing at 11.
  list.erase(list.begin() + 11);  // burpIo, as an older save may lack it
  list.erase(list.begin());       // puzzleCube
  for (A a : {A::puzzleTea, A::puzzleFruit, A::quillomTiny, A::potionFive, A::quillomTwenty, A::eyballSound,
              A::trackSwitch, A::ghostRainbow, A::blobMania, A::toySpitt}) {
    Achievements::SetAchievementCompleted(a);
  }
  // Neither setting the achievement, nor finishing the puzzle, nor the lobby status may add a
  // missing record: the list stays at ten entries.
  Achievements::SetAchievementCompleted(A::burpIo);
  Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType::Cube, 5);
  Achievements::SetAchievLobbyStatus(A::burpIo, true);
  EXPECT_EQ(list.size(), 10u);
  EXPECT_FALSE(Achievements::IsAchievementCompleted(A::burpIo));
  EXPECT_FALSE(Achievements::IsAchievementActive(A::burpIo));
  EXPECT_EQ(Unlocked().size(), 10u);
  // Completion is judged by the records in the list, so ten unlocked out of ten is enough,
  // although two achievements were never unlocked.
  EXPECT_TRUE(Achievements::IsAllCompleted()) << "every record there is";
  EXPECT_TRUE(player().AreAllAchievementsCompleted);
}

TEST_F(AchievementRulesTest, NothingUnlocksBeforeTheRecordsWereMade) {
  // The manager's record is put back at the end, before the local one goes out of scope. The
  // checks between are EXPECTs, so a failure cannot skip that.
  zanthe::CharacterData* saveManagers = zanthe::CharacterData::Instance;
  zanthe::CharacterData older;
  older.achievementDataList.push_back({"burpIo", A::burpIo, false, false});
  zanthe::CharacterData::Instance = &older;
  Achievements::ResetForTests();  // a process in which no record list was made yet
  Achievements::SetAchievementCompleted(A::burpIo);
  // The record is there and locked, so the list's contents are not what stops the unlock. What
  // counts is whether a list was made in this process.
  EXPECT_FALSE(older.achievementDataList[0].isCompleted);
  EXPECT_EQ(Unlocked(), std::vector<std::string>{});
  zanthe::CharacterData::Instance = saveManagers;
}

}  // namespace
