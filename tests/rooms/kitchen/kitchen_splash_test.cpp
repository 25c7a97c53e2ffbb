// Slime that splashes in the kitchen: a spray's particles hitting a wall leave decals and splat
// particles, and a node slammed hard onto a decal surface does the same.
#include <gtest/gtest.h>

#include "tests/rooms/kitchen/kitchen_fixture.h"

using namespace zanthe;
using namespace kitchen_test;
using engine::Vector3;

namespace {

// The kitchen's decal pool and splat system, and a spray whose particles collide in 2D with
// everything and report their hits.
const std::string kSplashParts = R"(,
  {"id": 30, "name": "Sticky Particles", "components": [{"type": "StickyParticles", "id": 31, "useMultithreading": false}]},
  {"id": 32, "name": "Splat", "components": [{"type": "ParticleSystem", "id": 33,
     "main": {"playOnAwake": false, "startLifetime": 2, "startSpeed": 0, "loop": false},
     "emission": {"enabled": false}, "shape": {"enabled": false}}]},
  {"id": 34, "name": "Spray", "components": [{"type": "ParticleSystem", "id": 35,
     "main": {"playOnAwake": true, "startLifetime": 3, "startSpeed": 0, "duration": 10},
     "emission": {"enabled": false}, "shape": {"enabled": false},
     "collision": {"enabled": true, "mode": "Collision2D", "collidesWith": 256, "bounce": 0, "lifetimeLoss": 1,
                   "sendCollisionMessages": true}},
    {"type": "StickyOnShurikenCollision"}]})";
const std::string kSplashFields = R"(, "stickyParticles": {"ref": 31}, "slimeSplatParticles": {"ref": 33})";

class SplashTest : public KitchenRoomTest {
 protected:
  void LoadSplash(const std::vector<Placed>& things = {}) {
    Load(things, kSplashFields, kSplashParts);
    sticky = kitchen->stickyParticles.Get();
    splat = kitchen->slimeSplatParticles.Get();
    ASSERT_NE(sticky, nullptr);
    ASSERT_NE(splat, nullptr);
  }
  void Spray(Vector3 at, Vector3 velocity) {
    engine::EmitParams p;
    p.position = at;
    p.velocity = velocity;
    Get<engine::ParticleSystem>("Spray")->Emit(p, 1);
  }
  StickyParticles* sticky = nullptr;
  engine::ParticleSystem* splat = nullptr;
};

}  // namespace

TEST_F(SplashTest, ASprayDropHittingTheWallSticksOneBlobOnItAndSplashesFourOrFive) {
  LoadSplash();
  Spray({4.5f, 3.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
  Seconds(0.3f);
  EXPECT_EQ(sticky->particlesAlive(), 1);
  const StickyParticle2D& blob = sticky->particles[0];
  EXPECT_TRUE(blob.IsAlive());
  // Pushed into the wall against the hit normal: half a unit, and the pool's own 0.1.
  EXPECT_NEAR(blob.position.x, 5.5f + 0.5f + 0.1f, 0.05f);
  EXPECT_NEAR(blob.position.y, 3.0f, 0.05f);
  EXPECT_GE(splat->particleCount(), 4);
  EXPECT_LE(splat->particleCount(), 5);
}

TEST_F(SplashTest, SplatsFlyOffTheWallFasterForAFasterDrop) {
  struct Case {
    float speed;
    float outward;  // the splats' mean speed away from the wall: min(v^2 * 0.03, 6)
  };
  for (const Case c : {Case{5.0f, 0.75f}, Case{20.0f, 6.0f}}) {
    SCOPED_TRACE(c.speed);
    LoadSplash();
    Spray({4.0f, 3.0f, 0.0f}, {c.speed, 0.0f, 0.0f});
    std::vector<engine::Particle> splats;
    for (int i = 0; i < 60 && splat->GetParticles(splats) == 0; ++i) Frame();
    ASSERT_GE(splats.size(), 4u);
    float mean = 0.0f;
    for (const auto& p : splats) mean += -p.velocity.x;
    mean /= static_cast<float>(splats.size());
    EXPECT_NEAR(mean, c.outward, 1.0f) << "plus up to 1 either way at random";
  }
}

TEST_F(SplashTest, ANodeSlammedOntoTheStickyWallSplashesAndLeavesABlob) {
  LoadSplash({{"A", "node_sphere", 3.0f, 3.0f}});
  KitchenNodeMonster* a = Get("A");
  ASSERT_NE(a, nullptr);
  manager->stickyParticleCollisionLayer = 1 << 8;  // the wall's layer, as the kitchen scene sets it
  a->rigidbody()->SetGravityScale(0.0f);
  a->rigidbody()->SetVelocity({20.0f, 0.0f});
  int most = 0;
  for (int i = 0; i < 30; ++i) {
    Frame();
    most = std::max(most, splat->particleCount());
  }
  EXPECT_GE(sticky->particlesAlive(), 1);
  EXPECT_GE(most, 4);
}
