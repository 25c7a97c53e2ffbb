/*
 * Registers the particle system, its renderer and the trail and line renderers, each under the
 * name scene files know it by, so changing a string here breaks existing scenes.
 */
#include "engine/particles/register_particle_types.h"

#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterParticleTypes() {
  RegisterComponent<ParticleSystem>("ParticleSystem");
  RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
  RegisterComponent<TrailRenderer>("TrailRenderer");
  RegisterComponent<LineRenderer>("LineRenderer");
}

}  // namespace engine
