/*
 * Steps a ParticleSystem through frames of a Runtime and checks the counts, positions, velocities,
 * colours and callbacks that result. Tests built on Scene start with a fixed random seed, a fake
 * collision world and a system that has long-lived particles and no emission rate; they then set
 * modules, emit by hand or by rate, and advance with Frames. What the system reports comes back
 * through small behaviours that record their callbacks, or through GetParticles and its relatives.
 * The fake world is installed globally, so only one Scene may be alive at a time.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_collision_world.h"
#include "engine/physics3d/physics.h"

namespace engine {
namespace {

constexpr float kDt = 0.125f;  // exact in binary, so rates times steps are whole numbers

// A sphere the fake world below tests against.
class FakeSphere : public Component {
  ENGINE_OBJECT(FakeSphere, Component)

 public:
  // The centre is stored here and not read from a transform, so moving the GameObject does not
  // move the sphere.
  FakeSphere(Vector3 c, float r) : center(c), radius(r) {}
  Vector3 center;
  float radius;
};

// A floor at y = 0 for the collision module, and FakeSphere overlaps for the trigger module.
class FakeWorld final : public ParticleCollisionWorld {
 public:
  // While this is null, Linecast reports no hit, so the collision module meets nothing unless a
  // test sets a floor.
  Component* floor = nullptr;

  // Only a downward crossing counts: a start at or above y = 0 and an end below it. The layer mask
  // and the mode are ignored. On a miss, hit is left untouched.
  bool Linecast(const Vector3& from, const Vector3& to, int, ParticleSystemCollisionMode, ParticleWorldHit& hit) const override {
    if (floor == nullptr || !(from.y >= 0.0f && to.y < 0.0f)) return false;
    // Share of the segment above the floor: from y = 0.5 to y = -0.5 it is 0.5 / 1 = 0.5. The test
    // above makes the divisor positive, so it can't divide by zero.
    const float t = from.y / (from.y - to.y);
    hit.point = Vector3::Lerp(from, to, t);
    hit.normal = Vector3::Up();
    hit.collider = floor;
    return true;
  }
  // The cast turns away components of other types. Touching counts as overlapping, since the
  // distance may equal the sum of the two radii.
  bool Overlaps(const Component& c, const Vector3& p, float r) const override {
    const auto* s = dynamic_cast<const FakeSphere*>(&c);
    return s != nullptr && Vector3::Distance(s->center, p) <= s->radius + r;
  }
};

// Members are built in declaration order: the runtime has to exist before the object is created,
// and the object before its component. The constructor body runs after that, so the system already
// exists when its lifetime and rate are changed.
struct Scene {
  Runtime runtime{RuntimeOptions{0.02f}};
  FakeWorld world;
  GameObject* object = GameObject::Create("Effect");
  ParticleSystem* ps = object->AddComponent<ParticleSystem>();

  Scene() {
    // Fixes the random draws, so that each Scene starts from the same sequence.
    Random::InitState(7);
    ParticleCollisionWorld::Set(&world);
    // Outlasts the runs that keep this value, so their counts fall only if something removes
    // particles.
    ps->main.startLifetime = MinMaxCurve(100.0f);
    ps->emission.rateOverTime = MinMaxCurve(0.0f);
  }
  // Takes the world out of global use before the member it points to is destroyed.
  ~Scene() { ParticleCollisionWorld::Set(nullptr); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kDt);
  }
};

TEST(ParticleSystem, PlaysOnAwakeAndEmitsAtItsRateOverTime) {
  Scene s;
  EXPECT_TRUE(s.ps->isPlaying());
  EXPECT_TRUE(s.ps->isEmitting());
  // 8 per second times 0.125 s gives exactly one particle per frame.
  s.ps->emission.rateOverTime = MinMaxCurve(8.0f);
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int n : expected) {
    s.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), n);
  }
  // 24 per second is 3 per frame, so two frames take the count from 8 to 8 + 6 = 14.
  s.ps->emission.SetRateOverTimeMultiplier(24.0f);
  s.Frames(2);
  EXPECT_EQ(s.ps->particleCount(), 14);
  EXPECT_FLOAT_EQ(s.ps->emission.rateOverTimeMultiplier(), 24.0f);
}

TEST(ParticleSystem, EmitsByTheDistanceTheSystemMoves) {
  Scene s;
  s.ps->emission.rateOverDistance = MinMaxCurve(2.0f);
  s.Frames(1);  // the first step only notes where it is
  for (int i = 1; i <= 4; ++i) {
    // Each frame moves the object 0.5 units further; at 2 particles per unit that is one particle.
    s.object->transform()->SetPosition({0.5f * static_cast<float>(i), 0, 0});
    s.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), i);
  }
  s.Frames(3);  // standing still
  EXPECT_EQ(s.ps->particleCount(), 4);
}

TEST(ParticleSystem, BurstsFireAtTheirTimesEveryCycle) {
  Scene s;
  // One cycle lasts eight steps, so ten frames run into the second cycle.
  s.ps->main.duration = 1.0f;
  s.ps->emission.bursts = {ParticleBurst(0.0f, 5.0f), ParticleBurst(0.5f, 3.0f)};
  // Fires twice in each cycle, at 0.25 s and again at 0.375 s.
  ParticleBurst repeated(0.25f, 1.0f);
  repeated.cycleCount = 2;
  repeated.repeatInterval = 0.125f;
  s.ps->emission.bursts.push_back(repeated);
  std::vector<int> counts;
  // The first step fires 5, the third and fourth add 1 each from the repeated burst, and the fifth
  // adds 3, which makes 10. Step nine opens the next cycle with 5 more, which makes 15.
  for (int i = 0; i < 10; ++i) {
    s.Frames(1);
    counts.push_back(s.ps->particleCount());
  }
  // Steps cover [0, .125), [.125, .25), ...; the next cycle starts at step 9.
  EXPECT_EQ(counts, (std::vector<int>{5, 5, 6, 7, 10, 10, 10, 10, 15, 15}));
}

TEST(ParticleSystem, BurstCountsBetweenTwoConstantsStayInRange) {
  ParticleBurst b(0.0f, 2.0f, 4.0f);
  EXPECT_EQ(b.minCount(), 2);
  EXPECT_EQ(b.maxCount(), 4);
  Scene s;
  // With a cycle of a single step, the burst at time 0 fires in every frame, and the 50 frames
  // give 50 separate draws of the count.
  s.ps->main.duration = 0.125f;
  s.ps->emission.bursts = {b};
  int last = 0;
  for (int i = 0; i < 50; ++i) {
    s.Frames(1);
    // Nothing dies in this run, so the growth since the last frame is the size of that frame's
    // burst.
    const int added = s.ps->particleCount() - last;
    last = s.ps->particleCount();
    EXPECT_GE(added, 2);
    EXPECT_LE(added, 4);
  }
}

TEST(ParticleSystem, ANonLoopingSystemStopsEmittingThenStopsWhenItsParticlesDie) {
  Scene s;
  s.ps->main.loop = false;
  // The emission window is four steps and each particle lives four steps. After four frames
  // emission has ended with 4 particles alive; after four more even the youngest is gone.
  s.ps->main.duration = 0.5f;
  s.ps->main.startLifetime = MinMaxCurve(0.5f);
  s.ps->main.stopAction = ParticleSystemStopAction::Disable;
  s.ps->emission.rateOverTime = MinMaxCurve(8.0f);
  s.Frames(4);
  EXPECT_EQ(s.ps->particleCount(), 4);
  EXPECT_FALSE(s.ps->isEmitting());
  // Emitting and playing are separate states: the system counts as playing until its last particle
  // dies, and only then does the stop action run.
  EXPECT_TRUE(s.ps->isPlaying());
  EXPECT_TRUE(s.ps->IsAlive());
  s.Frames(4);
  EXPECT_EQ(s.ps->particleCount(), 0);
  EXPECT_TRUE(s.ps->isStopped());
  EXPECT_FALSE(s.object->activeSelf());  // the stop action
}

TEST(ParticleSystem, StopKeepsOrClearsParticlesAndSwitchingOnRestarts) {
  Scene s;
  s.ps->emission.rateOverTime = MinMaxCurve(8.0f);
  s.Frames(3);
  s.ps->Stop();
  EXPECT_FALSE(s.ps->isPlaying());
  EXPECT_FALSE(s.ps->isStopped());  // particles still alive
  // The live particles go on being simulated, but no new ones join them.
  s.Frames(2);
  EXPECT_EQ(s.ps->particleCount(), 3);
  s.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(s.ps->isStopped());
  // Counting from an empty system, two frames at one particle each give 2.
  s.ps->Play();
  s.Frames(2);
  EXPECT_EQ(s.ps->particleCount(), 2);
  // Deactivating the object discards the particles at once, without waiting for a frame.
  s.object->SetActive(false);
  EXPECT_EQ(s.ps->particleCount(), 0);
  s.object->SetActive(true);  // plays on awake again, from the start
  EXPECT_TRUE(s.ps->isPlaying());
  EXPECT_FLOAT_EQ(s.ps->time(), 0.0f);
  // Consulted when the object is switched on again, so changing it now affects the next
  // activation.
  s.ps->main.playOnAwake = false;
  s.object->SetActive(false);
  s.object->SetActive(true);
  EXPECT_FALSE(s.ps->isPlaying());
}

TEST(ParticleSystem, PlayAndStopReachTheSystemsBelow) {
  Scene s;
  // Parented to the effect's transform, which is what brings it within reach of the calls below.
  GameObject* child = GameObject::Create("Sparks", s.object->transform());
  auto* sparks = child->AddComponent<ParticleSystem>();
  s.ps->Stop();
  EXPECT_FALSE(sparks->isPlaying());
  // Passing false limits the call to this one system; the default argument includes the children.
  s.ps->Play(false);
  EXPECT_FALSE(sparks->isPlaying());
  s.ps->Play();
  EXPECT_TRUE(sparks->isPlaying());
  s.ps->Pause();
  EXPECT_TRUE(sparks->isPaused());
}

TEST(ParticleSystem, EmitUsesTheModulesUnlessParamsOverride) {
  Scene s;
  // Keeps the rate-driven emission out of the way; Emit works on a stopped system all the same.
  s.ps->Stop();
  s.ps->main.startSpeed = MinMaxCurve(2.0f);
  s.ps->main.startSize = MinMaxCurve(0.5f, 1.5f);
  s.ps->main.startColor = MinMaxGradient(Color::Red());
  s.ps->shape.shapeType = ParticleSystemShapeType::Sphere;
  s.ps->shape.radius = 2.0f;
  s.ps->Emit(20);
  // Fields that are set here replace the modules' values for this one call, while the modules
  // themselves stay as they were.
  EmitParams p;
  p.position = Vector3(1, 2, 3);
  p.velocity = Vector3(0, 1, 0);
  p.startColor = Color::Blue();
  p.startSize = 4.0f;
  p.startLifetime = 2.0f;
  s.ps->Emit(p, 1);
  std::vector<Particle> all;
  // Particles come back in the order they were emitted, so indices 0 to 19 follow the modules and
  // index 20 follows the params.
  ASSERT_EQ(s.ps->GetParticles(all), 21);
  for (int i = 0; i < 20; ++i) {
    // The sphere has radius 2 around the system at the origin; the small margin absorbs rounding.
    EXPECT_LE(all[i].position.Magnitude(), 2.0f + 1e-4f);
    EXPECT_NEAR(all[i].velocity.Magnitude(), 2.0f, 1e-4f);
    EXPECT_GE(all[i].startSize, 0.5f);
    EXPECT_LE(all[i].startSize, 1.5f);
    EXPECT_EQ(all[i].GetCurrentColor(), Color::Red());
  }
  const Particle& q = all[20];
  EXPECT_EQ(q.position, Vector3(1, 2, 3));
  EXPECT_EQ(q.velocity, Vector3(0, 1, 0));
  EXPECT_EQ(q.startColor, Color::Blue());
  EXPECT_FLOAT_EQ(q.startSize, 4.0f);
  EXPECT_FLOAT_EQ(q.remainingLifetime, 2.0f);
  s.Frames(1);  // emitted while stopped, still simulated
  EXPECT_EQ(s.ps->particleCount(), 21);
  EXPECT_FALSE(s.ps->isStopped());
}

TEST(ParticleSystem, ShapesPlaceAndAimParticlesAsDescribed) {
  // What a shape promises with its default settings: how far from the origin a particle may start,
  // and whether it starts in the plane z = 0. For the unit box the farthest point is a corner, at
  // sqrt(3 * 0.5 * 0.5) = 0.866.
  struct Case {
    ParticleSystemShapeType type;
    float maxRadius;
    bool planar;  // z == 0
  } cases[] = {{ParticleSystemShapeType::Sphere, 1.0f, false},
               {ParticleSystemShapeType::Hemisphere, 1.0f, false},
               {ParticleSystemShapeType::Cone, 1.0f, true},
               {ParticleSystemShapeType::Circle, 1.0f, true},
               {ParticleSystemShapeType::Box, std::sqrt(0.75f), false}};
  for (const Case& c : cases) {
    // A fresh scene for each shape, so that particles of the previous case are not checked against
    // the wrong limits.
    Scene s;
    s.ps->Stop();
    s.ps->main.startSpeed = MinMaxCurve(1.0f);
    s.ps->shape.shapeType = c.type;
    s.ps->Emit(50);
    std::vector<Particle> all;
    s.ps->GetParticles(all);
    for (const Particle& p : all) {
      EXPECT_LE(p.position.Magnitude(), c.maxRadius + 1e-4f);
      if (c.planar) {
        EXPECT_FLOAT_EQ(p.position.z, 0.0f);
      }
      if (c.type == ParticleSystemShapeType::Hemisphere || c.type == ParticleSystemShapeType::Cone) {
        EXPECT_GE(p.velocity.z, 0.0f);
      }
      if (c.type == ParticleSystemShapeType::Cone) {
        // The test sets no cone angle, so 25 degrees is the module's default half angle measured
        // from +z.
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::Forward()), 25.0f + 1e-3f);
      }
      if (c.type == ParticleSystemShapeType::Box) {
        // A box has no centre to aim away from; its particles all leave along +z.
        EXPECT_EQ(p.velocity, Vector3::Forward());
      }
    }
  }
}

TEST(ParticleSystem, GravityAndForcesMoveParticlesInTheirSpace) {
  Scene s;
  s.ps->Stop();
  s.ps->main.gravityModifier = 1.0f;
  // Starting from rest makes the velocity after one step equal to acceleration times kDt: 8 *
  // 0.125 = 1 along x, and the full gravity times 0.125 along y.
  s.ps->main.startSpeed = MinMaxCurve(0.0f);
  s.ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  s.ps->forceOverLifetime.enabled = true;
  s.ps->forceOverLifetime.x = MinMaxCurve(8.0f);
  s.ps->shape.enabled = false;
  s.ps->Emit(1);
  s.Frames(1);
  std::vector<Particle> all;
  s.ps->GetParticles(all);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NEAR(all[0].velocity.y, Physics::gravity().y * kDt, 1e-5f);
  EXPECT_NEAR(all[0].velocity.x, 8.0f * kDt, 1e-5f);
}

// Records the objects it is told about.
class Listener : public Behaviour {
  ENGINE_OBJECT(Listener, Behaviour)

 public:
  std::vector<std::string> hits;
  // A missing object is recorded as "none", so a null argument shows up as a failed comparison and
  // not as a crash.
  void OnParticleCollision(GameObject* other) { hits.push_back(other != nullptr ? other->name() : "none"); }
  static void DeclareMethods(MethodTable<Listener>& t) { t.Add("OnParticleCollision", &Listener::OnParticleCollision); }
};

TEST(ParticleSystem, CollisionsBounceDampenAndReport) {
  Scene s;
  GameObject* floor = GameObject::Create("Floor");
  // Serves only as the component that a hit reports; its centre and radius play no part in
  // Linecast.
  auto* floorCollider = floor->AddComponent<FakeSphere>(Vector3::Zero(), 0.0f);
  // One listener sits on each side of the collision, because the system's object and the object
  // that was hit are both told about it.
  auto* floorListener = floor->AddComponent<Listener>();
  auto* listener = s.object->AddComponent<Listener>();
  s.world.floor = floorCollider;
  s.ps->Stop();
  s.ps->collision.enabled = true;
  s.ps->collision.bounce = 0.5f;
  s.ps->collision.dampen = 0.5f;
  s.ps->collision.lifetimeLoss = 0.25f;
  s.ps->collision.sendCollisionMessages = true;
  s.ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  EmitParams p;
  // At 8 units per second the particle would move 1 unit down in one step, from y = 0.5 to -0.5,
  // so it crosses the floor halfway through.
  p.position = Vector3(0, 0.5f, 0);
  p.velocity = Vector3(1, -8, 0);
  p.startLifetime = 4.0f;
  s.ps->Emit(p, 1);
  s.Frames(1);
  std::vector<Particle> all;
  s.ps->GetParticles(all);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_GE(all[0].position.y, 0.0f);
  EXPECT_NEAR(all[0].velocity.y, 8.0f * 0.5f * 0.5f, 1e-4f);  // reflected, bounced, dampened
  // Bounce acts only along the normal, so the sideways speed is merely dampened: 1 * 0.5 = 0.5.
  EXPECT_NEAR(all[0].velocity.x, 0.5f, 1e-4f);
  // The loss is a share of the start lifetime, 0.25 * 4 = 1 s, on top of the step itself, which
  // leaves 2.875 s. A share of the remaining 3.875 s would be 0.969 and miss the tolerance.
  EXPECT_NEAR(all[0].remainingLifetime, 4.0f - kDt - 1.0f, 1e-4f);
  std::vector<ParticleCollisionEvent> events;
  ASSERT_EQ(s.ps->GetCollisionEvents(floor, events), 1);
  EXPECT_EQ(events[0].colliderComponent, floorCollider);
  EXPECT_EQ(events[0].normal, Vector3::Up());
  EXPECT_EQ(listener->hits, (std::vector<std::string>{"Floor"}));
  EXPECT_EQ(floorListener->hits, (std::vector<std::string>{"Effect"}));
}

// Counts entering particles in its trigger callback and consumes them.
class Drinker : public Behaviour {
  ENGINE_OBJECT(Drinker, Behaviour)

 public:
  int entered = 0;
  int callbacks = 0;
  bool consume = false;
  std::vector<Color> colors;  // the current colour and size of each particle that entered
  std::vector<float> sizes;
  // Counts and records first, then optionally consumes. The colours and sizes are pushed in pairs,
  // so one index reads the same particle in both vectors.
  void OnParticleTrigger() {
    ++callbacks;
    std::vector<Particle> list;
    const int n = GetComponent<ParticleSystem>()->GetTriggerParticles(ParticleSystemTriggerEventType::Enter, list);
    entered += n;
    for (const Particle& p : list) colors.push_back(p.GetCurrentColor()), sizes.push_back(p.GetCurrentSize());
    if (!consume) return;
    // The list holds copies. Setting their lifetime to zero kills nothing until
    // SetTriggerParticles hands the list back to the system.
    for (Particle& p : list) p.remainingLifetime = 0.0f;
    GetComponent<ParticleSystem>()->SetTriggerParticles(ParticleSystemTriggerEventType::Enter, list);
  }
  static void DeclareMethods(MethodTable<Drinker>& t) { t.Add("OnParticleTrigger", &Drinker::OnParticleTrigger); }
};

// A stopped system whose particles fly 1 unit per step along +z into a trigger sphere at z = 2.
Drinker* StreamIntoSphere(Scene& s, float radius) {
  auto* sphere = GameObject::Create("Pot")->AddComponent<FakeSphere>(Vector3(0, 0, 2), radius);
  auto* drinker = s.object->AddComponent<Drinker>();
  s.ps->Stop();
  // Without a shape the particles start at the object's position and head straight along +z.
  s.ps->shape.enabled = false;
  s.ps->main.startSpeed = MinMaxCurve(8.0f);
  s.ps->trigger.enabled = true;
  s.ps->trigger.SetCollider(0, sphere);
  return drinker;
}

TEST(ParticleSystem, TriggerCallbackReportsParticlesEnteringACollider) {
  Scene s;
  auto* drinker = StreamIntoSphere(s, 0.5f);
  // Points without extent enter by the sphere's radius alone: it covers z = 1.5 to 2.5, so of the
  // stops at 1, 2 and 3 only the second lies inside.
  s.ps->main.startSize = MinMaxCurve(0.0f);
  s.ps->Emit(3);
  s.Frames(1);  // z = 1
  // A step in which no particle has entered makes no callback at all.
  EXPECT_EQ(drinker->callbacks, 0);
  s.Frames(1);  // z = 2: inside
  EXPECT_EQ(drinker->callbacks, 1);
  EXPECT_EQ(drinker->entered, 3);
  s.Frames(1);  // z = 3: left, no new entry
  EXPECT_EQ(drinker->entered, 3);

  // The three earlier particles are already past the sphere, so only the two new ones can be
  // consumed, which leaves 3.
  drinker->consume = true;
  s.ps->Emit(2);
  s.Frames(2);
  EXPECT_EQ(drinker->entered, 5);
  EXPECT_EQ(s.ps->particleCount(), 3);  // the two that entered were consumed
}

TEST(ParticleSystem, ColourAndSizeOverLifetimeGiveTheCurrentValues) {
  Scene s;
  auto* reader = StreamIntoSphere(s, 0.1f);
  s.ps->main.startLifetime = MinMaxCurve(1.0f);
  s.ps->main.startSize = MinMaxCurve(2.0f);
  s.ps->main.startColor = MinMaxGradient(Color(1, 1, 1, 0.5f));
  s.ps->colorOverLifetime.enabled = true;
  // White fades to red while the gradient's alpha stays at 1, so green and blue fall linearly with
  // age and the start alpha of 0.5 is kept by the product.
  s.ps->colorOverLifetime.color = MinMaxGradient(Gradient({{Color::White(), 0.0f}, {Color::Red(), 1.0f}}, {{1, 0}, {1, 1}}));
  s.ps->sizeOverLifetime.enabled = true;
  // Falls from 1 to 0 over the life and multiplies the start size.
  s.ps->sizeOverLifetime.size = MinMaxCurve(1.0f, AnimationCurve::Linear(0, 1, 1, 0));
  s.ps->Emit(1);
  std::vector<Particle> now;
  s.ps->GetParticles(now);
  EXPECT_EQ(now[0].GetCurrentColor(), Color(1, 1, 1, 0.5f));  // newborn: the start values
  EXPECT_FLOAT_EQ(now[0].GetCurrentSize(), 2.0f);

  s.Frames(2);  // two eighths of its life gone, at z = 2: inside the glass
  ASSERT_EQ(reader->colors.size(), 1u);
  EXPECT_NEAR(reader->colors[0].r, 1.0f, 1e-5f);
  // At a quarter of its life the gradient gives 1 - 0.25 = 0.75 for green and blue; the size is
  // likewise 2 * 0.75 = 1.5.
  EXPECT_NEAR(reader->colors[0].g, 0.75f, 1e-5f);
  EXPECT_NEAR(reader->colors[0].b, 0.75f, 1e-5f);
  EXPECT_NEAR(reader->colors[0].a, 0.5f, 1e-5f);
  EXPECT_NEAR(reader->sizes[0], 1.5f, 1e-5f);

  s.ps->colorOverLifetime.enabled = false;  // off: the start values again, from the next step
  s.Frames(1);
  s.ps->GetParticles(now);
  EXPECT_EQ(now[0].GetCurrentColor(), Color(1, 1, 1, 0.5f));
  // The size module is still on, and after three steps the age is 0.375 of the life, which leaves
  // a factor of 0.625.
  EXPECT_NEAR(now[0].GetCurrentSize(), 2.0f * 0.625f, 1e-5f);
}

TEST(ParticleSystem, TriggerKillActionAndColliderIndexLimits) {
  Scene s;
  GameObject* pot = GameObject::Create("Pot");
  auto* sphere = pot->AddComponent<FakeSphere>(Vector3(0, 0, 1), 0.5f);
  s.ps->Stop();
  s.ps->shape.enabled = false;
  s.ps->main.startSize = MinMaxCurve(0.0f);
  s.ps->main.startSpeed = MinMaxCurve(8.0f);
  s.ps->trigger.enabled = true;
  // Particles are removed by the system itself, with no callback behaviour on the object.
  s.ps->trigger.enter = ParticleSystemOverlapAction::Kill;
  // Slots 0 to 2 are filled with null, so the step below also has to get past empty slots before
  // it reaches the sphere.
  s.ps->trigger.SetCollider(3, sphere);  // grows the list
  EXPECT_EQ(s.ps->trigger.colliderCount(), 4);
  EXPECT_EQ(s.ps->trigger.GetCollider(0), nullptr);
  // Valid indices end at kMaxColliders - 1; the refused call leaves the list at its old length.
  s.ps->trigger.SetCollider(TriggerModule::kMaxColliders, sphere);  // refused
  EXPECT_EQ(s.ps->trigger.colliderCount(), 4);
  s.ps->Emit(4);
  // One step carries the particles 1 unit, to the sphere's centre at z = 1, and they are killed in
  // that same step.
  s.Frames(1);
  EXPECT_EQ(s.ps->particleCount(), 0);
}

TEST(ParticleSystem, LocalParticlesFollowTheSystemAndWorldOnesStayBehind) {
  Scene s;
  GameObject* pot = GameObject::Create("Pot");
  auto* sphere = pot->AddComponent<FakeSphere>(Vector3(5, 0, 0), 0.5f);
  GameObject* other = GameObject::Create("WorldEffect");
  auto* worldPs = other->AddComponent<ParticleSystem>();
  auto* localDrinker = s.object->AddComponent<Drinker>();
  auto* worldDrinker = other->AddComponent<Drinker>();
  worldPs->main.simulationSpace = ParticleSystemSimulationSpace::World;
  // The two systems get the same settings and differ only in the simulation space, so that alone
  // explains the different outcome.
  for (ParticleSystem* ps : {s.ps, worldPs}) {
    ps->Stop();
    ps->shape.enabled = false;
    ps->main.startSpeed = MinMaxCurve(0.0f);
    ps->main.startSize = MinMaxCurve(0.0f);
    ps->trigger.enabled = true;
    ps->trigger.SetCollider(0, sphere);
    // Emitted before the objects move: both particles are born at the origin, 5 units from the
    // sphere.
    ps->Emit(1);
  }
  s.object->transform()->SetPosition({5, 0, 0});
  other->transform()->SetPosition({5, 0, 0});
  s.Frames(1);
  EXPECT_EQ(localDrinker->entered, 1);  // carried into the pot
  EXPECT_EQ(worldDrinker->entered, 0);  // left at the origin
}

TEST(ParticleSystem, SeededRunsRepeatExactly) {
  auto run = [] {
    // Building the scene reseeds the generator, which is what makes the second run draw the same
    // numbers as the first.
    Scene s;
    s.ps->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
    s.ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    // 40 per second is 5 per step, so six frames leave 30 particles to compare.
    s.ps->emission.rateOverTime = MinMaxCurve(40.0f);
    s.Frames(6);
    std::vector<Particle> all;
    s.ps->GetParticles(all);
    return all;
  };
  // The declarators are evaluated one after the other, so the first run's scene is gone before the
  // second is built.
  const auto a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
  }
}

TEST(ParticleModules, MultipliersReadAndScaleEveryCurveMode) {
  MinMaxCurve constant(4.0f);
  EXPECT_FLOAT_EQ(CurveMultiplier(constant), 4.0f);
  SetCurveMultiplier(constant, 2.0f);
  EXPECT_FLOAT_EQ(constant.constant, 2.0f);
  MinMaxCurve range(1.0f, 4.0f);
  // The multiplier of a range is its upper end. Raising that from 4 to 8 doubles both ends, so 1
  // to 4 becomes 2 to 8 and the proportion is kept.
  SetCurveMultiplier(range, 8.0f);
  EXPECT_FLOAT_EQ(range.constantMin, 2.0f);
  EXPECT_FLOAT_EQ(range.constantMax, 8.0f);
  MinMaxCurve curve(3.0f, AnimationCurve::Linear(0, 0, 1, 1));
  SetCurveMultiplier(curve, 5.0f);
  // At time 1 the curve itself reads 1, so the result is the new multiplier.
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f, 0.0f), 5.0f);
  MainModule main;
  main.SetStartSizeMultiplier(3.0f);
  EXPECT_FLOAT_EQ(main.startSizeMultiplier(), 3.0f);
}

TEST(ParticleModules, SubEmitterListAnswersMembership) {
  Runtime runtime{RuntimeOptions{0.02f}};
  auto* a = GameObject::Create("A")->AddComponent<ParticleSystem>();
  auto* b = GameObject::Create("B")->AddComponent<ParticleSystem>();
  a->subEmitters.AddSubEmitter(b, ParticleSystemSubEmitterType::Death);
  EXPECT_TRUE(a->subEmitters.Contains(b));
  EXPECT_FALSE(a->subEmitters.Contains(a));
  EXPECT_EQ(a->subEmitters.GetSubEmitterSystem(0), b);
  // An index past the end answers null, so callers can probe without checking the count first.
  EXPECT_EQ(a->subEmitters.GetSubEmitterSystem(5), nullptr);
  a->subEmitters.RemoveSubEmitter(0);
  EXPECT_EQ(a->subEmitters.subEmittersCount(), 0);
}


// A parent whose particles live 0.25 s, with a sub-emitter that fires bursts of 3 at deaths and
// one that fires single particles at births.
struct SubEmitterScene : Scene {
  // The Scene base is complete before these members are built, so object is already valid as their
  // parent.
  ParticleSystem* onDeath = GameObject::Create("Sparks", object->transform())->AddComponent<ParticleSystem>();
  ParticleSystem* onBirth = GameObject::Create("Glow", object->transform())->AddComponent<ParticleSystem>();

  SubEmitterScene() {
    // Two steps of life, long enough to tell births from deaths by the frame in which they occur.
    ps->main.startLifetime = MinMaxCurve(0.25f);
    ps->main.startSpeed = MinMaxCurve(0.0f);
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shape.enabled = false;
    for (ParticleSystem* sub : {onDeath, onBirth}) {
      sub->main.startLifetime = MinMaxCurve(100.0f);
      sub->main.startSpeed = MinMaxCurve(0.0f);
      sub->main.simulationSpace = ParticleSystemSimulationSpace::World;
      sub->emission.rateOverTime = MinMaxCurve(8.0f);  // never used while listed
      sub->shape.enabled = false;
    }
    // The count of a burst at time 0 is what each death spawns. The birth system has no burst and
    // gives one particle for each birth.
    onDeath->emission.bursts = {ParticleBurst(0.0f, 3.0f)};
    ps->subEmitters.enabled = true;
    ps->subEmitters.AddSubEmitter(onDeath, ParticleSystemSubEmitterType::Death);
    ps->subEmitters.AddSubEmitter(onBirth, ParticleSystemSubEmitterType::Birth);
  }
};

TEST(ParticleSubEmitters, BirthsAndDeathsSpawnTheListedSystemsAtTheParticles) {
  SubEmitterScene s;
  // Moved before emitting, because particles in world space keep the place where they were born.
  s.object->transform()->SetPosition({2, 0, 0});
  s.ps->Emit(2);
  // Births are passed on inside Emit itself, before any frame has run.
  EXPECT_EQ(s.onBirth->particleCount(), 2);
  EXPECT_EQ(s.onDeath->particleCount(), 0);
  s.Frames(1);
  EXPECT_EQ(s.onBirth->particleCount(), 2);  // listed systems do not emit by themselves
  s.Frames(2);                               // the parent's particles die in the second step
  EXPECT_EQ(s.ps->particleCount(), 0);
  // Two deaths with a burst of 3 each make 6.
  ASSERT_EQ(s.onDeath->particleCount(), 6);
  std::vector<Particle> sparks;
  s.onDeath->GetParticles(sparks);
  for (const Particle& p : sparks) EXPECT_EQ(p.position, Vector3(2, 0, 0));
}

TEST(ParticleSubEmitters, ASystemEmitsByItselfOnceNoRunningSystemListsIt) {
  SubEmitterScene s;
  s.Frames(4);
  // The parent emits nothing here, and the sub-emitter's own rate is held back as long as an
  // enabled module lists it.
  EXPECT_EQ(s.onBirth->particleCount(), 0);
  s.ps->subEmitters.enabled = false;
  s.Frames(4);
  // Once released, its own rate of 8 per second gives one particle per frame, 4 in all.
  EXPECT_EQ(s.onBirth->particleCount(), 4);
}

TEST(ParticleSubEmitters, SystemsListingEachOtherSpawnOnceAndStop) {
  SubEmitterScene s;
  // Builds a cycle of births: the parent lists the glow and itself, and the glow lists the parent.
  // One Emit must still end with a single particle in each, or the births would feed each other
  // without end.
  s.onBirth->subEmitters.enabled = true;
  s.onBirth->subEmitters.AddSubEmitter(s.ps, ParticleSystemSubEmitterType::Birth);
  s.ps->subEmitters.AddSubEmitter(s.ps, ParticleSystemSubEmitterType::Birth);
  s.ps->Emit(1);
  EXPECT_EQ(s.ps->particleCount(), 1);
  EXPECT_EQ(s.onBirth->particleCount(), 1);
  // The parent's particle dies during these steps, so deaths are also handled while the cycle is
  // in place.
  s.Frames(3);
}


TEST(ParticleTrails, EachParticleKeepsThePointsOfItsShareOfItsLifetime) {
  Scene s;
  s.ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  s.ps->main.startLifetime = MinMaxCurve(2.0f);
  s.ps->main.startSpeed = MinMaxCurve(1.0f);
  s.ps->shape.enabled = false;  // straight along +z from the system
  s.ps->trails.enabled = true;
  s.ps->trails.lifetime = MinMaxCurve(0.25f);  // half a second of a two-second life
  s.ps->Emit(1);
  s.Frames(8);
  std::vector<std::vector<Vector3>> trails;
  ASSERT_EQ(s.ps->GetParticleTrails(trails), 1);
  // After eight steps the particle is at z = 1. Points run from newest to oldest, 0.125 apart, and
  // the one aged exactly 0.5 s is still kept, which makes five. The values are exact in binary, so
  // plain equality holds.
  const std::vector<Vector3> expected = {{0, 0, 1.0f}, {0, 0, 0.875f}, {0, 0, 0.75f}, {0, 0, 0.625f}, {0, 0, 0.5f}};
  EXPECT_EQ(trails[0], expected);

  // Together with the first eight this makes 17 steps, one more than the 16 of a two-second life.
  s.Frames(9);  // the particle dies, and its trail with it
  EXPECT_EQ(s.ps->GetParticleTrails(trails), 0);
  s.ps->Emit(1);
  s.ps->trails.enabled = false;
  s.Frames(2);
  EXPECT_EQ(s.ps->GetParticleTrails(trails), 0);
}

// The caller's lines are reused from call to call: what a call leaves is what a fresh vector
// gets, whether the particles grew in number or dwindled.
TEST(ParticleTrails, ReusedLinesHoldTheSameAsFreshOnes) {
  Scene s;
  s.ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  s.ps->trails.enabled = true;
  // Different x values keep the lines apart, and the upward speed gives each line distinct points.
  auto emit = [&](float x, float lifetime) {
    EmitParams p;
    p.position = Vector3(x, 0, 0);
    p.velocity = Vector3(0, 1, 0);
    p.startLifetime = lifetime;
    s.ps->Emit(p, 1);
  };
  std::vector<std::vector<Vector3>> reused;
  // No frame runs between the two calls, so both vectors describe the same moment and may differ
  // only through leftovers in the reused one.
  auto expectFresh = [&](int count) {
    std::vector<std::vector<Vector3>> fresh;
    ASSERT_EQ(s.ps->GetParticleTrails(fresh), count);
    ASSERT_EQ(s.ps->GetParticleTrails(reused), count);
    EXPECT_EQ(reused, fresh);
  };
  // Four steps of life: still there after three frames, gone after six. The line count thus goes
  // from 2 to 1, and back to 2 with the third particle.
  emit(0, 0.5f);
  emit(2, 10.0f);
  s.Frames(3);
  expectFresh(2);
  s.Frames(3);  // the short-lived one is gone
  expectFresh(1);
  emit(4, 10.0f);
  s.Frames(1);
  expectFresh(2);
}

}  // namespace
}  // namespace engine
