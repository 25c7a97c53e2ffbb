// 3D scene queries in a furnished room: 200 colliders (boxes, spheres, capsules) spread over a
// 20 x 4 x 20 m room, a 5,000-triangle mesh collider, and a colliding 1,800-particle system.
// Each case times its subject and a baseline in the same iterations and prints their ratio:
//  - rays: a scene ray among the 200 against one box's own ray test;
//  - mesh: a scene ray at the mesh collider against the same box test;
//  - particles: a frame with the particles colliding against the same frame without collisions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/mesh.h"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kColliders = 200;
constexpr int kRays = 256;
constexpr int kParticles = 1800;

// A fixed sequence in [0, 1): the same room and rays every run.
struct Sequence {
  // Each `Sequence` object runs on its own, so `Furnish` and `Rays` don't disturb each other's
  // draws. `Rays` overwrites this seed with 777 so that its points don't repeat the numbers that
  // placed the props.
  unsigned state = 12345u;
  float Next() {
    // Unsigned arithmetic wraps at 2^32, which is the generator's modulus. The low bits of such a
    // generator repeat soonest, so the shift drops eight of them. The 24 bits left fit a float
    // exactly, and the largest result, 16777215 / 16777216, stays below 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float In(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Prop i depends on every draw before it, so one more or one fewer draw in any branch moves all
// the props that follow and changes what the timings measure. With 200 props the switch gives 67
// boxes, 67 spheres and 66 capsules.
void Furnish(int count) {
  Sequence s;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* g = engine::GameObject::Create("Prop");
    g->transform()->SetPosition({s.In(-10, 10), s.In(0, 4), s.In(-10, 10)});
    g->transform()->SetRotation(engine::Quaternion::Euler(0, s.In(0, 360), 0));
    switch (i % 3) {
      case 0: g->AddComponent<engine::BoxCollider>()->SetSize({s.In(0.3f, 1.5f), s.In(0.3f, 1.5f), s.In(0.3f, 1.5f)}); break;
      case 1: g->AddComponent<engine::SphereCollider>()->SetRadius(s.In(0.2f, 0.7f)); break;
      default: g->AddComponent<engine::CapsuleCollider>()->SetRadius(s.In(0.2f, 0.5f)); break;
    }
  }
}

// Every ray starts at z = -12 and aims at a point on z = 12, outside the props' centres (-10 to
// 10) on both sides, so it is directed through the whole depth of the room.
std::vector<engine::Ray> Rays() {
  Sequence s;
  s.state = 777u;
  std::vector<engine::Ray> rays;
  for (int i = 0; i < kRays; ++i) {
    const Vector3 from(s.In(-12, 12), s.In(0, 4), -12.0f);
    const Vector3 to(s.In(-12, 12), s.In(0, 4), 12.0f);
    rays.emplace_back(from, to - from);
  }
  return rays;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The baseline: one box's own ray test, the same for every case and unchanged by the queries.
struct Baseline {
  engine::BoxCollider* box = nullptr;
  Baseline() {
    engine::GameObject* g = engine::GameObject::Create("Baseline");
    g->transform()->SetPosition({100, 0, 0});
    box = g->AddComponent<engine::BoxCollider>();
  }
  double Time(const std::vector<engine::Ray>& rays) const {
    engine::RaycastHit hit;
    const auto t0 = Clock::now();
    for (const engine::Ray& r : rays) {
      // Shifting the origin by the box's own offset makes the rays pass the box as if it stood at
      // the room's centre: (3, 1, -12) becomes (103, 1, -12). The shift is inside the timed
      // stretch, so its small cost counts towards the baseline.
      const engine::Ray moved(r.origin + Vector3(100, 0, 0), r.direction);
      benchmark::DoNotOptimize(box->Raycast(moved, hit, 30.0f));
    }
    return Seconds(Clock::now() - t0);
  }
};

// Runs the subject over all rays, then the baseline over the same rays, in each iteration. Only
// the subject's time goes to the library, so a case using this has to be registered with
// `UseManualTime`.
template <class Subject>
void Paired(benchmark::State& state, const std::vector<engine::Ray>& rays, const Baseline& baseline, Subject&& subject) {
  double subjectTime = 0.0, baseTime = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // One pair of clock reads spans the whole batch, which spreads their cost over 256 rays.
    for (const engine::Ray& r : rays) subject(r);
    const double t = Seconds(Clock::now() - t0);
    subjectTime += t;
    baseTime += baseline.Time(rays);
    state.SetIterationTime(t);
  }
  // Total rays cast: 1,000 iterations of 256 rays make 256,000, so 0.512 s in all reports 2 us per
  // ray. The ratio needs no such division, as both sums cover the same rays.
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(rays.size());
  state.counters["us_per_ray"] = subjectTime / n * 1e6;
  state.counters["ratio"] = subjectTime / baseTime;
}

void SceneRaysAmong200(benchmark::State& state) {
  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  Furnish(kColliders);
  const Baseline baseline;
  const auto rays = Rays();
  int hits = 0;
  Paired(state, rays, baseline, [&](const engine::Ray& r) {
    engine::RaycastHit hit;
    hits += engine::Physics::Raycast(r, hit, 30.0f) ? 1 : 0;
  });
  // `hits` adds up over all iterations, hence the division by iterations times rays: 64 hits in
  // each batch of 256 give 0.25.
  state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}

void SceneSphereCastsAmong200(benchmark::State& state) {
  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  Furnish(kColliders);
  const Baseline baseline;
  const auto rays = Rays();
  Paired(state, rays, baseline, [&](const engine::Ray& r) {
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::Physics::SphereCast(r, 0.2f, hit, 30.0f));
  });
}

void SceneOverlapsAmong200(benchmark::State& state) {
  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  Furnish(kColliders);
  const Baseline baseline;
  const auto rays = Rays();
  // Allocated once before the timing and reused by every query.
  std::vector<engine::Collider*> buffer(16);
  Paired(state, rays, baseline, [&](const engine::Ray& r) {
    benchmark::DoNotOptimize(engine::Physics::OverlapSphereNonAlloc(r.GetPoint(12.0f), 1.0f, buffer));
  });
}

// A closed sphere of 2 * rings * segments triangles (rings 50, segments 50: 5,000).
engine::Mesh* Ball(int rings, int segments) {
  // Built on the first call and kept for the whole program, so later calls return the same mesh
  // whatever `rings` and `segments` they pass. Another size would need its own mesh.
  static engine::Mesh mesh("ball");
  if (mesh.vertexCount() > 0) return &mesh;
  std::vector<Vector3> v;
  for (int r = 0; r <= rings; ++r) {
    const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    // Running to `segments` inclusive repeats the seam column, giving 51 x 51 = 2,601 vertices.
    // Each pole is a full row of practically coincident points, so 100 of the 5,000 triangles have
    // next to no area.
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2.0f * 3.14159265f * static_cast<float>(s) / static_cast<float>(segments);
      v.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    }
  }
  std::vector<int> idx;
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // Corners of one grid cell, split along b-c. With 50 segments, r = 1 and s = 2 give a = 53,
      // b = 54, c = 104, d = 105.
      const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      idx.insert(idx.end(), {a, b, c, b, d, c});
    }
  }
  mesh.SetVertices(v);
  mesh.SetIndexFormat(engine::IndexFormat::UInt32);
  mesh.SetTriangles(idx, 0);
  return &mesh;
}

void MeshColliderRay5000(benchmark::State& state) {
  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  engine::GameObject* g = engine::GameObject::Create("Mesh");
  // Stretches the unit ball to 16 x 4 x 16, spanning y from -2 to 2. Rays run at heights from 0 to
  // 4, so those staying above 2 miss.
  g->transform()->SetLocalScale({8, 2, 8});
  g->AddComponent<engine::MeshCollider>()->SetSharedMesh(Ball(50, 50));
  const Baseline baseline;
  const auto rays = Rays();
  int hits = 0;
  Paired(state, rays, baseline, [&](const engine::Ray& r) {
    engine::RaycastHit hit;
    hits += engine::Physics::Raycast(r, hit, 30.0f) ? 1 : 0;
  });
  state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
  state.counters["triangles"] = static_cast<double>(Ball(50, 50)->GetIndices(0).size() / 3);
}

// 1,800 particles thrown about the furnished room, bouncing off whatever they meet. Each frame
// starts from the same particles, so the cloud stays in the room.
void ParticleFrameAmong200(benchmark::State& state) {
  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  Furnish(kColliders);
  engine::GameObject* g = engine::GameObject::Create("Spray");
  g->transform()->SetPosition({0, 2, 0});
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->main.maxParticles = kParticles;
  // With this lifetime and emission off, the particle count doesn't drift during the run.
  ps->main.startLifetime = engine::MinMaxCurve(1e6f);
  ps->main.startSpeed = engine::MinMaxCurve(4.0f);
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  ps->shape.radius = 8.0f;
  ps->emission.enabled = false;
  ps->collision.enabled = true;
  ps->Emit(kParticles);
  runtime.Frame(kStep);
  std::vector<engine::Particle> start;
  // Taken after one colliding frame; every timed frame restarts from this snapshot.
  ps->GetParticles(start);
  auto frame = [&](bool colliding) {
    // Restoring the particles and setting the switch come before the clock starts, so only the
    // engine frame is timed.
    ps->SetParticles(start);
    ps->collision.enabled = colliding;
    const auto t0 = Clock::now();
    runtime.Frame(kStep);
    return Seconds(Clock::now() - t0);
  };
  double subjectTime = 0.0, baseTime = 0.0;
  for (auto _ : state) {
    const double t = frame(true);
    baseTime += frame(false);
    subjectTime += t;
    state.SetIterationTime(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = subjectTime / n * 1e3;
  // Compares whole frames, not collision work alone: 3 ms against 2 ms reads 1.5.
  state.counters["ratio"] = subjectTime / baseTime;
  state.counters["particles"] = ps->particleCount();
}

}  // namespace

// Manual time makes the library report what `SetIterationTime` was given; otherwise the baseline's
// share of each iteration would be counted too.
BENCHMARK(SceneRaysAmong200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SceneSphereCastsAmong200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SceneOverlapsAmong200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshColliderRay5000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleFrameAmong200)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
