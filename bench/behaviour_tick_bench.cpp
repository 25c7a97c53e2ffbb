// Ticking 10,000 behaviours, each with three sub-components, through the engine's update list,
// next to a plain loop of virtual calls over the same objects. The ratio is the figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace {

constexpr int kObjects = 10000;

struct Part {
  virtual ~Part() = default;
  virtual void Tick(float dt) { value += dt; }
  float value = 0;
};

class Ticker : public engine::Behaviour {
  ENGINE_OBJECT(Ticker, engine::Behaviour)
 public:
  Ticker() {
    for (auto& p : parts) p = std::make_unique<Part>();
  }
  virtual void Tick(float dt) {
    own += dt;
    for (auto& p : parts) p->Tick(dt);
  }
  std::unique_ptr<Part> parts[3];
  float own = 0;

 protected:
  void Update() override { Tick(0.016f); }
};

void EngineUpdate(benchmark::State& state) {
  engine::Runtime runtime;
  for (int i = 0; i < kObjects; ++i) engine::GameObject::Create("t")->AddComponent<Ticker>();
  runtime.Frame(0.016f);  // starts everything
  for (auto _ : state) runtime.Frame(0.016f);
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void PlainVirtualLoop(benchmark::State& state) {
  engine::Runtime runtime;
  std::vector<Ticker*> tickers;
  for (int i = 0; i < kObjects; ++i) tickers.push_back(engine::GameObject::Create("t")->AddComponent<Ticker>());
  for (auto _ : state) {
    for (Ticker* t : tickers) t->Tick(0.016f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

}  // namespace

BENCHMARK(EngineUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
