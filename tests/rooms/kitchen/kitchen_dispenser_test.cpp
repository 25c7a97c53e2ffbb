// The toy dispenser on the kitchen wall, driven by fingers on its lid: it keeps a queue of toys,
// shoots one per tap or a stream while the lid is held open, and takes idle toys back.
#include <gtest/gtest.h>

#include "core/save/achievements.h"
#include "tests/rooms/kitchen/kitchen_dispenser_scene.h"

using namespace zanthe;
using namespace kitchen_test;
using engine::Vector3;

namespace {

class DispenserTest : public KitchenRoomTest {
 protected:
  void LoadWithToys(int n) {
    Load(Toys(n), kDispenserRef, kDispenser);
    dispenser = kitchen->toyDispenser.Get();
    ASSERT_NE(dispenser, nullptr);
  }
  void TapLid() {
    Touch(5, engine::TouchPhase::Began, {0, 4, 0});
    Frame();
    Touch(5, engine::TouchPhase::Ended, {0, 4, 0});
    Frame();
  }
  int Flying() const { return static_cast<int>(dispenser->shooter.flying().size()); }
  // Toys that entered play since the last call: only a shot puts a toy in play here.
  int NewlyInPlay() {
    std::vector<const KitchenToy*> now;
    int entered = 0;
    for (const auto& t : dispenser->GetActiveToys()) {
      now.push_back(t.Get());
      if (std::find(inPlay.begin(), inPlay.end(), t.Get()) == inPlay.end()) ++entered;
    }
    inPlay = now;
    return entered;
  }
  std::vector<const KitchenToy*> inPlay;
  KitchenToyDispenser* dispenser = nullptr;
};

}  // namespace

TEST_F(DispenserTest, IdleToysAreTakenBackUntilElevenAreQueued) {
  struct Case {
    int toys, queued, inPlay;
    bool canShoot;
  };
  for (const Case c : {Case{10, 10, 0, false}, Case{11, 11, 0, true}, Case{12, 11, 1, true}, Case{14, 11, 3, true}}) {
    SCOPED_TRACE(c.toys);
    LoadWithToys(c.toys);
    Seconds(1.0f);
    EXPECT_EQ(dispenser->NumbAvalableToysInQueue(), c.queued);
    EXPECT_EQ(static_cast<int>(dispenser->queuedToys().size()), c.queued) << "the shrink has finished";
    EXPECT_EQ(dispenser->NumbActiveToys(), c.inPlay);
    // Shooting needs eleven toys queued or on their way back.
    EXPECT_EQ(dispenser->CanShoot(), c.canShoot);
  }
}

TEST_F(DispenserTest, ATapOnTheLidShootsExactlyOneToyAndReportsTheFirstShot) {
  Achievements::ResetForTests();
  LoadWithToys(14);
  Seconds(1.0f);
  ASSERT_EQ(dispenser->NumbAvalableToysInQueue(), 11);
  ASSERT_EQ(dispenser->NumbActiveToys(), 3);
  // The three toys in play are idle, so the dispenser may take one back for each it shoots.
  NewlyInPlay();
  TapLid();
  EXPECT_EQ(NewlyInPlay(), 1);
  EXPECT_EQ(Flying(), 0) << "without a depth profile a shot toy is in play at once";
  EXPECT_TRUE(Achievements::IsAchievementCompleted(Achievements::AchievementsList::toySpitt));
  int more = 0;
  for (int i = 0; i < 36; ++i) {
    Frame();
    more += NewlyInPlay();
  }
  EXPECT_EQ(more, 0) << "the flip shoots once; the tap does not hold the lid open";
  EXPECT_EQ(dispenser->NumbActiveToys() + dispenser->NumbAvalableToysInQueue(), 14);
  EXPECT_EQ(dispenser->lid.lidStatus, KitchenToyDispenserLid::LidStatus::None) << "flipped open and shut again";
}

TEST_F(DispenserTest, WithTooFewQueuedAToyIsNotShotAndTheDispenserPuffs) {
  LoadWithToys(10);
  Seconds(1.0f);
  const int puffs = dispenser->particles.puffs();
  TapLid();
  Frames(6);
  EXPECT_EQ(dispenser->NumbAvalableToysInQueue(), 10);
  EXPECT_EQ(dispenser->NumbActiveToys(), 0);
  EXPECT_EQ(dispenser->particles.puffs(), puffs + 1) << "one puff 0.05 s after the tap";
}

TEST_F(DispenserTest, AHeldOpenLidShootsAtTheIntervalAndClosesWhenReleased) {
  LoadWithToys(16);
  Seconds(1.0f);
  ASSERT_EQ(dispenser->NumbActiveToys(), 5);
  NewlyInPlay();
  Touch(5, engine::TouchPhase::Began, {0, 4, 0});
  Frame();
  int shots = 0;
  float lastShot = -1.0f;
  float closest = 10.0f;
  for (int i = 1; i <= 150; ++i) {
    Touch(5, engine::TouchPhase::Moved, Vector3(std::min(1.0f, i / 10.0f) * 4.0f, 4, 0));
    Frame();
    if (NewlyInPlay() > 0) {
      const float now = engine::Time::time();
      if (lastShot >= 0.0f) closest = std::min(closest, now - lastShot);
      lastShot = now;
      ++shots;
    }
  }
  EXPECT_GT(dispenser->lid.rotation(), KitchenToyDispenserLid::SHOOT_ROTATION);
  EXPECT_GE(shots, 3);
  EXPECT_GT(closest, 0.1f - 1e-4f) << "never two shots within the interval";
  Touch(5, engine::TouchPhase::Ended, {4, 4, 0});
  Seconds(0.5f);
  EXPECT_FALSE(dispenser->lid.IsOpen());
  EXPECT_EQ(dispenser->lid.lidStatus, KitchenToyDispenserLid::LidStatus::None);
}
