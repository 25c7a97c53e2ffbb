// A scene root ticking 10,000 masters, each with three sub-components, through whole engine
// frames (one fixed step, update and late update each), next to a plain loop making the same
// virtual calls on the same objects. Masters and sub-components tick; their late and fixed hooks
// are empty, as most are. Both run in every iteration, so the "ratio" counter pairs them.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired_ratio.h"

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "framework/behaviour/root_behaviour.h"

namespace {

constexpr int kMasters = 10000;
constexpr float kFrame = 0.02f;

struct Part : zanthe::SubComponent {
  void Tick() override { value += kFrame; }
  float value = 0;
};

class Ticker : public zanthe::MasterBehaviour {
  ENGINE_OBJECT(Ticker, zanthe::MasterBehaviour)
 public:
  Part* parts[3] = {};
  float own = 0;
  void Init() override {
    for (Part*& p : parts) InitSubComponent(p);
  }
  void Tick() override { own += kFrame; }
};

class BenchRoot : public zanthe::RootBehaviour<BenchRoot> {
  ENGINE_OBJECT(BenchRoot, zanthe::RootBehaviour<BenchRoot>)
};

// The root with 10,000 masters, of which every `offEvery`-th object is switched off (0: none),
// against a plain loop over the masters still on.
void RunMasterFrame(benchmark::State& state, int offEvery) {
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  engine::GameObject::Create("root")->AddComponent<BenchRoot>();
  std::vector<zanthe::MasterBehaviour*> all;
  for (int i = 0; i < kMasters; ++i) all.push_back(engine::GameObject::Create("t")->AddComponent<Ticker>());
  for (int i = 0; i < 3; ++i) runtime.Frame(kFrame);  // started, set up, late set up
  std::vector<zanthe::MasterBehaviour*> masters;
  for (int i = 0; i < kMasters; ++i) {
    if (offEvery > 0 && i % offEvery == 0) {
      all[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
      continue;
    }
    masters.push_back(all[static_cast<std::size_t>(i)]);
  }
  std::vector<zanthe::SubComponent*> subs;
  for (zanthe::MasterBehaviour* m : masters) {
    for (zanthe::SubComponent* s : *m->components()) subs.push_back(s);
  }
  PairedRatio pair;
  for (auto _ : state) {
    const double frame = PairedRatio::Seconds([&] { runtime.Frame(kFrame); });
    pair.baseline += PairedRatio::Seconds([&] {
      for (std::size_t i = 0; i < masters.size(); ++i) {
        masters[i]->Tick();
        for (std::size_t k = 0; k < 3; ++k) subs[3 * i + k]->Tick();
      }
      benchmark::ClobberMemory();
    });
    pair.measured += frame;
    state.SetIterationTime(frame);
  }
  pair.Report(state, "engine_us", "plain_us", 1e6);
  runtime.Shutdown();
}

void MasterFrameAgainstPlainLoop(benchmark::State& state) { RunMasterFrame(state, 0); }

// Every other object switched off: the root steps over those without loading them.
void MasterFrameHalfOffAgainstPlainLoop(benchmark::State& state) { RunMasterFrame(state, 2); }

}  // namespace

BENCHMARK(MasterFrameAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MasterFrameHalfOffAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
