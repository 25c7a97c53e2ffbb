#pragma once
// A rectangle centred on the offset.
#include "engine/physics2d/collider2d.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
  ENGINE_OBJECT(BoxCollider2D, Collider2D)

 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size) : size_(size) {}

  // Full width and height; a side at (nearly) zero makes no shape.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  void GetShapePieces(std::vector<ShapePiece2D>& out) const override;

  template <class V>
  void Visit(V& v) {
    Collider2D::Visit(v);
    v("size", size_);
  }

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
