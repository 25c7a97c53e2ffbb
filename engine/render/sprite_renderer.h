#pragma once
// Draws a sprite as a quad in the object's x/y plane, tinted by color.
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
  ENGINE_OBJECT(SpriteRenderer, Renderer)

 public:
  SpriteRenderer() = default;

  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* s) { sprite_ = s; }
  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // The colour as bytes (alpha 0..255 as some content stores it).
  Color32 color32() const { return Color32(color_); }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; }

  Bounds LocalBounds() const override;

  template <class V>
  void Visit(V& v) {
    Renderer::Visit(v);
    v("sprite", sprite_);
    v("color", color_);
    v("flipX", flipX_);
    v("flipY", flipY_);
  }

 protected:
  bool HasContent() const override { return sprite() != nullptr; }

 private:
  Handle<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
