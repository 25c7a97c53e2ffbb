#pragma once
// A simple polygon (one outline, either winding, concave allowed), split into convex pieces
// of at most 8 vertices. A self-crossing outline falls back to its convex hull (with a
// warning); fewer than 3 distinct points make no shape.
#include <vector>

#include "engine/physics2d/collider2d.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
  ENGINE_OBJECT(PolygonCollider2D, Collider2D)

 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void GetShapePieces(std::vector<ShapePiece2D>& out) const override;

  template <class V>
  void Visit(V& v) {
    Collider2D::Visit(v);
    v("points", points_);
  }

 private:
  std::vector<Vector2> points_;
  // The convex split of points_, kept with the outline it was made from.
  mutable std::vector<Vector2> splitOf_;
  mutable std::vector<std::vector<Vector2>> pieces_;
};

}  // namespace engine
