/*
 * Turns box, circle, capsule and polygon colliders into convex pieces in the collider's own space,
 * and holds the setters for their dimensions. A setter given a non-finite number logs it and keeps
 * the old value; otherwise it stores the value and calls ShapeChanged. Pieces are computed from
 * the stored values on every request, except for the polygon, which caches its decomposition until
 * the points change.
 */
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/physics2d/polygon_decomposition.h"

namespace engine {
namespace {

// Matches the upper end of the 3..8 vertices that ShapePiece2D promises.
constexpr int kMaxPieceVertices = 8;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

ShapePiece2D Circle(Vector2 center, float radius) {
  ShapePiece2D p;
  p.circle = true;
  p.center = center;
  p.radius = radius;
  return p;
}

ShapePiece2D Box(Vector2 center, Vector2 half) {
  ShapePiece2D p;
  // Counter-clockwise from the lower left corner, which holds only while both halves are positive.
  p.vertices = {center + Vector2(-half.x, -half.y), center + Vector2(half.x, -half.y), center + Vector2(half.x, half.y),
                center + Vector2(-half.x, half.y)};
  return p;
}

void RefuseNonFinite(const Collider2D& c, const char* what) {
  Debug::LogError(std::string(c.GetType().name()) + "." + what + " on '" + c.gameObject()->name() +
                  "': not a finite value, ignored");
}

}  // namespace

void BoxCollider2D::SetSize(Vector2 size) {
  if (!Finite(size)) return RefuseNonFinite(*this, "size");
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::GetShapePieces(std::vector<ShapePiece2D>& out) const {
  // A negative size on one axis would reverse the winding, so the sign is dropped: (-2, 4) gives
  // halves (1, 2).
  const Vector2 half(std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f);
  out.push_back(Box(offset(), half));
}

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius)) return RefuseNonFinite(*this, "radius");
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::GetShapePieces(std::vector<ShapePiece2D>& out) const { out.push_back(Circle(offset(), radius_)); }

void CapsuleCollider2D::SetSize(Vector2 size) {
  if (!Finite(size)) return RefuseNonFinite(*this, "size");
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

// Two end circles and the rectangle between their centres.
void CapsuleCollider2D::GetShapePieces(std::vector<ShapePiece2D>& out) const {
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float width = std::fabs(vertical ? size_.x : size_.y);
  const float length = std::fabs(vertical ? size_.y : size_.x);
  const float radius = width * 0.5f;
  // Distance from the middle to each end circle's centre. A vertical (1, 3) gives radius 0.5 and
  // half 1; a vertical (2, 1) gives half -0.5 and becomes one circle of radius 1.
  const float half = length * 0.5f - radius;
  if (half <= 0.0f) {
    out.push_back(Circle(offset(), radius));
    return;
  }
  const Vector2 axis = vertical ? Vector2(0.0f, half) : Vector2(half, 0.0f);
  out.push_back(Circle(offset() + axis, radius));
  out.push_back(Circle(offset() - axis, radius));
  out.push_back(Box(offset(), vertical ? Vector2(radius, half) : Vector2(half, radius)));
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  for (const Vector2& p : points) {
    // All points are checked before any is stored, so one bad point leaves the old outline whole.
    if (!Finite(p)) return RefuseNonFinite(*this, "points");
  }
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::GetShapePieces(std::vector<ShapePiece2D>& out) const {
  // splitOf_ is the outline that pieces_ was made from. The second test splits again when the last
  // attempt left no pieces for a non-empty outline.
  if (splitOf_ != points_ || (pieces_.empty() && !points_.empty())) {
    splitOf_ = points_;
    if (!DecomposePolygon(points_, kMaxPieceVertices, pieces_)) {
      Debug::LogWarning("PolygonCollider2D on '" + gameObject()->name() +
                        "': the outline crosses itself; its convex hull is used instead");
    }
  }
  for (const auto& piece : pieces_) {
    ShapePiece2D p;
    p.vertices = piece;
    // The offset goes onto the copy, so the cache stays free of it and moving the offset needs no
    // new split.
    for (Vector2& v : p.vertices) v += offset();
    out.push_back(std::move(p));
  }
}

}  // namespace engine
