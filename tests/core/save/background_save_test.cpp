// Saves whose files are written on a worker: the call returns before the disk is touched, saves
// asked while one is being written follow it in order with the progress of their own moment,
// and a save that must be on disk (the quit's) comes after them all.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "save_test_support.h"

using namespace save_test;
using zanthe::ApplicationDataManager;
using zanthe::OmbrixStorage::DataManager;
using Step = DataManager::WriteStep;

namespace {

// Holds the writer at every step until opened; records the steps it passes.
class Gate {
 public:
  bool Pass(Step step) {
    std::unique_lock lock(mutex_);
    steps_.push_back(step);
    changed_.notify_all();
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; })) timedOut_ = true;
    return true;
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Until the writer is held at its first step.
  bool WaitForWriter() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !steps_.empty(); });
  }
  std::vector<Step> steps() {
    std::lock_guard lock(mutex_);
    return steps_;
  }
  bool timedOut() {
    std::lock_guard lock(mutex_);
    return timedOut_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Step> steps_;
  bool open_ = false;
  bool timedOut_ = false;
};

int CounterIn(const std::optional<Bytes>& body) {
  if (!body) return -1;
  engine::BinaryReader reader(std::span<const std::uint8_t>(body->data(), body->size()));
  auto parsed = ApplicationDataManager::ParseAllData(reader);
  return parsed ? parsed->character.QuillomTransformations : -1;
}

class BackgroundSaveTest : public SaveTest {};

TEST_F(BackgroundSaveTest, SavesReturnBeforeTheDiskAndAreWrittenInTheOrderAsked) {
  ApplicationDataManager manager;
  auto& counter = manager.GetCharacterData().QuillomTransformations;
  counter = 1;
  ASSERT_TRUE(manager.SaveData());
  const zanthe::SaveTally before = ApplicationDataManager::saveTally();
  Gate gate;
  DataManager::SetWriteStepHook([&gate](Step step) { return gate.Pass(step); });

  counter = 2;
  ASSERT_TRUE(manager.SaveDataInBackground());
  ASSERT_TRUE(gate.WaitForWriter());
  // The writer is held on the disk work; the caller has its frame back.
  EXPECT_TRUE(DataManager::HasPendingWrites());
  counter = 3;
  ASSERT_TRUE(manager.SaveDataInBackground());
  counter = 4;  // after the second save's body was built
  EXPECT_EQ(ApplicationDataManager::saveTally().tried, before.tried);
  gate.Open();
  ASSERT_TRUE(manager.SaveData());  // the quit's: on disk when it returns, after the others

  EXPECT_FALSE(gate.timedOut());
  EXPECT_FALSE(DataManager::HasPendingWrites());
  const std::vector<Step> oneSave{Step::BackupStaged, Step::BackupReplaced, Step::BodyBuilt, Step::MainStaged,
                                  Step::MainReplaced};
  std::vector<Step> threeSaves;
  for (int i = 0; i < 3; ++i) threeSaves.insert(threeSaves.end(), oneSave.begin(), oneSave.end());
  EXPECT_EQ(gate.steps(), threeSaves);
  EXPECT_EQ(CounterIn(ReadBody(SavePath(), /*backup=*/true)), 4);
  EXPECT_EQ(CounterIn(ReadBody(BackupPath(), /*backup=*/true)), 3);
  const zanthe::SaveTally after = ApplicationDataManager::saveTally();
  EXPECT_EQ(after.tried - before.tried, 3);
  EXPECT_EQ(after.failed, before.failed);
}

TEST_F(BackgroundSaveTest, AFailedBackgroundWriteIsCountedAndKeepsTheLastGoodSave) {
  ApplicationDataManager manager;
  manager.GetCharacterData().QuillomTransformations = 5;
  ASSERT_TRUE(manager.SaveData());
  ASSERT_TRUE(manager.SaveData());
  const zanthe::SaveTally before = ApplicationDataManager::saveTally();
  manager.GetCharacterData().QuillomTransformations = 6;
  DataManager::SetWriteStepHook([](Step step) { return step != Step::MainStaged; });
  ASSERT_TRUE(manager.SaveDataInBackground());
  ApplicationDataManager::WaitForPendingSaves();
  const zanthe::SaveTally after = ApplicationDataManager::saveTally();
  EXPECT_EQ(after.tried - before.tried, 1);
  EXPECT_EQ(after.failed - before.failed, 1);
  EXPECT_TRUE(after.lastFailed);
  DataManager::SetWriteStepHook(nullptr);
  EXPECT_EQ(CounterIn(ReadBody(SavePath())), 5);
}

}  // namespace
