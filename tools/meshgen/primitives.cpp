/*
 * Builds the vertex, normal, uv and index arrays of simple shapes. Curved shapes are stacked from
 * rings of vertices joined by cells, flat ones are made of single cells, and the helpers return
 * the index of the first vertex they added so that later triangles can refer to it. Triangles are
 * appended without regard to winding, so each shape ends with a pass that compares them with the
 * vertex normals, turns those that disagree and drops those without area. Normals must therefore
 * be right before that pass runs.
 */
#include "tools/meshgen/primitives.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meshgen {
namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Pushing to all three arrays together keeps them the same length, so one index names a position,
// normal and uv.
int Add(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<int>(m.vertices.size()) - 1;
}

// Two triangles over a grid cell a-b-c-d (in order around the cell); orientation fixed later.
void Cell(MeshData& m, int a, int b, int c, int d) { m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d}); }

// A ring of vertices at height y with the given radius and outward normal tilt.
int Ring(MeshData& m, int segments, float y, float radius, float normalY, float v) {
  const int first = static_cast<int>(m.vertices.size());
  // The horizontal part of a unit normal: a normalY of 0.6 leaves 0.8. The max keeps rounding from
  // putting a negative number under the root.
  const float side = std::sqrt(std::max(0.0f, 1.0f - normalY * normalY));
  // One vertex more than there are segments: the last lies on the first in space but has u = 1
  // instead of 0, so the texture does not run backwards across the seam.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float x = std::cos(a), z = std::sin(a);
    Add(m, {x * radius, y, z * radius}, {x * side, normalY, z * side}, {static_cast<float>(i) / segments, v});
  }
  return first;
}

// Both rings must come from Ring with this same segment count, as the last cell reads index
// segments of each.
void Join(MeshData& m, int ringA, int ringB, int segments) {
  for (int i = 0; i < segments; ++i) Cell(m, ringA + i, ringA + i + 1, ringB + i + 1, ringB + i);
}

// The rim gets its own vertices rather than sharing the wall's, because its normals point along y;
// this gives a hard edge. A fan from the centre fills the disc.
void Cap(MeshData& m, int segments, float y, float radius, float normalY) {
  const int centre = Add(m, {0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
  const int ring = static_cast<int>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Add(m, {std::cos(a) * radius, y, std::sin(a) * radius}, {0, normalY, 0},
        {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) m.triangles.insert(m.triangles.end(), {centre, ring + i, ring + i + 1});
}

// Rings of a sphere of `radius` from the bottom pole to the top, shifted by `lift` above the
// equator and `drop` below it (a capsule is a sphere pulled apart at its equator).
void RoundBody(MeshData& m, int segments, float radius, float lift, float drop) {
  // 16 segments give 16 stacks, and 3 give the least, 4.
  const int stacks = std::max(2, segments / 2) * 2;  // even: the equator is a ring
  int previous = -1;
  for (int s = 0; s <= stacks; ++s) {
    const float phi = -kPi / 2 + kPi * static_cast<float>(s) / static_cast<float>(stacks);
    const float y = std::sin(phi) * radius;
    const float r = std::cos(phi) * radius;
    // Zero is used only at the equator of an unstretched sphere; a stretched one takes the branch
    // below.
    const float offset = s * 2 < stacks ? -drop : (s * 2 > stacks ? lift : 0.0f);
    const float v = static_cast<float>(s) / static_cast<float>(stacks);
    // The equator of a stretched body becomes two rings of equal radius, and joining them makes
    // the straight wall. Both carry the same v, so the texture does not advance along that wall.
    if (s * 2 == stacks && (lift > 0 || drop > 0)) {
      const int lower = Ring(m, segments, -drop, r, 0.0f, v);
      if (previous >= 0) Join(m, previous, lower, segments);
      previous = Ring(m, segments, lift, r, 0.0f, v);
      Join(m, lower, previous, segments);
      continue;
    }
    const int ring = Ring(m, segments, y + offset, r, std::sin(phi), v);
    // The first ring, at the bottom pole, has nothing below it to join.
    if (previous >= 0) Join(m, previous, ring, segments);
    previous = ring;
  }
}

}  // namespace

// Works in place in two passes. The count is taken in the first, so it may include triangles that
// the second drops.
int OrientTriangles(MeshData& m) {
  int turned = 0;
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    const Vec3 face = Cross(Sub(m.vertices[b], m.vertices[a]), Sub(m.vertices[c], m.vertices[a]));
    Vec3 n{0, 0, 0};
    // The sum of the three normals needs no scaling, since only the sign of the dot product
    // matters.
    for (int k : {a, b, c}) {
      for (int j = 0; j < 3; ++j) n[j] += m.normals[k][j];
    }
    if (Dot(face, n) < 0.0f) {
      // Swapping two corners reverses the face normal and leaves the same triangle.
      std::swap(m.triangles[i + 1], m.triangles[i + 2]);
      ++turned;
    }
  }
  // Degenerate triangles at the poles carry no area; drop them.
  std::vector<int> kept;
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    const Vec3 face = Cross(Sub(m.vertices[b], m.vertices[a]), Sub(m.vertices[c], m.vertices[a]));
    // The squared length of the cross product is four times the squared area, so the limit means a
    // cross product of about 1e-7. Vertices are kept even if no triangle uses them now, so the
    // other indexes stay valid.
    if (Dot(face, face) > 1e-14f) kept.insert(kept.end(), {a, b, c});
  }
  m.triangles = std::move(kept);
  return turned;
}

MeshData Box() {
  MeshData m{"box", {}, {}, {}, {}};
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : axes) {
    // Two directions across the face.
    const Vec3 u = std::fabs(n[1]) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    // Here u must not be parallel to n, or w would be zero and the face would collapse; that is
    // why the y faces take x for u.
    const Vec3 w = Cross(n, u);
    const int first = static_cast<int>(m.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      Vec3 p;
      // For n = (1, 0, 0), u is y and w is z, so corner (-1, -1) lands at (0.5, -0.5, -0.5) with
      // uv (0, 0). Each face has its own four vertices, which keeps its normals flat.
      for (int j = 0; j < 3; ++j) p[j] = 0.5f * (n[j] + c[0] * u[j] + c[1] * w[j]);
      Add(m, p, n, {(c[0] + 1) / 2, (c[1] + 1) / 2});
    }
    Cell(m, first, first + 1, first + 2, first + 3);
  }
  OrientTriangles(m);
  return m;
}

MeshData Quad() {
  MeshData m{"quad", {}, {}, {}, {}};
  const Vec3 n{0, 0, -1};  // faces a camera looking along +z
  Add(m, {-0.5f, -0.5f, 0}, n, {0, 0});
  Add(m, {-0.5f, 0.5f, 0}, n, {0, 1});
  Add(m, {0.5f, 0.5f, 0}, n, {1, 1});
  Add(m, {0.5f, -0.5f, 0}, n, {1, 0});
  // The first triangle's face normal is Cross((0, 1, 0), (1, 1, 0)) = (0, 0, -1), which already
  // agrees with n.
  Cell(m, 0, 1, 2, 3);
  OrientTriangles(m);
  return m;
}

MeshData Sphere(int segments) {
  MeshData m{"sphere", {}, {}, {}, {}};
  // With no lift or drop the equator stays a single ring.
  RoundBody(m, std::max(segments, 3), 0.5f, 0.0f, 0.0f);
  OrientTriangles(m);
  return m;
}

MeshData Capsule(int segments) {
  MeshData m{"capsule", {}, {}, {}, {}};
  // Each half moves 0.5 away from the centre, so the poles lie at y = -1 and 1 and the wall
  // between is 1 high.
  RoundBody(m, std::max(segments, 3), 0.5f, 0.5f, 0.5f);  // total height 2
  OrientTriangles(m);
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m{"cylinder", {}, {}, {}, {}};
  // The clamped count must go to Ring, Join and Cap alike, or the indexes would not match.
  const int n = std::max(segments, 3);
  const int bottom = Ring(m, n, -0.5f, 0.5f, 0.0f, 0.0f);
  const int top = Ring(m, n, 0.5f, 0.5f, 0.0f, 1.0f);
  Join(m, bottom, top, n);
  Cap(m, n, 0.5f, 0.5f, 1.0f);
  Cap(m, n, -0.5f, 0.5f, -1.0f);
  OrientTriangles(m);
  return m;
}

MeshData Tube(int segments, int rings) {
  MeshData m{"tube", {}, {}, {}, {}};
  const int n = std::max(segments, 3);
  // At least one step, since t divides by r. With 16 segments and 8 rings there are 9 rings of 17
  // vertices, 153 in all.
  const int r = std::max(rings, 1);
  int previous = Ring(m, n, 0.0f, 0.5f, 0.0f, 0.0f);
  for (int i = 1; i <= r; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(r);
    const int ring = Ring(m, n, t, 0.5f, 0.0f, t);
    Join(m, previous, ring, n);
    previous = ring;
  }
  OrientTriangles(m);
  return m;
}

}  // namespace meshgen
