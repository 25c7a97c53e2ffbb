#pragma once
// A capsule inside the rectangle `size` centred on the offset: two half-circles joined by a
// rectangle along `direction`. When its length along `direction` is not more than its width,
// it is a circle as wide as the width.
#include "engine/base/text.h"
#include "engine/physics2d/collider2d.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };
ENGINE_ENUM_NAMES(CapsuleDirection2D, {CapsuleDirection2D::Vertical, "Vertical"},
                  {CapsuleDirection2D::Horizontal, "Horizontal"})

class CapsuleCollider2D final : public Collider2D {
  ENGINE_OBJECT(CapsuleCollider2D, Collider2D)

 public:
  CapsuleCollider2D() = default;
  CapsuleCollider2D(Vector2 size, CapsuleDirection2D direction) : size_(size), direction_(direction) {}

  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

  void GetShapePieces(std::vector<ShapePiece2D>& out) const override;

  template <class V>
  void Visit(V& v) {
    Collider2D::Visit(v);
    v("size", size_);
    v("direction", direction_);
  }

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
