/*
 * Keeps the timestamped world positions of a moving object, oldest first. Enabling joins the
 * shared ParticleSimulation, a friend that has access to the private Record. Record drops expired
 * points, notes whether the object moved, then may add a point or destroy the object.
 */
#include "engine/particles/trail_renderer.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_simulation.h"
#include "engine/particles/line_renderer.h"

namespace engine {

TrailRenderer::TrailRenderer() = default;

void TrailRenderer::OnEnable() {
  ParticleSimulation::Instance().Join(this);
  lastPosition_ = transform()->position();
  stillSince_ = Time::time();
}

void TrailRenderer::OnDisable() { ParticleSimulation::Instance().Leave(this); }

Color TrailRenderer::startColor() const { return line_colors::Start(colorGradient); }
Color TrailRenderer::endColor() const { return line_colors::End(colorGradient); }
void TrailRenderer::SetStartColor(const Color& c) { line_colors::SetStart(colorGradient, c); }
void TrailRenderer::SetEndColor(const Color& c) { line_colors::SetEnd(colorGradient, c); }

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[index].position : Vector3::Zero();
}

int TrailRenderer::GetPositions(std::vector<Vector3>& out) const {
  out.clear();
  for (const Point& p : points_) out.push_back(p.position);
  return positionCount();
}

// Adds the point without the emitting and minVertexDistance checks that Record makes.
void TrailRenderer::AddPosition(const Vector3& worldPosition) { points_.push_back({worldPosition, Time::time()}); }

void TrailRenderer::Record() {
  const float now = Time::time();
  const float life = std::max(time, 0.0f);
  std::erase_if(points_, [&](const Point& p) { return now - p.time > life; });
  const Vector3 here = transform()->position();
  if (here != lastPosition_) stillSince_ = now;
  lastPosition_ = here;
  // Distance is measured from the last stored point, not the last frame: with a spacing of 0.1, a
  // move of 0.06 adds nothing, but a second one the same way makes 0.12 and adds a point.
  if (emitting && (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)) {
    points_.push_back({here, now});
  }
  // An emitting trail that ran empty has just been given a point, so this can fire only while
  // emitting is off.
  if (autodestruct && points_.empty() && now - stillSince_ > life) Object::Destroy(gameObject());
}

Bounds TrailRenderer::LocalBounds() const {
  if (points_.empty()) return {};
  const Transform* t = transform();
  Bounds b(t->InverseTransformPoint(points_.front().position), Vector3::Zero());
  for (const Point& p : points_) b.Encapsulate(t->InverseTransformPoint(p.position));
  return b;
}

}  // namespace engine
