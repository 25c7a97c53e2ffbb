/*
 * Encloses a particle system's particles in one box in this object's local space. World-simulated
 * positions are first brought back into that space, and a missing or empty system gives a default
 * Bounds.
 */
#include "engine/particles/particle_system_renderer.h"

#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"

namespace engine {

ParticleSystemRenderer::ParticleSystemRenderer() = default;

Bounds ParticleSystemRenderer::LocalBounds() const {
  const ParticleSystem* system = GetComponent<ParticleSystem>();
  if (system == nullptr || system->particleCount() == 0) return {};
  std::vector<Particle> particles;
  system->GetParticles(particles);
  const bool world = system->main.simulationSpace == ParticleSystemSimulationSpace::World;
  const Transform* t = transform();
  Bounds b;
  bool first = true;
  for (const Particle& p : particles) {
    const Vector3 at = world ? t->InverseTransformPoint(p.position) : p.position;
    const Bounds one(at, Vector3::One() * p.GetCurrentSize());
    // The first particle's cube starts the union, so the default Bounds is not merged in.
    if (first) {
      b = one;
      first = false;
    } else {
      b.Encapsulate(one);
    }
  }
  return b;
}

}  // namespace engine
