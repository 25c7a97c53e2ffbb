// Unloading a scene of 1,000 objects and one of 10,000, in the same iteration. Each object is a
// master with three sub-components registered with the scene's root, a mesh renderer, and a 2D
// body with a collider, hinged to the object made before it. Teardown that is linear in the
// objects keeps the "ratio" counter (10,000 over 1,000) near 10.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired_ratio.h"

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/object/transform.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "framework/behaviour/root_behaviour.h"

namespace {

constexpr float kFrame = 0.02f;

struct Part : zanthe::SubComponent {
  void Tick() override { value += kFrame; }
  float value = 0;
};

class Prop : public zanthe::MasterBehaviour {
  ENGINE_OBJECT(Prop, zanthe::MasterBehaviour)
 public:
  Part* parts[3] = {};
  void Init() override {
    for (Part*& p : parts) InitSubComponent(p);
  }
  void Tick() override {}
};

class LevelRoot : public zanthe::RootBehaviour<LevelRoot> {
  ENGINE_OBJECT(LevelRoot, zanthe::RootBehaviour<LevelRoot>)
};

// A scene of `count` objects, started and stepped once, so every list holds them.
engine::Scene& Build(engine::Runtime& runtime, int count) {
  engine::Scene& scene = runtime.CreateScene("level");
  runtime.SetActiveScene(scene);
  engine::GameObject::Create("root")->AddComponent<LevelRoot>();
  engine::Rigidbody2D* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* g = engine::GameObject::Create("prop");
    g->transform()->SetPosition(engine::Vector3(static_cast<float>(i % 100) * 3.0f, static_cast<float>(i / 100) * 3.0f, 0.0f));
    g->AddComponent<Prop>();
    g->AddComponent<engine::MeshRenderer>();
    g->AddComponent<engine::BoxCollider2D>(engine::Vector2(1.0f, 1.0f));
    auto* body = g->AddComponent<engine::Rigidbody2D>();
    if (previous != nullptr) g->AddComponent<engine::HingeJoint2D>()->SetConnectedBody(previous);
    previous = body;
  }
  runtime.Frame(kFrame);
  return scene;
}

// A level is torn down after frames of other work, not straight after it was built: both sizes
// start from caches holding none of it.
void EvictCaches() {
  static std::vector<char> other(64 << 20);
  for (std::size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<char>(other[i] + 1);
  benchmark::ClobberMemory();
}

double TimeTeardown(engine::Runtime& runtime, int count) {
  engine::Scene& scene = Build(runtime, count);
  EvictCaches();
  const double seconds = PairedRatio::Seconds([&] { runtime.UnloadScene(scene); });
  runtime.Frame(kFrame);
  return seconds;
}

void UnloadScene1000And10000(benchmark::State& state) {
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  engine::Physics2D::SetGravity({0.0f, 0.0f});
  PairedRatio pair;
  for (auto _ : state) {
    pair.baseline += TimeTeardown(runtime, 1000);
    const double t = TimeTeardown(runtime, 10000);
    pair.measured += t;
    state.SetIterationTime(t);
  }
  pair.Report(state, "ms_10000", "ms_1000", 1e3);
  runtime.Shutdown();
}

// One size at a time, to see how the cost grows.
void UnloadSceneOf(benchmark::State& state) {
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  engine::Physics2D::SetGravity({0.0f, 0.0f});
  for (auto _ : state) state.SetIterationTime(TimeTeardown(runtime, static_cast<int>(state.range(0))));
  state.counters["objects"] = static_cast<double>(state.range(0));
  runtime.Shutdown();
}

}  // namespace

BENCHMARK(UnloadSceneOf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(1000)->Arg(3000)->Arg(10000);
BENCHMARK(UnloadScene1000And10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
