// The kitchen's pool of stuck slime blobs, stepped frame by frame with its job inline or on the
// worker pool: which record a new blob takes, and how blobs die and are reused.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/rooms/kitchen/kitchen_fixture.h"

using namespace zanthe;
using namespace kitchen_test;
using engine::Vector3;

namespace {

// Runs the kitchen's decal pool twice per test, with its job inline and on the worker pool, and
// checks which record each blob occupies. Tests load the pool, emit blobs whose x coordinates
// identify them, let time pass, then read records by index. Blobs are removed through the object
// they stick to, so the object named at emission decides which die together. Before reading
// results, tests call RemoveParticlesOnObject with null, which waits for the frame's job.
class StickyTest : public KitchenRoomTest, public ::testing::WithParamInterface<bool> {
 protected:
  void LoadDecals() {
    const std::string decals = std::string(R"(, {"id": 30, "name": "Sticky Particles", "components": [
      {"type": "StickyParticles", "id": 31, "useMultithreading": )") + (GetParam() ? "true" : "false") + "}]}";
    Load({}, R"(, "stickyParticles": {"ref": 31})", decals);
    sticky = kitchen->stickyParticles.Get();
    ASSERT_NE(sticky, nullptr);
  }
  engine::Transform* Object(const std::string& name) const { return runtime.FindGameObject(name)->transform(); }
  void EmitOn(const std::string& name, float x) {
    sticky->Emit({x, 1.0f, 0}, Vector3::Up(), Object(name), 0, 1.0f);
  }
  StickyParticles* sticky = nullptr;
};

}  // namespace

TEST_P(StickyTest, TheFirstBlobsTakeTheRecordsInOrderAndLaterOnesCycle) {
  LoadDecals();
  // A spacing of 0.01 makes each record recognisable: the blob at x 0.37 must sit in record 37.
  for (int i = 0; i < 100; ++i) EmitOn("Floor", static_cast<float>(i) * 0.01f);
  for (int i = 0; i < 100; ++i) EXPECT_NEAR(sticky->particles[static_cast<size_t>(i)].position.x, i * 0.01f, 1e-4f);
  EmitOn("Floor", 5.0f);
  EXPECT_NEAR(sticky->particles[0].position.x, 5.0f, 1e-4f) << "no record is free: the first is overwritten";
  EXPECT_TRUE(sticky->particles[0].IsAppearing());
}

// The floor blob takes record 0 and the wall blob record 1, so clearing the wall must free only
// record 1.
TEST_P(StickyTest, ABlobSuckedOffDiesAndItsRecordIsReusedFirst) {
  LoadDecals();
  EmitOn("Floor", 0.0f);
  EmitOn("Sticky Wall", 1.0f);
  Seconds(1.0f);
  sticky->RemoveParticlesOnObject(Object("Sticky Wall"));
  EXPECT_TRUE(sticky->particles[1].IsDying());
  Seconds(1.0f);
  sticky->RemoveParticlesOnObject(nullptr);  // waits for the frame's job
  EXPECT_FALSE(sticky->particles[1].IsAlive());
  // Only freed records are queued; those never used are absent, which is why the queue holds a
  // single entry.
  EXPECT_EQ(sticky->birthQueue(), std::deque<int>{1});
  EmitOn("Floor", 2.0f);
  EXPECT_NEAR(sticky->particles[1].position.x, 2.0f, 1e-4f);
  EXPECT_NEAR(sticky->particles[2].position.x, 0.0f, 1e-4f) << "record 2 was never used";
}

TEST_P(StickyTest, AFullPoolWithNoIdlingBlobNeverQueuesAFreeRecordTwice) {
  LoadDecals();
  EmitOn("Main Camera", 0.0f);  // record 0
  EmitOn("Sticky Wall", 0.0f);  // record 1
  // These fill records 2 to 93, making 94 in use.
  for (int i = 0; i < 92; ++i) EmitOn("Floor", i * 0.01f);
  Seconds(1.0f);
  sticky->RemoveParticlesOnObject(Object("Sticky Wall"));
  Seconds(1.0f);
  sticky->RemoveParticlesOnObject(Object("Main Camera"));
  Seconds(1.0f);
  sticky->RemoveParticlesOnObject(nullptr);
  // The queue keeps the order of death: the wall's record 1 went first, the camera's record 0
  // second.
  ASSERT_EQ(sticky->birthQueue(), (std::deque<int>{1, 0}));
  sticky->RemoveParticlesOnObject(Object("Floor"));  // 92 dying, none idling
  Frame();
  // 92 alive is above the death buffer, and no record idles; the free record 0 must not be
  // pushed to die, or it would be queued a second time.
  EmitOn("Floor", 3.0f);
  Seconds(1.0f);
  sticky->RemoveParticlesOnObject(nullptr);
  std::deque<int> q = sticky->birthQueue();
  std::sort(q.begin(), q.end());
  EXPECT_EQ(std::adjacent_find(q.begin(), q.end()), q.end()) << "a record queued twice would hold two blobs";
  // The new blob takes one of the two queued records; the other and the 92 from the floor make 93.
  EXPECT_EQ(q.size(), 93u);
}

TEST_P(StickyTest, BlobsNearTheNozzleAreSuckedTowardsItAndFarOnesOnlyWobble) {
  LoadDecals();
  EmitOn("Floor", 0.0f);
  EmitOn("Floor", 1.5f);
  EmitOn("Floor", 4.0f);
  Seconds(1.0f);
  // With radius 2 the blobs lie 0, 1.5 and 4 sideways from the nozzle: inside half the radius,
  // inside the radius, and beyond it.
  sticky->AttractParticles({0.0f, 1.0f}, Object("Sticky Wall"), 2.0f);
  Frames(2);
  sticky->RemoveParticlesOnObject(nullptr);
  EXPECT_TRUE(sticky->particles[0].IsDying()) << "within half the radius";
  EXPECT_TRUE(sticky->particles[0].IsAttracted());
  EXPECT_TRUE(sticky->particles[1].IsIdling());
  EXPECT_TRUE(sticky->particles[1].isWobbling) << "within the radius";
  EXPECT_TRUE(sticky->particles[2].IsIdling());
  EXPECT_FALSE(sticky->particles[2].isWobbling);
  Frames(10);
  sticky->RemoveParticlesOnObject(nullptr);
  EXPECT_GT(sticky->particles[0].position.x, 0.5f) << "on its way to the wall at x 6";
}

INSTANTIATE_TEST_SUITE_P(Job, StickyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnTheWorkerPool" : "Inline"; });
