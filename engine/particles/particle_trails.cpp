// The trails module: the points each particle passed, kept while they are younger than its
// share of the particle's lifetime.
#include <algorithm>
#include <unordered_set>

#include "engine/math/random.h"
#include "engine/particles/particle_system.h"

namespace engine {

void ParticleSystem::RecordTrails(float dt) {
  if (!trails.enabled) {
    trails_.clear();
    return;
  }
  trailClock_ += dt;
  std::unordered_set<std::uint32_t> alive;
  for (const Particle& p : particles_) {
    alive.insert(p.randomSeed);
    const float age = p.startLifetime > 0.0f ? Mathf::Clamp01(p.age() / p.startLifetime) : 0.0f;
    const float keep = std::max(trails.lifetime.Evaluate(age, Random::UnitFromBits(p.randomSeed)), 0.0f) * p.startLifetime;
    std::vector<TrailPoint>& points = trails_[p.randomSeed];
    points.push_back({ToWorld(p.position), trailClock_});
    std::erase_if(points, [&](const TrailPoint& t) { return trailClock_ - t.time > keep; });
  }
  std::erase_if(trails_, [&](const auto& entry) { return !alive.contains(entry.first); });
}

int ParticleSystem::GetParticleTrails(std::vector<std::vector<Vector3>>& out) const {
  out.clear();
  if (!trails.enabled) return 0;
  for (const Particle& p : particles_) {
    std::vector<Vector3> line{ToWorld(p.position)};
    if (const auto it = trails_.find(p.randomSeed); it != trails_.end()) {
      for (auto t = it->second.rbegin(); t != it->second.rend(); ++t) {
        if (t->position != line.back()) line.push_back(t->position);
      }
    }
    out.push_back(std::move(line));
  }
  return static_cast<int>(out.size());
}

}  // namespace engine
