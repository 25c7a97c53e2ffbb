/*
 * Computes the world-space geometry of the box, sphere and capsule colliders: fitting to a mesh's
 * bounds, enclosing bounds, containment, closest point and ray entry. World-space results are not
 * kept here; queries derive them from the transform on each call, so a moved object needs no
 * refresh. Setters that accept a new shape value end in ShapeChanged. Ray queries look for the
 * point of entry and fill the hit only when they return true. The ray direction must have unit
 * length, because RaySphere leaves that factor out of its quadratic.
 */
#include <algorithm>
#include <cmath>

#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/world_bounds.h"

namespace engine {
namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  const Vector3 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  // A capsule no taller than its two caps has a == b; returning here avoids 0 / 0.
  if (len2 <= 0.0f) return a;
  // With a = (0,0,0), b = (0,2,0) and p = (1,3,0) the ratio is 6 / 4 = 1.5, clamped to 1, which
  // gives b.
  const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Nearest t >= 0 where the ray enters the sphere; the origin is known to be outside.
bool RaySphere(const Ray& ray, const Vector3& center, float radius, float& t) {
  const Vector3 oc = ray.origin - center;
  const float b = Vector3::Dot(oc, ray.direction);
  const float c = oc.SqrMagnitude() - radius * radius;
  // Roots of t*t + 2*b*t + c. From 5 in front of the centre of a sphere of radius 1: b = -5, c =
  // 24, disc = 1, entry at 4.
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float enter = -b - std::sqrt(disc);
  // Negative when the sphere is behind the origin or around it; the exit root is not tried.
  if (enter < 0.0f) return false;
  t = enter;
  return true;
}

}  // namespace

// ---- box ------------------------------------------------------------------------------------

void BoxCollider::FitTo(const Bounds& mesh) {
  SetCenter(mesh.center);
  SetSize(mesh.size());
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = Abs(s);
  ShapeChanged();
}

Vector3 BoxCollider::HalfExtents() const { return Abs(Vector3::Scale(size_, WorldScale())) * 0.5f; }

Bounds BoxCollider::WorldBounds() const {
  const Transform* t = transform();
  return TransformBounds(t->localToWorldMatrix(), Bounds(center_, Abs(size_)));
}

bool BoxCollider::ContainsPoint(const Vector3& point) const {
  const Quaternion inv = Quaternion::Inverse(WorldRotation());
  // Undoes position and rotation only; the scale is already in the half extents.
  const Vector3 p = inv * (point - transform()->TransformPoint(center_));
  const Vector3 h = HalfExtents();
  return std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y && std::fabs(p.z) <= h.z;
}

Vector3 BoxCollider::ClosestPointShape(const Vector3& point) const {
  const Quaternion rot = WorldRotation();
  const Vector3 c = transform()->TransformPoint(center_);
  const Vector3 p = Quaternion::Inverse(rot) * (point - c);
  const Vector3 h = HalfExtents();
  // Clamping each axis by itself gives the nearest point of the box, and leaves a point inside
  // unchanged.
  const Vector3 q(std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z));
  return c + rot * q;
}

// Slabs in the box's frame; the entering slab gives the normal.
bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Quaternion rot = WorldRotation();
  const Quaternion inv = Quaternion::Inverse(rot);
  const Vector3 c = transform()->TransformPoint(center_);
  const Vector3 o = inv * (ray.origin - c);
  const Vector3 d = inv * ray.direction;
  const Vector3 h = HalfExtents();
  float tEnter = -INFINITY, tExit = INFINITY;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them: it misses if it starts outside the
    // slab, otherwise the slab sets no limit. This also avoids dividing by zero.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
    // A negative direction component meets the far face first, so the two are put in order.
    if (t0 > t1) std::swap(t0, t1);
    // The latest entry over the slabs is the real one, and its axis is kept for the normal. With
    // half extents of 1, from x = -5 along +x: t0 = 4, t1 = 6, normal -x.
    if (t0 > tEnter) tEnter = t0, axis = i;
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  // A negative entry means that the origin is inside the box or past it; neither counts as a hit.
  if (axis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
  Vector3 n;
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  hit.distance = tEnter;
  hit.point = ray.GetPoint(tEnter);
  hit.normal = rot * n;
  return true;
}

// ---- sphere ---------------------------------------------------------------------------------

void SphereCollider::FitTo(const Bounds& mesh) {
  SetCenter(mesh.center);
  // The largest half extent is used, so (1,2,3) gives radius 3; the corners of the bounds can
  // still stick out.
  SetRadius(std::max({mesh.extents.x, mesh.extents.y, mesh.extents.z}));
}

void SphereCollider::SetRadius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

Vector3 SphereCollider::WorldCenter() const {
  return transform() != nullptr ? transform()->TransformPoint(center_) : center_;
}

// Visit hands radius_ over directly, past SetRadius, so the sign is dropped again here.
float SphereCollider::WorldRadius() const { return std::fabs(radius_) * MaxComponent(WorldScale()); }

Bounds SphereCollider::WorldBounds() const {
  const float r = WorldRadius();
  return Bounds(WorldCenter(), Vector3(r, r, r) * 2.0f);
}

bool SphereCollider::ContainsPoint(const Vector3& point) const {
  const float r = WorldRadius();
  return (point - WorldCenter()).SqrMagnitude() <= r * r;
}

Vector3 SphereCollider::ClosestPointShape(const Vector3& point) const {
  const Vector3 c = WorldCenter();
  const Vector3 d = point - c;
  const float len = d.Magnitude();
  // The centre has no outward direction, so the top of the sphere stands in. Other inside points
  // are pushed out to the surface, unlike in the box.
  if (len <= 0.0f) return c + Vector3::Up() * WorldRadius();
  return c + d * (WorldRadius() / len);
}

bool SphereCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Vector3 c = WorldCenter();
  float t = 0.0f;
  if (!RaySphere(ray, c, WorldRadius(), t) || t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = (hit.point - c).Normalized();
  return true;
}

// ---- capsule --------------------------------------------------------------------------------

void CapsuleCollider::FitTo(const Bounds& mesh) {
  const Vector3 e = mesh.extents;
  // Starts at y, and the strict comparisons keep y on a tie. Extents (1,3,2) give axis 1, height 6
  // (caps included) and radius 2.
  int axis = 1;
  if (e.x > e[axis]) axis = 0;
  if (e.z > e[axis]) axis = 2;
  SetCenter(mesh.center);
  SetDirection(axis);
  SetHeight(2.0f * e[axis]);
  SetRadius(std::max(e[(axis + 1) % 3], e[(axis + 2) % 3]));
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = std::fabs(h);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) return;
  direction_ = axis;
  ShapeChanged();
}

// Reduces the capsule to a core segment and a radius, which the other capsule queries build on.
// Height 4, radius 0.5, scale (1,2,1) along y: the radius stays 0.5 and the half segment is 4 * 2
// * 0.5 - 0.5 = 3.5.
void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& radius) const {
  const int axis = std::clamp(direction_, 0, 2);
  const Vector3 scale = Abs(WorldScale());
  const float axisScale = scale[axis];
  const float sideScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  radius = std::fabs(radius_) * sideScale;
  // When the caps use up the whole height this is 0, and the capsule becomes a sphere.
  const float halfSegment = std::max(std::fabs(height_) * axisScale * 0.5f - radius, 0.0f);
  Vector3 dir;
  dir[axis] = 1.0f;
  const Vector3 worldDir = WorldRotation() * dir;
  const Vector3 c = transform() != nullptr ? transform()->TransformPoint(center_) : center_;
  a = c - worldDir * halfSegment;
  b = c + worldDir * halfSegment;
}

Bounds CapsuleCollider::WorldBounds() const {
  Vector3 a, b;
  float r = 0.0f;
  WorldSegment(a, b, r);
  Bounds box;
  box.SetMinMax(Vector3::Min(a, b) - Vector3(r, r, r), Vector3::Max(a, b) + Vector3(r, r, r));
  return box;
}

bool CapsuleCollider::ContainsPoint(const Vector3& point) const {
  Vector3 a, b;
  float r = 0.0f;
  WorldSegment(a, b, r);
  return (point - ClosestOnSegment(a, b, point)).SqrMagnitude() <= r * r;
}

Vector3 CapsuleCollider::ClosestPointShape(const Vector3& point) const {
  Vector3 a, b;
  float r = 0.0f;
  WorldSegment(a, b, r);
  const Vector3 s = ClosestOnSegment(a, b, point);
  const Vector3 d = point - s;
  const float len = d.Magnitude();
  // On the core segment there is no direction to push along, so the point on the segment is
  // returned.
  if (len <= 0.0f) return s;
  return s + d * (r / len);
}

// The capsule is the union of two end spheres and a cylinder: the first entry into any of them.
bool CapsuleCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  Vector3 a, b;
  float r = 0.0f;
  WorldSegment(a, b, r);
  float best = INFINITY, t = 0.0f;
  if (RaySphere(ray, a, r, t)) best = std::min(best, t);
  if (RaySphere(ray, b, r, t)) best = std::min(best, t);
  const Vector3 axis = b - a;
  const float len2 = axis.SqrMagnitude();
  if (len2 > 0.0f) {
    const Vector3 u = axis / std::sqrt(len2);
    const Vector3 oa = ray.origin - a;
    // Removing the part along the axis turns the cylinder into a circle. The remaining direction
    // is shorter than 1 in general, so qa stays in the quadratic.
    const Vector3 dPerp = ray.direction - u * Vector3::Dot(ray.direction, u);
    const Vector3 oPerp = oa - u * Vector3::Dot(oa, u);
    const float qa = dPerp.SqrMagnitude();
    // A ray parallel to the axis can enter only through the caps, tested above.
    if (qa > 1e-12f) {
      const float qb = Vector3::Dot(oPerp, dPerp);
      const float qc = oPerp.SqrMagnitude() - r * r;
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float enter = (-qb - std::sqrt(disc)) / qa;
        const float along = Vector3::Dot(oa + ray.direction * enter, u);
        // The infinite cylinder counts only between a and b. The sign is checked before squaring,
        // which would hide it.
        if (enter >= 0.0f && along >= 0.0f && along * along <= len2) best = std::min(best, enter);
      }
    }
  }
  if (!(best <= maxDistance)) return false;
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  // Measuring from the nearest core point gives the right normal for caps and side alike.
  hit.normal = (hit.point - ClosestOnSegment(a, b, hit.point)).Normalized();
  return true;
}

}  // namespace engine
