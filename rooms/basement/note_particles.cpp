/*
 * Plays a particle system midway between the finger and a given point in x and y, at the finger's
 * depth; a component of another type is ignored.
 */
#include "rooms/basement/note_particles.h"

#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"

namespace zanthe {

void PlayNoteParticles(engine::Component* particles, const STTouch& touch, const engine::Vector3& at) {
  auto* system = dynamic_cast<engine::ParticleSystem*>(particles);
  if (system == nullptr) return;
  const engine::Vector3 finger = touch.ScreenPositionAtZ(4.0f);
  system->transform()->SetPosition({(finger.x + at.x) * 0.5f, (finger.y + at.y) * 0.5f, finger.z});
  system->Play(true);
}

}  // namespace zanthe
