// Particles against the engine's own colliders (no test world set).
#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/sphere_collider.h"

namespace engine {
namespace {

// Eight of these steps make one second, so the loops below simulate 1 s (8 frames), 1.25 s (10),
// 2.5 s (20) or 3.75 s (30).
constexpr float kDt = 0.125f;

// Sums the particles that enter its triggers.
class Rain : public Behaviour {
  ENGINE_OBJECT(Rain, Behaviour)

 public:
  int entered = 0;
  void OnParticleTrigger() {
    std::vector<Particle> list;
    // Added to the total rather than assigned, because the callback can run in more than one step;
    // the fetched list itself is thrown away.
    entered += GetComponent<ParticleSystem>()->GetTriggerParticles(ParticleSystemTriggerEventType::Enter, list);
  }
  static void DeclareMethods(MethodTable<Rain>& t) { t.Add("OnParticleTrigger", &Rain::OnParticleTrigger); }
};

// Stopping the system leaves Emit as the only source of particles. With no shape, no start speed
// and no size, a particle is a point that starts at rest at the object's position and is moved by
// gravity alone. The 10 s lifetime outlasts the longest run here, so a missing particle can't
// simply have expired.
ParticleSystem* Dropper(GameObject* g) {
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->shape.enabled = false;
  ps->main.startSize = MinMaxCurve(0.0f);
  ps->main.startLifetime = MinMaxCurve(10.0f);
  ps->main.startSpeed = MinMaxCurve(0.0f);
  ps->main.gravityModifier = 1.0f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  return ps;
}

TEST(ParticlePhysics, RainEntersAPotCollider) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* pot = GameObject::Create("Pot");
  pot->transform()->SetPosition({0, -1, 0});
  auto* collider = pot->AddComponent<SphereCollider>();
  collider->SetRadius(0.5f);
  GameObject* cloud = GameObject::Create("Cloud");
  auto* ps = Dropper(cloud);
  auto* rain = cloud->AddComponent<Rain>();
  ps->trigger.enabled = true;
  ps->trigger.SetCollider(0, collider);
  ps->Emit(5);
  // The pot spans y = -1.5 to -0.5 below the cloud at y = 0. The five drops share one start and
  // one motion, so they enter in the same step and the first callback already brings the total to
  // 5.
  for (int i = 0; i < 8 && rain->entered == 0; ++i) runtime.Frame(kDt);
  EXPECT_EQ(rain->entered, 5);
  collider->SetEnabled(false);  // a switched-off collider is never entered
  ps->Emit(5);
  for (int i = 0; i < 8; ++i) runtime.Frame(kDt);
  EXPECT_EQ(rain->entered, 5);
}

TEST(ParticlePhysics, ParticlesBounceOffABoxFloorOnTheirLayers) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* floor = GameObject::Create("Floor");
  // A box 1 unit high centred at y = -0.5 has its top face at y = 0, the height the bounce check
  // compares against.
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  GameObject* source = GameObject::Create("Source");
  source->transform()->SetPosition({0, 1, 0});
  auto* ps = Dropper(source);
  ps->collision.enabled = true;
  ps->collision.bounce = 0.5f;
  ps->Emit(1);
  for (int i = 0; i < 30; ++i) {
    runtime.Frame(kDt);
    std::vector<Particle> all;
    ps->GetParticles(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_GE(all[0].position.y, -1e-3f) << "frame " << i;
  }
  // Removes the bounced particle, so that index 0 below is the one emitted under the new mask.
  ps->Clear();
  ps->collision.collidesWith = LayerMask(1 << 5);  // the floor is on layer 0
  ps->Emit(1);
  for (int i = 0; i < 10; ++i) runtime.Frame(kDt);
  std::vector<Particle> all;
  ps->GetParticles(all);
  EXPECT_LT(all[0].position.y, -1.0f);  // fell through
}

TEST(ParticlePhysics, TwoDimensionalModeUsesThe2DWorld) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* floor = GameObject::Create("Floor2D");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
  GameObject* cup = GameObject::Create("Cup2D");
  // The cup covers y = 0 to 1 at x = 3, between the second particle's start at y = 2 and the
  // floor, which reaches from x = -5 to 5.
  cup->transform()->SetPosition({3, 0.5f, 0});
  auto* cupCollider = cup->AddComponent<CircleCollider2D>();
  cupCollider->SetRadius(0.5f);
  cupCollider->SetIsTrigger(true);
  GameObject* source = GameObject::Create("Source");
  source->transform()->SetPosition({0, 1, 0});
  auto* ps = Dropper(source);
  auto* rain = source->AddComponent<Rain>();
  ps->collision.enabled = true;
  ps->collision.mode = ParticleSystemCollisionMode::Collision2D;
  ps->collision.bounce = 0.0f;
  ps->trigger.enabled = true;
  ps->trigger.SetCollider(0, cupCollider);
  ps->Emit(1);
  // Only the position is overridden; speed, size and lifetime still come from Dropper's settings.
  EmitParams intoCup;
  intoCup.position = Vector3(3, 2, 0);
  ps->Emit(intoCup, 1);
  for (int i = 0; i < 20; ++i) runtime.Frame(kDt);
  std::vector<Particle> all;
  ps->GetParticles(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_GE(all[0].position.y, -1e-3f);  // stopped by the floor
  EXPECT_EQ(rain->entered, 1);           // the other fell through the trigger cup
}

}  // namespace
}  // namespace engine
