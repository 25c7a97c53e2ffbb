#pragma once
// A view volume as six inside-facing planes (left, right, bottom, top, near, far), taken once
// from a view-projection matrix and then tested against many boxes without allocating.
#include <array>
#include <cmath>

#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"

namespace engine {

struct Frustum {
  std::array<Plane, 6> planes;

  static Frustum Of(const Matrix4x4& viewProjection) {
    const Matrix4x4& m = viewProjection;
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (std::size_t i = 0; i < 6; ++i) {
      const Vector3 n(raw[i].x, raw[i].y, raw[i].z);
      const float len = n.Magnitude();
      if (len > 0.0f) f.planes[i].normal = n / len, f.planes[i].distance = raw[i].w / len;
    }
    return f;
  }

  // Whether the box meets the volume (conservative: may report boxes near corners).
  bool Sees(const Bounds& b) const {
    for (const Plane& p : planes) {
      const Vector3 n = p.normal;
      const float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
      if (p.GetDistanceToPoint(b.center) + reach < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace engine
