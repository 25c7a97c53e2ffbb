#include "engine/physics3d/mesh_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/world_bounds.h"

namespace engine {
namespace {

struct Triangle {
  Vector3 a, b, c;
};

// World-space triangles with front faces wound as in the mesh (a mirroring matrix flips them
// back so the face normal keeps pointing out).
template <class F>
void ForEachTriangle(const Mesh& mesh, const Matrix4x4& m, F&& f) {
  const bool mirrored = m.Determinant() < 0.0f;
  const auto& v = mesh.vertices();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& idx = mesh.GetIndices(s);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
      Triangle t{m.MultiplyPoint3x4(v[idx[i]]), m.MultiplyPoint3x4(v[idx[i + 1]]), m.MultiplyPoint3x4(v[idx[i + 2]])};
      if (mirrored) std::swap(t.b, t.c);
      f(t);
    }
  }
}

// Möller-Trumbore; `frontOnly` keeps hits on faces the ray enters.
bool RayTriangle(const Ray& ray, const Triangle& tri, bool frontOnly, float& t) {
  const Vector3 e1 = tri.b - tri.a, e2 = tri.c - tri.a;
  const Vector3 n = Vector3::Cross(e1, e2);
  if (frontOnly && Vector3::Dot(n, ray.direction) >= 0.0f) return false;
  const Vector3 p = Vector3::Cross(ray.direction, e2);
  const float det = Vector3::Dot(e1, p);
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  const Vector3 s = ray.origin - tri.a;
  const float u = Vector3::Dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const Vector3 q = Vector3::Cross(s, e1);
  const float w = Vector3::Dot(ray.direction, q) * inv;
  if (w < 0.0f || u + w > 1.0f) return false;
  t = Vector3::Dot(e2, q) * inv;
  return t >= 0.0f;
}

// Ericson, Real-Time Collision Detection 5.1.5.
Vector3 ClosestOnTriangle(const Vector3& p, const Triangle& t) {
  const Vector3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return t.a;
  const Vector3 bp = p - t.b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return t.b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return t.a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - t.c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return t.c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return t.a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  const float denom = 1.0f / (va + vb + vc);
  return t.a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

Mesh* MeshCollider::sharedMesh() const { return mesh_.Get(); }

void MeshCollider::SetSharedMesh(Mesh* mesh) {
  mesh_ = mesh;
  ShapeChanged();
}

void MeshCollider::Awake() {
  if (mesh_.Get() != nullptr) return;
  if (const MeshFilter* filter = GetComponent<MeshFilter>()) SetSharedMesh(filter->sharedMesh());
}

Mesh* MeshCollider::MeshInUse() const { return mesh_.Get(); }

Bounds MeshCollider::WorldBounds() const {
  const Mesh* m = MeshInUse();
  if (m == nullptr) return Bounds(WorldPosition(), Vector3::Zero());
  return TransformBounds(transform()->localToWorldMatrix(), m->bounds());
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Mesh* m = MeshInUse();
  if (m == nullptr) return false;
  float best = INFINITY;
  Triangle bestTri{};
  ForEachTriangle(*m, transform()->localToWorldMatrix(), [&](const Triangle& tri) {
    float t = 0.0f;
    if (RayTriangle(ray, tri, true, t) && t < best) best = t, bestTri = tri;
  });
  if (!(best <= maxDistance)) return false;
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  hit.normal = Vector3::Cross(bestTri.b - bestTri.a, bestTri.c - bestTri.a).Normalized();
  return true;
}

// Parity of crossings along a fixed, skewed direction; meaningful for closed meshes only, and
// an open mesh contains nothing.
bool MeshCollider::ContainsPoint(const Vector3& point) const {
  const Mesh* m = MeshInUse();
  if (m == nullptr) return false;
  const Ray probe(point, Vector3(0.5773f, 0.5774f, 0.5772f));
  int crossings = 0, front = 0;
  ForEachTriangle(*m, transform()->localToWorldMatrix(), [&](const Triangle& tri) {
    float t = 0.0f;
    if (RayTriangle(probe, tri, false, t)) {
      ++crossings;
      if (Vector3::Dot(Vector3::Cross(tri.b - tri.a, tri.c - tri.a), probe.direction) < 0.0f) ++front;
    }
  });
  // Inside a closed mesh the probe leaves through one more back face than it enters front faces.
  return crossings % 2 == 1 && crossings - front > front;
}

Vector3 MeshCollider::ClosestPointShape(const Vector3& point) const {
  const Mesh* m = MeshInUse();
  if (m == nullptr) return WorldPosition();
  Vector3 best = WorldPosition();
  float bestDistance = INFINITY;
  ForEachTriangle(*m, transform()->localToWorldMatrix(), [&](const Triangle& tri) {
    const Vector3 q = ClosestOnTriangle(point, tri);
    const float d = (q - point).SqrMagnitude();
    if (d < bestDistance) bestDistance = d, best = q;
  });
  return best;
}

}  // namespace engine
