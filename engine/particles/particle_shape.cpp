/*
 * Picks a random start point and a unit direction for one particle in the shape's own frame, then
 * places both in the system's space. The switch fills in the raw sample, and the shared tail
 * scales, turns and shifts it. A disabled shape skips that tail too, so the particle starts at the
 * origin facing forward.
 */
#include "engine/particles/particle_shape.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/random.h"

namespace engine::particle_shape {
namespace {

// A radius fraction spread evenly over the area (dimensions 2) or volume (3) of the shell.
float Radial(float thickness, int dimensions) {
  // Thickness 0 gives 1, the bare surface, and thickness 1 fills the whole shape. With thickness
  // 0.5, two dimensions and a draw of 0.5, lo is 0.25, u is 0.625 and the result about 0.79.
  const float inner = Mathf::Clamp01(1.0f - thickness);
  const float lo = std::pow(inner, static_cast<float>(dimensions));
  const float u = lo + (1.0f - lo) * Random::value();
  return std::pow(u, 1.0f / static_cast<float>(dimensions));
}

}  // namespace

void Sample(const ShapeModule& shape, Vector3& position, Vector3& direction) {
  position = Vector3::Zero();
  direction = Vector3::Forward();
  if (!shape.enabled) return;
  const float radius = std::max(shape.radius, 0.0f);
  switch (shape.shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      direction = Random::onUnitSphere();
      if (shape.shapeType == ParticleSystemShapeType::Hemisphere) direction.z = std::fabs(direction.z);
      position = direction * (radius * Radial(shape.radiusThickness, 3));
      break;
    }
    case ParticleSystemShapeType::Cone:
    case ParticleSystemShapeType::Circle: {
      const float phi = Random::Range(0.0f, shape.arc) * Mathf::Deg2Rad;
      const float fraction = Radial(shape.radiusThickness, 2);
      const Vector3 rim(std::cos(phi), std::sin(phi), 0.0f);
      position = rim * (radius * fraction);
      if (shape.shapeType == ParticleSystemShapeType::Circle) {
        direction = rim;
      } else {
        // The tilt grows with the distance from the axis: at angle 30, a particle halfway out
        // leans 15 degrees.
        const float tilt = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad * fraction;
        direction = rim * std::sin(tilt) + Vector3::Forward() * std::cos(tilt);
      }
      break;
    }
    case ParticleSystemShapeType::Box: {
      const float x = Random::Range(-0.5f, 0.5f), y = Random::Range(-0.5f, 0.5f), z = Random::Range(-0.5f, 0.5f);
      position = Vector3(x, y, z);
      break;
    }
  }
  // Scaling comes before the turn, so it acts along the shape's own axes; the direction is left
  // unscaled.
  position = Vector3::Scale(position, shape.scale);
  const Quaternion turn = Quaternion::Euler(shape.rotation);
  position = turn * position + shape.position;
  direction = (turn * direction).Normalized();
  if (direction == Vector3::Zero()) direction = turn * Vector3::Forward();
}

}  // namespace engine::particle_shape
