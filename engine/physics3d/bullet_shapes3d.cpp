// Bullet shapes made from the scene layer's colliders, with the collider's world scale baked in.
#include "engine/physics3d/detail/bullet_shapes.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/mesh.h"

namespace engine::detail {
namespace {

// Thinner than this is not a solid; Bullet's default margin is too thick for small shapes.
constexpr float kThinnest = 1e-3f;
constexpr float kMargin = 0.04f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool MakeBox(const BoxCollider& box, OwnedShape& out) {
  const Transform* t = box.transform();
  const Vector3 s = Vector3::Scale(box.size(), t->lossyScale()) * 0.5f;
  // Mirrored sizes or scales become magnitudes and flat sides are thickened: size (2, 0, -1) at
  // scale 1 gives half extents (1, 0.001, 0.5).
  const Vector3 half(Mathf::Max(std::fabs(s.x), kThinnest), Mathf::Max(std::fabs(s.y), kThinnest),
                     Mathf::Max(std::fabs(s.z), kThinnest));
  if (!Finite(half)) return false;
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // A quarter of the smallest half extent caps the margin: 0.5 keeps 0.04, while 0.08 gets 0.02.
  shape->setMargin(Mathf::Min(kMargin, 0.25f * Mathf::Min(half.x, Mathf::Min(half.y, half.z))));
  out.pose = Pose(t->TransformPoint(box.center()), t->rotation());
  out.volume = 8.0f * half.x * half.y * half.z;
  out.shape = std::move(shape);
  return true;
}

bool MakeSphere(const SphereCollider& sphere, OwnedShape& out) {
  const float r = sphere.WorldRadius();
  const Vector3 c = sphere.WorldCenter();
  // Unlike a thin box, a tiny sphere is refused, not enlarged. The negated comparison also catches
  // NaN.
  if (!(r > kThinnest) || !std::isfinite(r) || !Finite(c)) return false;
  out.shape = std::make_unique<btSphereShape>(r);
  out.pose = Pose(c, Quaternion::Identity());
  out.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
  return true;
}

bool MakeCapsule(const CapsuleCollider& capsule, OwnedShape& out) {
  Vector3 a, b;
  float r = 0.0f;
  capsule.WorldSegment(a, b, r);
  if (!(r > kThinnest) || !std::isfinite(r) || !Finite(a) || !Finite(b)) return false;
  const Vector3 axis = b - a;
  const float h = axis.Magnitude();
  const Vector3 mid = (a + b) * 0.5f;
  // So short a segment gives no dependable direction to rotate towards, so the capsule becomes a
  // sphere at its middle.
  if (h < kThinnest) {
    out.shape = std::make_unique<btSphereShape>(r);
    out.pose = Pose(mid, Quaternion::Identity());
  } else {
    // Bullet's height is the distance between the cap centres, just as h is, so the full length is
    // h + 2r.
    out.shape = std::make_unique<btCapsuleShape>(r, h);  // along its y axis
    out.pose = Pose(mid, Quaternion::FromToRotation(Vector3::Up(), axis));
  }
  // Cylinder plus the two caps: r 0.5 and h 1 give 0.785 + 0.524 = 1.309. Near zero length the
  // first term fades, so the formula fits the sphere case too.
  out.volume = Mathf::PI * r * r * h + 4.0f / 3.0f * Mathf::PI * r * r * r;
  return true;
}

// Moving bodies take the mesh's convex hull; scenery and kinematic bodies take its triangles.
bool MakeMesh(const MeshCollider& collider, bool convex, OwnedShape& out) {
  const Mesh* mesh = collider.sharedMesh();
  if (mesh == nullptr || mesh->vertexCount() < 3) return false;
  const Transform* t = collider.transform();
  std::vector<btVector3> points;
  points.reserve(mesh->vertices().size());
  // The bounds start inside out, so the first point sets both corners.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (const Vector3& v : mesh->vertices()) {
    const Vector3 w = t->TransformPoint(v);
    if (!Finite(w)) return false;
    points.push_back(ToBt(w));
    lo.setMin(points.back());
    hi.setMax(points.back());
  }
  const btVector3 extent = hi - lo;
  // This is the volume of the world-aligned bounding box, not of the mesh itself. The floor on
  // each side keeps flat meshes above zero: a 10 by 10 plane gives 10 * 0.001 * 10 = 0.1.
  out.volume = Mathf::Max(extent.x(), kThinnest) * Mathf::Max(extent.y(), kThinnest) * Mathf::Max(extent.z(), kThinnest);
  out.pose = btTransform::getIdentity();  // the points are in world space
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point, so the single recalculation after
    // the loop is required.
    for (const btVector3& p : points) hull->addPoint(p, false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    out.shape = std::move(hull);
    return true;
  }
  const std::vector<int> indices = mesh->triangles();
  if (indices.size() < 3) return false;
  auto triangles = std::make_unique<btTriangleMesh>();
  // One or two leftover indices are ignored: 7 indices make two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // One index outside the vertex list refuses the whole mesh, before it can read past the
    // points.
    if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= static_cast<int>(points.size()) ||
        std::min({indices[i], indices[i + 1], indices[i + 2]}) < 0) {
      return false;
    }
    triangles->addTriangle(points[static_cast<std::size_t>(indices[i])], points[static_cast<std::size_t>(indices[i + 1])],
                           points[static_cast<std::size_t>(indices[i + 2])]);
  }
  out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  // Bullet's shape only points at the triangle data, so the result must own it for as long as the
  // shape is in use.
  out.mesh = std::move(triangles);
  return true;
}

}  // namespace

bool MakeShape(const Collider& collider, bool convexOnly, OwnedShape& out) {
  // Clears what a reused result held. Callers must go by the return value, since MakeMesh can fill
  // in volume and pose before it refuses.
  out = OwnedShape{};
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) return MakeBox(*box, out);
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) return MakeSphere(*sphere, out);
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) return MakeCapsule(*capsule, out);
  // convexOnly matters only here, as the other shapes are convex already.
  if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) return MakeMesh(*mesh, convexOnly, out);
  return false;
}

}  // namespace engine::detail
