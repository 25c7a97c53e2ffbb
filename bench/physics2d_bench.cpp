// A kitchen-sized 2D world (100 bodies held together by 150 joints on a floor between two walls)
// stepped through the engine's components, next to the same world built and stepped in raw
// Box2D. The ratio of the two step times is the figure; it should stay close to 1.
//
// The pile is chaotic: float noise of 1e-7 in the anchors sends the two worlds into different
// heaps within a second, and a heap's cost depends on its shape. So the headline case,
// AdaptorAgainstNativeStep, steps one engine-built world both ways in turn: an engine frame (one
// fixed step through the adaptor), then a step of its own Box2D world directly, from the state
// the frame left. Both solve the same heap; the "ratio" counter is the adaptor's cost over Box2D's.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/paired_ratio.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/detail/box2d_world.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/spring_joint2d.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kColumns = 10;
constexpr int kRows = 10;  // 100 bodies
constexpr int kWarmup = 50;
constexpr float kGravity = -49.05f;  // the kitchen's
constexpr float kFriction = 0.4f;    // the engine's default surface

// Body i sits in a grid; even ones are balls, odd ones crates.
b2Vec2 Place(int i) { return {-4.5f + static_cast<float>(i % kColumns), 1.0f + 1.2f * static_cast<float>(i / kColumns)}; }
bool IsBall(int i) { return i % 2 == 0; }

// 150 joints: a hinge from each body to its right neighbour in the row (90), a spring to the one
// above (60).
template <class F>
void ForEachJoint(F&& joint) {
  for (int i = 0; i < kColumns * kRows; ++i) {
    const int row = i / kColumns, column = i % kColumns;
    if (column != kColumns - 1) joint(i, i + 1, true);
    if (row + 1 < kRows && (column < 6 || (column == 6 && row < 6))) joint(i, i + kColumns, false);
  }
}

// A push each step, alternating, as a finger dragging a toy would give: the jointed structure
// never falls asleep, so every step does the full work.
b2Vec2 Push(std::int64_t step) { return {step % 2 == 0 ? 20.0f : -20.0f, 0.0f}; }

struct EngineScene {
  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  std::vector<engine::Rigidbody2D*> bodies;
  std::int64_t steps = 0;

  EngineScene() {
    engine::Physics2D::SetGravity({0.0f, kGravity});
    Wall({0.0f, -0.5f}, {30.0f, 1.0f});
    Wall({-8.0f, 10.0f}, {1.0f, 20.0f});
    Wall({8.0f, 10.0f}, {1.0f, 20.0f});
    for (int i = 0; i < kColumns * kRows; ++i) {
      engine::GameObject* g = engine::GameObject::Create("Body");
      g->transform()->SetPosition(engine::Vector3(Place(i).x, Place(i).y, 0.0f));
      if (IsBall(i)) {
        g->AddComponent<engine::CircleCollider2D>(0.35f);
      } else {
        g->AddComponent<engine::BoxCollider2D>(engine::Vector2(0.7f, 0.7f));
      }
      bodies.push_back(g->AddComponent<engine::Rigidbody2D>());
    }
    ForEachJoint([&](int a, int b, bool hinge) {
      engine::GameObject* own = bodies[static_cast<std::size_t>(a)]->gameObject();
      if (hinge) {
        auto* j = own->AddComponent<engine::HingeJoint2D>();
        j->SetAnchor({0.5f, 0.0f});
        j->SetConnectedBody(bodies[static_cast<std::size_t>(b)]);
      } else {
        auto* j = own->AddComponent<engine::SpringJoint2D>();
        j->SetAutoConfigureConnectedAnchor(false);
        j->SetConnectedAnchor({0.0f, 0.0f});
        j->SetConnectedBody(bodies[static_cast<std::size_t>(b)]);
        j->SetFrequency(5.0f);
        j->SetDampingRatio(0.3f);
      }
    });
    for (int i = 0; i < kWarmup; ++i) runtime.Frame(kStep);
  }
  static void Wall(engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* g = engine::GameObject::Create("Wall");
    g->transform()->SetPosition(engine::Vector3(at.x, at.y, 0.0f));
    g->AddComponent<engine::BoxCollider2D>(size);
  }
  void Step() {
    const b2Vec2 push = Push(steps++);
    bodies[0]->AddForce({push.x, push.y});
    runtime.Frame(kStep);
  }
};

// Built in the order the engine builds its world (bodies as their components wake, shapes at
// the first step, scenery first), so that both worlds solve the same problem.
struct RawScene {
  b2World world{b2Vec2(0.0f, kGravity)};
  std::vector<b2Body*> bodies;
  std::int64_t steps = 0;

  RawScene() {
    b2BodyDef groundDef;
    world.CreateBody(&groundDef);  // the engine's anchor for world-held joints
    for (int i = 0; i < kColumns * kRows; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = Place(i);
      def.angularDamping = 0.05f;  // the engine's default angular drag
      bodies.push_back(world.CreateBody(&def));
    }
    Wall({0.0f, -0.5f}, {30.0f, 1.0f});
    Wall({-8.0f, 10.0f}, {1.0f, 20.0f});
    Wall({8.0f, 10.0f}, {1.0f, 20.0f});
    for (int i = 0; i < kColumns * kRows; ++i) {
      b2Body* body = bodies[static_cast<std::size_t>(i)];
      if (IsBall(i)) {
        b2CircleShape circle;
        circle.m_radius = 0.35f;
        Attach(body, circle);
      } else {
        Attach(body, Box({0.7f, 0.7f}));
      }
    }
    for (b2Body* body : bodies) {
      // Every body weighs 1, Rigidbody2D's default mass, with its inertia scaled as Rigidbody2D
      // scales it.
      b2MassData mass;
      body->GetMassData(&mass);
      const float centre = mass.I - mass.mass * b2Dot(mass.center, mass.center);
      mass.I = centre * (1.0f / mass.mass) + b2Dot(mass.center, mass.center);
      mass.mass = 1.0f;
      body->SetMassData(&mass);
    }
    ForEachJoint([&](int a, int b, bool hinge) {
      b2Body* own = bodies[static_cast<std::size_t>(a)];
      b2Body* other = bodies[static_cast<std::size_t>(b)];
      if (hinge) {
        b2RevoluteJointDef def;
        def.Initialize(other, own, own->GetWorldPoint(b2Vec2(0.5f, 0.0f)));
        world.CreateJoint(&def);
      } else {
        b2DistanceJointDef def;
        def.Initialize(other, own, other->GetPosition(), own->GetPosition());
        def.minLength = 0.0f;
        def.maxLength = 1.0e6f;
        b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.3f, other, own);
        world.CreateJoint(&def);
      }
    });
    for (int i = 0; i < kWarmup; ++i) Step();
    steps = 0;
  }
  // A box as four corners, the way the engine hands boxes to Box2D.
  static b2PolygonShape Box(b2Vec2 size) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    const b2Vec2 corners[4] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
    b2PolygonShape box;
    box.Set(corners, 4);
    return box;
  }
  void Wall(b2Vec2 at, b2Vec2 size) {
    b2BodyDef def;
    def.position = at;
    Attach(world.CreateBody(&def), Box(size));
  }
  static void Attach(b2Body* body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = kFriction;
    body->CreateFixture(&def);
  }
  void Step() {
    bodies[0]->ApplyForceToCenter(Push(steps++), true);
    world.Step(kStep, 8, 3);
  }
};

template <class Scene>
void StepWorld(benchmark::State& state) {
  auto scene = std::make_unique<Scene>();
  for (auto _ : state) scene->Step();
  state.counters["bodies"] = static_cast<double>(scene->bodies.size());
  state.counters["stepsPerSecond"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void RawBox2DWorld(benchmark::State& state) { StepWorld<RawScene>(state); }
void EngineWorld(benchmark::State& state) { StepWorld<EngineScene>(state); }

// The engine-built world, stepped past the adaptor (its components are left behind).
void EngineWorldNativeStep(benchmark::State& state) {
  EngineScene scene;
  b2World& world = engine::detail::World2D::Current()->native();
  std::vector<b2Body*> bodies;
  for (engine::Rigidbody2D* rb : scene.bodies) bodies.push_back(rb->state()->body);
  std::int64_t steps = 0;
  for (auto _ : state) {
    bodies[0]->ApplyForceToCenter(Push(steps++), true);
    world.Step(kStep, 8, 3);
  }
  state.counters["bodies"] = static_cast<double>(bodies.size());
  state.counters["stepsPerSecond"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void AdaptorAgainstNativeStep(benchmark::State& state) {
  EngineScene scene;
  b2World& world = engine::detail::World2D::Current()->native();
  b2Body* pushed = scene.bodies[0]->state()->body;
  PairedRatio pair;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const double frame = PairedRatio::Seconds([&] { scene.Step(); });
    pair.baseline += PairedRatio::Seconds([&] {
      pushed->ApplyForceToCenter(Push(steps++), true);
      world.Step(kStep, 8, 3);
    });
    pair.measured += frame;
    state.SetIterationTime(frame);
  }
  pair.Report(state, "adaptor_us", "native_us", 1e6);
  state.counters["contacts"] = static_cast<double>(world.GetContactCount());
}

}  // namespace

BENCHMARK(AdaptorAgainstNativeStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBox2DWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineWorldNativeStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
