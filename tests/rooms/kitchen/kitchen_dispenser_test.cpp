// The toy dispenser on the kitchen wall, driven by fingers on its lid: it keeps a queue of toys,
// shoots one per tap or a stream while the lid is held open, and takes idle toys back.
#include <gtest/gtest.h>

#include "core/save/achievements.h"
#include "engine/scene/component_registry.h"
#include "tests/rooms/kitchen/kitchen_dispenser_scene.h"

using namespace zanthe;
using namespace kitchen_test;
using engine::Vector3;

namespace {

// Drives the dispenser through touches on its lid and checks where the toys end up. A loaded toy
// is either queued or in play, and after a second of frames the queue has filled up to its limit.
// NewlyInPlay reports shots by comparing the toys in play with those of its previous call, so a
// test calls it once for a baseline before it counts. DispenserBeatTest adds the music markers for
// the puffs, and the last tests splice extra parts into the dispenser's JSON or use toys that
// count their calls.
class DispenserTest : public KitchenRoomTest {
 protected:
  // Each load replaces the scene, so the dispenser pointer has to be fetched again here. Tests
  // that loop over cases call this once per case.
  void LoadWithToys(int n) {
    Load(Toys(n), kDispenserRef, kDispenser);
    dispenser = kitchen->toyDispenser.Get();
    ASSERT_NE(dispenser, nullptr);
  }
  // The touch and the lift are queued a frame apart, so the lid sees a finger go down and then
  // leave. The point is the dispenser's own place, inside the lid's box.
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
    // The list is replaced, not added to, so a toy that goes back into the queue is forgotten and
    // counts again when it is next shot.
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
  // Eleven is the limit of the queue and also the least that allows a shot. Ten toys all go in and
  // still cannot be shot, while of fourteen toys three stay in play.
  for (const Case c : {Case{10, 10, 0, false}, Case{11, 11, 0, true}, Case{12, 11, 1, true}, Case{14, 11, 3, true}}) {
    SCOPED_TRACE(c.toys);
    LoadWithToys(c.toys);
    Seconds(1.0f);
    EXPECT_EQ(dispenser->NumbAvalableToysInQueue(), c.queued);
    // The first count includes toys still on their way back and this one only those that have
    // arrived, so they agree once no toy is shrinking.
    EXPECT_EQ(static_cast<int>(dispenser->queuedToys().size()), c.queued) << "the shrink has finished";
    EXPECT_EQ(dispenser->NumbActiveToys(), c.inPlay);
    // Shooting needs eleven toys queued or on their way back.
    EXPECT_EQ(dispenser->CanShoot(), c.canShoot);
  }
}

TEST_F(DispenserTest, ATapOnTheLidShootsExactlyOneToyAndReportsTheFirstShot) {
  // Achievements are static, so one reached in an earlier test would make the check below pass
  // without a shot.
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
  // A shot turns 11 queued and 3 in play into 10 and 4, and taking an idle toy back restores 11
  // and 3. The split can vary, but the sum must not.
  EXPECT_EQ(dispenser->NumbActiveToys() + dispenser->NumbAvalableToysInQueue(), 14);
  EXPECT_EQ(dispenser->lid.lidStatus, KitchenToyDispenserLid::LidStatus::None) << "flipped open and shut again";
}

TEST_F(DispenserTest, WithTooFewQueuedAToyIsNotShotAndTheDispenserPuffs) {
  LoadWithToys(10);
  Seconds(1.0f);
  // The count runs on from the load, so the test compares it with its value just before the tap.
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
  // A negative time means no shot yet, so the first shot only sets the start of the first
  // interval.
  float lastShot = -1.0f;
  float closest = 10.0f;
  for (int i = 1; i <= 150; ++i) {
    // The finger slides right by 0.4 units a frame, reaches 4 at the tenth frame and stays there:
    // i = 5 gives 2, and from i = 10 on the factor is held at 1.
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
  // At least three shots mean at least two gaps, so closest no longer has its starting value of
  // 10. The small allowance covers rounding in the subtracted times.
  EXPECT_GT(closest, 0.1f - 1e-4f) << "never two shots within the interval";
  Touch(5, engine::TouchPhase::Ended, {4, 4, 0});
  Seconds(0.5f);
  EXPECT_FALSE(dispenser->lid.IsOpen());
  EXPECT_EQ(dispenser->lid.lidStatus, KitchenToyDispenserLid::LidStatus::None);
}

// The kitchen music's beat markers come every 0.5 s.
class DispenserBeatTest : public DispenserTest {
 protected:
  void LoadWithBeats(int toys) {
    Load(Toys(toys), kDispenserRef + R"(, "kitchenMusicAudioMarkerData": "audio/placeholder/music_markers.json")",
         kDispenser);
    dispenser = kitchen->toyDispenser.Get();
    ASSERT_NE(dispenser, nullptr);
    Seconds(1.0f);
  }
  // Holds the lid open for `seconds`, then lets go; the puffs while it was held.
  int PuffsWhileHeld(float seconds) {
    const int before = dispenser->particles.puffs();
    Touch(5, engine::TouchPhase::Began, {0, 4, 0});
    Frame();
    for (int i = 1; i <= 10; ++i) {
      Touch(5, engine::TouchPhase::Moved, Vector3(0.4f * static_cast<float>(i), 4, 0));
      Frame();
    }
    Seconds(seconds);
    EXPECT_TRUE(dispenser->lid.IsOpen());
    // The puffs are counted before the finger lifts, so nothing that happens while the lid shuts
    // is included.
    const int puffs = dispenser->particles.puffs() - before;
    Touch(5, engine::TouchPhase::Ended, {4, 4, 0});
    Frames(3);
    return puffs;
  }
};

TEST_F(DispenserBeatTest, AHeldLidPuffsOnTheBeatOnlyWhileItCannotShoot) {
  struct Case {
    int toys;
    int minPuffs, maxPuffs;
  };
  // Ten toys cannot be shot; with fourteen the held lid shoots instead.
  for (const Case c : {Case{10, 3, 6}, Case{14, 0, 0}}) {
    SCOPED_TRACE(c.toys);
    LoadWithBeats(c.toys);
    const int puffs = PuffsWhileHeld(3.0f);
    EXPECT_GE(puffs, c.minPuffs);
    EXPECT_LE(puffs, c.maxPuffs);
    const int after = dispenser->particles.puffs();
    // Two seconds span about four beats, enough for a lid that still listened to show itself.
    Seconds(2.0f);
    EXPECT_EQ(dispenser->particles.puffs(), after) << "a shut lid does not puff on the beat";
  }
}

TEST_F(DispenserBeatTest, EachVisitsDispenserLeavesTheLongLivedMarkersAsItFoundThem) {
  LoadWithBeats(10);
  auto* markers = kitchen->kitchenMusicAudioMarkerData.Get();
  ASSERT_NE(markers, nullptr);
  const std::size_t listeners = markers->OnMarkerTrigger.Count();
  LoadWithBeats(10);  // a second visit loads the kitchen anew
  ASSERT_EQ(kitchen->kitchenMusicAudioMarkerData.Get(), markers) << "the marker asset outlives the scene";
  // Each load brings one dispenser. If the first one stayed subscribed after its scene was gone,
  // the count would now be higher than before.
  EXPECT_EQ(markers->OnMarkerTrigger.Count(), listeners) << "the first visit's dispenser left with its scene";
  EXPECT_GE(PuffsWhileHeld(3.0f), 3) << "the new one puffs on the beat";
}

// The dispenser stands where its positioner says, and the toy collider goes onto the play plane
// where the kitchen's first screen shows it.
TEST_F(DispenserTest, TheToyColliderSitsOnThePlayPlaneUnderItsPlaceOnTheFirstScreen) {
  // The last three characters close the muzzle, the list of children and the dispenser. Cutting
  // them off lets the toy collider join as a third child, after which the same brackets are
  // written again.
  const std::string parts = kDispenser.substr(0, kDispenser.size() - 3) + R"(},
    {"id": 24, "name": "Toy Collider", "position": [3, 6, -4]}]},
  {"id": 70, "name": "Camera Rig", "components": [{"type": "CameraTargetController", "id": 71, "mainCamera": {"ref": 61},
     "targets": [{"transform": {"ref": 72}}]}]},
  {"id": 72, "name": "Screen 0", "position": [0, 2, -9]})";
  std::string fields = kDispenserRef + R"(, "cameraController": {"ref": 71})";
  const std::size_t at = parts.find(R"("shootOutFrequency")");
  // The new field goes in front of the dispenser's first own field and brings its own trailing
  // comma, so the JSON stays well formed.
  Load(Toys(12), fields, parts.substr(0, at) + R"("toyCollider": {"ref": 24}, )" + parts.substr(at));
  dispenser = kitchen->toyDispenser.Get();
  ASSERT_NE(dispenser, nullptr);
  ASSERT_NE(dispenser->toyCollider.Get(), nullptr);
  const Vector3 placed = dispenser->toyCollider->position();
  // From the first screen's camera at (0, 2, -9) through (3, 10, -4) (under the dispenser at
  // (0, 4, 0)) on to z = 0.
  EXPECT_NEAR(placed.z, 0.0f, 1e-3f);
  // The ray covers 5 units of depth from the camera to the collider and 9 to the plane, so its
  // sideways and upward parts grow by 9/5: x is 3 * 1.8 = 5.4 and y is 2 + 8 * 1.8 = 16.4.
  EXPECT_NEAR(placed.x, 3.0f * 9.0f / 5.0f, 1e-2f);
  EXPECT_NEAR(placed.y, 2.0f + 8.0f * 9.0f / 5.0f, 1e-2f);
  EXPECT_EQ(engine::Camera::main()->transform()->position(), Vector3(0, 2, -9)) << "the camera is put back";
}

TEST_F(DispenserTest, TheDispenserFollowsAnActivePositionerAndKeepsItsPlaceWithoutOne) {
  struct Case {
    bool active;
    Vector3 expected;
  };
  for (const Case c : {Case{true, {2, 5, 0}}, Case{false, {0, 4, 0}}}) {
    SCOPED_TRACE(c.active);
    const std::string positioner = std::string(R"(, {"id": 90, "name": "Dispenser Place", "position": [2, 5, 0], "active": )") +
                                   (c.active ? "true" : "false") +
                                   R"(, "components": [{"type": "AspectRatioPositioner", "id": 91}]})";
    const std::string parts = kDispenser.substr(0, kDispenser.find(R"("shootOutFrequency")")) +
                              R"("positioner": {"ref": 91}, )" + kDispenser.substr(kDispenser.find(R"("shootOutFrequency")"));
    Load(Toys(12), kDispenserRef, parts + positioner);
    dispenser = kitchen->toyDispenser.Get();
    ASSERT_NE(dispenser, nullptr);
    Frames(3);
    EXPECT_NEAR((dispenser->transform()->position() - c.expected).Magnitude(), 0.0f, 1e-4f);
  }
}

namespace {

// A dispensable toy that counts the dispenser's calls, as the special toys answer them.
class CallCountingToy : public KitchenToy {
  ENGINE_OBJECT(CallCountingToy, KitchenToy)

 public:
  int recycled = 0, shotOut = 0;
  void OnRecycle() override { ++recycled; }
  void OnShootOut() override { ++shotOut; }
};

// The toys stand 0.8 apart with a radius of 0.3, so neighbours do not touch at the start. Twelve
// of them run from x = -8 to x = 0.8.
std::string CountingToys(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i) {
    objects += R"(, {"name": "Counting )" + std::to_string(i) + R"(", "layer": 12, "position": [)" +
               std::to_string(-8.0f + 0.8f * static_cast<float>(i)) + R"(, 0.5, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3},
      {"type": "CallCountingToy", "isDispensible": true, "toyShape": "Apple"}]})";
  }
  return objects;
}

}  // namespace

TEST_F(DispenserTest, AToyHearsWhenItIsTakenInAndWhenItIsShotOut) {
  // The scene names this type as a string, so it must be registered before the load that creates
  // it.
  engine::RegisterComponent<CallCountingToy>("CallCountingToy");
  Load({}, kDispenserRef, kDispenser + CountingToys(12));
  dispenser = kitchen->toyDispenser.Get();
  ASSERT_NE(dispenser, nullptr);
  Seconds(1.0f);
  auto toys = runtime.FindObjectsOfType<CallCountingToy>(true);
  ASSERT_EQ(toys.size(), 12u);
  int recycled = 0;
  for (const CallCountingToy* t : toys) {
    EXPECT_EQ(t->shotOut, 0);
    recycled += t->recycled;
  }
  EXPECT_EQ(recycled, 11) << "once for each toy taken into the queue";
  // The front of the queue is noted before the tap, because the shot takes it out and another toy
  // moves up.
  const KitchenToy* next = dispenser->queuedToys().front().Get();
  TapLid();
  ASSERT_NE(dispenser->queuedToys().front().Get(), next) << "the first queued toy was shot";
  // The cast holds because Load gets no ordinary toys here, so any toy in the queue is a counting
  // one.
  const auto* shot = static_cast<const CallCountingToy*>(next);
  EXPECT_EQ(shot->shotOut, 1);
  EXPECT_EQ(shot->recycled, 1) << "not taken in again on the way out";
}
