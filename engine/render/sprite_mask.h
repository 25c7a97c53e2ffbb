#pragma once
// A sprite used as a mask for sprites drawn inside it. The renderer keeps its settings for the
// logic and the scene files; it draws nothing of it and masks nothing.
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteMask : public Renderer {
  ENGINE_OBJECT(SpriteMask, Renderer)

 public:
  SpriteMask() = default;

  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* s) { sprite_ = s; }

  // Pixels of the sprite below this alpha (0..1) leave the mask open.
  float alphaCutoff = 0.2f;
  // Off: it masks the sprites of every sorting layer; on: those between back and front.
  bool isCustomRangeActive = false;
  int frontSortingLayerID = 0;
  int frontSortingOrder = 0;
  int backSortingLayerID = 0;
  int backSortingOrder = 0;

  // The sprite's box; empty without one.
  Bounds LocalBounds() const override;

  template <class V>
  void Visit(V& v) {
    Renderer::Visit(v);
    v("sprite", sprite_);
    v("alphaCutoff", alphaCutoff);
    v("isCustomRangeActive", isCustomRangeActive);
    v("frontSortingLayerID", frontSortingLayerID);
    v("frontSortingOrder", frontSortingOrder);
    v("backSortingLayerID", backSortingLayerID);
    v("backSortingOrder", backSortingOrder);
  }

 protected:
  bool HasContent() const override { return sprite() != nullptr; }

 private:
  Handle<Sprite> sprite_;
};

}  // namespace engine
