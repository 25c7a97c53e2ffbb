// The trails module: the points each particle passed, kept while they are younger than its
// share of the particle's lifetime.
#include <algorithm>

#include "engine/math/random.h"
#include "engine/particles/particle_system.h"

namespace engine {

void ParticleSystem::RecordTrails(float dt) {
  if (!trails.enabled) {
    trails_.clear();
    return;
  }
  trailClock_ += dt;
  // Trails whose particle this pass does not meet are dropped after it.
  const std::uint32_t pass = ++trailPass_;
  for (const Particle& p : particles_) {
    const float age = p.startLifetime > 0.0f ? Mathf::Clamp01(p.age() / p.startLifetime) : 0.0f;
    const float keep = std::max(trails.lifetime.Evaluate(age, Random::UnitFromBits(p.randomSeed)), 0.0f) * p.startLifetime;
    Trail& trail = trails_[p.randomSeed];
    trail.pass = pass;
    trail.points.push_back({ToWorld(p.position), trailClock_});
    std::erase_if(trail.points, [&](const TrailPoint& t) { return trailClock_ - t.time > keep; });
  }
  std::erase_if(trails_, [&](const auto& entry) { return entry.second.pass != pass; });
}

int ParticleSystem::GetParticleTrails(std::vector<std::vector<Vector3>>& out) const {
  if (!trails.enabled) {
    out.clear();
    return 0;
  }
  out.resize(particles_.size());
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    std::vector<Vector3>& line = out[i];
    line.assign(1, ToWorld(p.position));
    if (const auto it = trails_.find(p.randomSeed); it != trails_.end()) {
      for (auto t = it->second.points.rbegin(); t != it->second.points.rend(); ++t) {
        if (t->position != line.back()) line.push_back(t->position);
      }
    }
  }
  return static_cast<int>(out.size());
}

}  // namespace engine
