#include "engine/math/geometry.h"

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  distance = 0.0f;
  const Vector3 lo = min(), hi = max();
  float tEnter = Mathf::NegativeInfinity;
  float tExit = Mathf::Infinity;
  // Slab test, axis by axis; a direction component of 0 never divides.
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis];
    const float d = ray.direction[axis];
    if (d == 0.0f) {
      if (!(o >= lo[axis] && o <= hi[axis])) return false;
      continue;
    }
    float t1 = (lo[axis] - o) / d;
    float t2 = (hi[axis] - o) / d;
    if (t1 > t2) {
      const float t = t1;
      t1 = t2;
      t2 = t;
    }
    tEnter = Mathf::Max(tEnter, t1);
    tExit = Mathf::Min(tExit, t2);
    if (!(tEnter <= tExit)) return false;  // also refuses NaN input
  }
  if (!(tExit >= 0.0f)) return false;  // the box is behind the origin
  distance = Mathf::Max(tEnter, 0.0f);
  return true;
}

}  // namespace engine
