#pragma once
// Steps every active particle system, then records every trail, once per frame in the
// particles phase. Members join while enabled and active; the simulation adds itself to the
// current Runtime when the first one joins.
#include <vector>

#include "engine/loop/system.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

class ParticleSimulation final : public EngineSystem {
 public:
  static ParticleSimulation& Instance();

  void Join(ParticleSystem* system);
  void Leave(ParticleSystem* system);
  void Join(TrailRenderer* trail);
  void Leave(TrailRenderer* trail);

  void Particles(float dt) override;

 private:
  ParticleSimulation() = default;
  template <class T>
  void Add(std::vector<T*>& list, T* item);
  template <class T>
  void Remove(std::vector<T*>& list, T* item);

  std::vector<ParticleSystem*> systems_;
  std::vector<TrailRenderer*> trails_;
  int depth_ = 0;
};

}  // namespace engine
