#include "engine/particles/particle_simulation.h"

#include <algorithm>

#include "engine/loop/guarded_call.h"
#include "engine/loop/runtime.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"

namespace engine {

ParticleSimulation& ParticleSimulation::Instance() {
  static ParticleSimulation simulation;
  return simulation;
}

template <class T>
void ParticleSimulation::Add(std::vector<T*>& list, T* item) {
  // A new Runtime (tests make many) does not know the simulation yet; adding is idempotent.
  Runtime::Current().AddSystem(this);
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void ParticleSimulation::Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  if (depth_ > 0) {
    *it = nullptr;  // compacted after the pass
  } else {
    list.erase(it);
  }
}

void ParticleSimulation::Join(ParticleSystem* system) { Add(systems_, system); }
void ParticleSimulation::Leave(ParticleSystem* system) { Remove(systems_, system); }
void ParticleSimulation::Join(TrailRenderer* trail) { Add(trails_, trail); }
void ParticleSimulation::Leave(TrailRenderer* trail) { Remove(trails_, trail); }

void ParticleSimulation::Particles(float dt) {
  ++depth_;
  // Members that join during the pass are first run next frame.
  const std::size_t systems = systems_.size();
  ParticleSystem::MarkSubEmitters(systems_);
  for (std::size_t i = 0; i < systems; ++i) {
    // A system that throws loses this frame, not the whole frame.
    if (ParticleSystem* s = systems_[i]) CallGuarded("particles", [&] { s->Step(dt); });
  }
  const std::size_t trails = trails_.size();
  for (std::size_t i = 0; i < trails; ++i) {
    if (TrailRenderer* t = trails_[i]) CallGuarded("trail", [&] { t->Record(); });
  }
  --depth_;
  if (depth_ == 0) {
    std::erase(systems_, nullptr);
    std::erase(trails_, nullptr);
  }
}

}  // namespace engine
