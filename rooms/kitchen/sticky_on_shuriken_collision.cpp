/*
 * Turns particle collisions into sticky decals and small splashes. Setup finds the kitchen's
 * shared decal and splat systems; each collision callback then reads the hits on the struck object
 * and, for each one, emits a decal and a burst of droplets. Either output may be missing without
 * stopping the other.
 */
#include "rooms/kitchen/sticky_on_shuriken_collision.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/sticky_particles.h"

namespace zanthe {

void StickyOnShurikenCollision::Setup() {
  // An assigned system is kept; otherwise the one on this object is used.
  if (!shurikenSystem) shurikenSystem = gameObject()->GetComponent<engine::ParticleSystem>();
  const Kitchen* kitchen = Kitchen::Current();
  _stickyParticles = kitchen != nullptr ? kitchen->stickyParticles.Get() : nullptr;
  _splatParticleSystem = kitchen != nullptr ? kitchen->slimeSplatParticles.Get() : nullptr;
  _collisionEvents.clear();
}

void StickyOnShurikenCollision::OnParticleCollision(engine::Object* other) {
  const engine::ParticleSystem* system = shurikenSystem.Get();
  // The cast also yields null for a null argument, so the check below covers both cases.
  const auto* hitObject = dynamic_cast<const engine::GameObject*>(other);
  if (!engine::Application::isPlaying() || system == nullptr || hitObject == nullptr) return;
  system->GetCollisionEvents(hitObject, _collisionEvents);
  for (const engine::ParticleCollisionEvent& hit : _collisionEvents) {
    // Lifted off the surface along the normal by normalOffset; decal and splash share this point.
    const engine::Vector3 point = hit.intersection + hit.normal * normalOffset;
    engine::Transform* surface = hit.colliderComponent != nullptr ? hit.colliderComponent->transform() : nullptr;
    if (StickyParticles* decals = _stickyParticles.Get()) decals->Emit(point, hit.normal, surface, hitObject->layer(), 1.0f);
    Splash(hit, point);
  }
}

void StickyOnShurikenCollision::Splash(const engine::ParticleCollisionEvent& hit, engine::Vector3 point) {
  engine::ParticleSystem* splat = _splatParticleSystem.Get();
  if (splat == nullptr) return;
  // Harder hits throw droplets faster, up to a cap: an impact speed of 10 gives 3, and 20 would
  // give 12 but is held at 6.
  const float m = std::min(hit.velocity.SqrMagnitude() * 0.03f, 6.0f);
  const int count = engine::Random::Range(4, 6);
  for (int i = 0; i < count; ++i) {
    engine::EmitParams p;
    // Only x and y are scattered, so droplets start at the hit's own depth.
    p.position = engine::Vector3(point.x + engine::Random::Range(-0.1f, 0.1f), point.y + engine::Random::Range(-0.1f, 0.1f),
                                 point.z);
    p.velocity = engine::Vector3(hit.normal.x * m + engine::Random::Range(-1.0f, 1.0f),
                                 hit.normal.y * m + engine::Random::Range(-1.0f, 1.0f), hit.normal.z * m);
    splat->Emit(p, 1);
  }
}

}  // namespace zanthe
