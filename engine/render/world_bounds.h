#pragma once
// The world axis-aligned box around a local box carried through an affine matrix.
#include <cmath>

#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"

namespace engine {

inline Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  const Vector3 e = local.extents;
  Bounds b;
  b.center = m.MultiplyPoint3x4(local.center);
  for (int row = 0; row < 3; ++row) {
    b.extents[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y +
                     std::fabs(m(row, 2)) * e.z;
  }
  return b;
}

}  // namespace engine
