#include "engine/physics3d/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <array>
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

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

// The triangles near a segment or a box, in the mesh's own space; each is handed on in world
// space with its front face wound as in the mesh (a mirroring matrix flips it back so the face
// normal keeps pointing out), with its index: the tests below match a walk of every triangle.
template <class F>
class Visitor final : public btTriangleCallback {
 public:
  Visitor(const std::vector<std::array<std::uint32_t, 3>>& corners, const std::vector<Vector3>& v,
          const Matrix4x4& m, F& f)
      : corners_(corners), v_(v), m_(m), mirrored_(m.Determinant() < 0.0f), f_(f) {}
  void processTriangle(btVector3* /*triangle*/, int /*part*/, int index) override {
    const auto& c = corners_[static_cast<std::size_t>(index)];
    Triangle t{m_.MultiplyPoint3x4(v_[c[0]]), m_.MultiplyPoint3x4(v_[c[1]]), m_.MultiplyPoint3x4(v_[c[2]])};
    if (mirrored_) std::swap(t.b, t.c);
    f_(t, index);
  }

 private:
  const std::vector<std::array<std::uint32_t, 3>>& corners_;
  const std::vector<Vector3>& v_;
  const Matrix4x4& m_;
  bool mirrored_;
  F& f_;
};

}  // namespace

struct MeshCollider::Tree {
  const Mesh* mesh = nullptr;
  std::uint32_t version = 0;
  std::vector<std::array<std::uint32_t, 3>> corners;  // the usable triangles, in mesh order
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  Bounds local;        // around every usable triangle, whatever the mesh's own bounds say
  float slack = 0.0f;  // local units: rounding never keeps out a triangle the exact test meets

  explicit Tree(const Mesh& m) : mesh(&m), version(m.version()) {
    const auto& v = m.vertices();
    local = m.bounds();
    for (int s = 0; s < m.subMeshCount(); ++s) {
      const auto& idx = m.GetIndices(s);
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
        corners.push_back({idx[i], idx[i + 1], idx[i + 2]});
        triangles.addTriangle(Bt(v[idx[i]]), Bt(v[idx[i + 1]]), Bt(v[idx[i + 2]]), false);
        for (int k = 0; k < 3; ++k) local.Encapsulate(v[idx[i + static_cast<std::size_t>(k)]]);
      }
    }
    if (!corners.empty()) shape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
    const Vector3 size = local.size();
    slack = 1e-4f * (1.0f + std::max({size.x, size.y, size.z}));
  }

  // How far a ray from the world point `origin` must go to leave every triangle behind.
  float Reach(const Matrix4x4& m, const Vector3& origin) const {
    const Bounds box = TransformBounds(m, local);
    return (origin - box.center).Magnitude() + box.extents.Magnitude() + 1.0f;
  }

  // Triangles along the world segment from `from` to `to`.
  template <class F>
  void AlongSegment(const Matrix4x4& m, const Vector3& from, const Vector3& to, F&& f) const {
    if (!shape) return;
    const Matrix4x4 inverse = m.Inverse();
    Visitor<F> visit(corners, mesh->vertices(), m, f);
    const btVector3 box(slack, slack, slack);
    shape->performConvexcast(&visit, Bt(inverse.MultiplyPoint3x4(from)), Bt(inverse.MultiplyPoint3x4(to)), -box, box);
  }

  // Triangles whose boxes meet the world box.
  template <class F>
  void InBox(const Matrix4x4& m, const Bounds& world, F&& f) const {
    if (!shape) return;
    const Matrix4x4 inverse = m.Inverse();
    Bounds local(inverse.MultiplyPoint3x4(world.min()), Vector3::Zero());
    for (int i = 1; i < 8; ++i) {
      const Vector3 corner((i & 1) ? world.max().x : world.min().x, (i & 2) ? world.max().y : world.min().y,
                           (i & 4) ? world.max().z : world.min().z);
      local.Encapsulate(inverse.MultiplyPoint3x4(corner));
    }
    local.Expand(2.0f * slack);
    Visitor<F> visit(corners, mesh->vertices(), m, f);
    shape->processAllTriangles(&visit, Bt(local.min()), Bt(local.max()));
  }
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

const MeshCollider::Tree* MeshCollider::TreeInUse() const {
  const Mesh* m = MeshInUse();
  if (m == nullptr) return nullptr;
  if (!tree_ || tree_->mesh != m || tree_->version != m->version()) tree_ = std::make_unique<Tree>(*m);
  return tree_.get();
}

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
  const Tree* tree = TreeInUse();
  if (tree == nullptr) return false;
  float best = INFINITY;
  int bestIndex = -1;
  Triangle bestTri{};
  const Matrix4x4& m = transform()->localToWorldMatrix();
  const float reach = std::min(maxDistance, tree->Reach(m, ray.origin));
  tree->AlongSegment(m, ray.origin, ray.GetPoint(reach), [&](const Triangle& tri, int index) {
    float t = 0.0f;
    if (!RayTriangle(ray, tri, true, t)) return;
    if (t < best || (t == best && index < bestIndex)) best = t, bestTri = tri, bestIndex = index;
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
  const Tree* tree = TreeInUse();
  if (tree == nullptr) return false;
  const Ray probe(point, Vector3(0.5773f, 0.5774f, 0.5772f));
  int crossings = 0, front = 0;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  tree->AlongSegment(m, point, probe.GetPoint(tree->Reach(m, point)),
                     [&](const Triangle& tri, int) {
                       float t = 0.0f;
                       if (RayTriangle(probe, tri, false, t)) {
                         ++crossings;
                         if (Vector3::Dot(Vector3::Cross(tri.b - tri.a, tri.c - tri.a), probe.direction) < 0.0f) ++front;
                       }
                     });
  // Inside a closed mesh the probe leaves through one more back face than it enters front faces.
  return crossings % 2 == 1 && crossings - front > front;
}

// The nearest triangle lies within the distance of any candidate: grow a box around the point
// until it holds a triangle, then look at every triangle within the best distance found.
Vector3 MeshCollider::ClosestPointShape(const Vector3& point) const {
  const Tree* tree = TreeInUse();
  if (tree == nullptr || tree->corners.empty()) return WorldPosition();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  const Bounds box = TransformBounds(m, tree->local);
  Vector3 best = WorldPosition();
  float bestDistance = INFINITY;
  int bestIndex = -1;
  auto consider = [&](const Triangle& tri, int index) {
    const Vector3 q = ClosestOnTriangle(point, tri);
    const float d = (q - point).SqrMagnitude();
    if (d < bestDistance || (d == bestDistance && index < bestIndex)) bestDistance = d, best = q, bestIndex = index;
  };
  float r = std::sqrt(box.SqrDistance(point)) + 0.01f * box.extents.Magnitude() + 1e-4f;
  for (int grow = 0; grow < 64 && bestIndex < 0; ++grow, r *= 2.0f) {
    tree->InBox(m, Bounds(point, Vector3(2 * r, 2 * r, 2 * r)), consider);
  }
  const float d = std::sqrt(bestDistance);
  if (bestIndex < 0 || d > r * 0.5f) {
    // The last box may have missed triangles nearer than the best one found: look again.
    const float reach = bestIndex < 0 ? tree->Reach(m, point) : d * (1.0f + 1e-4f) + 1e-6f;
    tree->InBox(m, Bounds(point, Vector3(2 * reach, 2 * reach, 2 * reach)), consider);
  }
  return best;
}

}  // namespace engine
