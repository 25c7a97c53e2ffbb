#pragma once
// Rays, planes, axis-aligned boxes and rectangles.
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();  // unit length (zero for a zero input)

  constexpr Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_)
      : origin(origin_), direction(direction_.Normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
  Vector2 origin;
  Vector2 direction = Vector2::Right();  // unit length (zero for a zero input)

  constexpr Ray2D() = default;
  Ray2D(Vector2 origin_, Vector2 direction_)
      : origin(origin_), direction(direction_.Normalized()) {}

  constexpr Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance = 0; normal is unit length.
struct Plane {
  Vector3 normal;
  float distance = 0.0f;

  constexpr Plane() = default;
  Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
  Plane(const Vector3& inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
  // Through three points; the normal is Cross(b - a, c - a) normalised.
  Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

  void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal = inNormal.Normalized();
    distance = -Vector3::Dot(normal, inPoint);
  }
  void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    SetNormalAndPosition(Vector3::Cross(b - a, c - a), a);
  }

  // Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(const Vector3& p) const {
    return Vector3::Dot(normal, p) + distance;
  }
  constexpr Vector3 ClosestPointOnPlane(const Vector3& p) const {
    return p - normal * GetDistanceToPoint(p);
  }
  constexpr bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  constexpr bool SameSide(const Vector3& a, const Vector3& b) const {
    return GetSide(a) == GetSide(b);
  }

  // enter = the ray distance to the plane. A parallel ray gives false and enter = 0; a plane
  // behind the origin gives false and a negative enter (callers may still use it).
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    if (Mathf::Approximately(along, 0.0f)) {
      enter = 0.0f;
      return false;
    }
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter > 0.0f;
  }
};

// Axis-aligned box. All containment and overlap tests include the boundary.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size)
      : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetMinMax(const Vector3& lo, const Vector3& hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }

  constexpr void Encapsulate(const Vector3& p) {
    SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
  }
  constexpr void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  // Grows the size by amount on every axis.
  constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

  constexpr bool Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
           p.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& b) const {
    const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
           hi.z >= blo.z;
  }
  // The point of the box nearest p (p itself when inside).
  constexpr Vector3 ClosestPoint(const Vector3& p) const {
    return Vector3::Min(Vector3::Max(p, min()), max());
  }
  constexpr float SqrDistance(const Vector3& p) const {
    return (ClosestPoint(p) - p).SqrMagnitude();
  }
  // True when the ray meets the box at a distance >= 0; distance is where it enters (0 when
  // the origin is inside; 0 on a miss).
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const {
    float d = 0.0f;
    return IntersectRay(ray, d);
  }

  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

// Rectangle from (x, y) with width and height. Contains includes the min edges and excludes
// the max edges, so rects that share an edge never both contain a point.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }

  constexpr bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  constexpr bool Contains(const Vector3& p) const { return Contains(Vector2(p.x, p.y)); }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
