#pragma once
// A circle centred on the offset; its radius scales with the larger of the x and y scales.
#include "engine/physics2d/collider2d.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
  ENGINE_OBJECT(CircleCollider2D, Collider2D)

 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  // A radius at (nearly) zero or below makes no shape.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void GetShapePieces(std::vector<ShapePiece2D>& out) const override;

  template <class V>
  void Visit(V& v) {
    Collider2D::Visit(v);
    v("radius", radius_);
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
