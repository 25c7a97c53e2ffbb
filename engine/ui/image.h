#pragma once
// A rectangle filled with a sprite (its part of its texture), else a whole texture, else plain
// colour; tinted by color.
#include "engine/base/object.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
  ENGINE_OBJECT(Image, Graphic)

 public:
  Handle<Sprite> sprite;
  Handle<Texture> texture;

  void Draw(GuiDrawList& list) const override;

  template <class V>
  void Visit(V& v) {
    Graphic::Visit(v);
    v("sprite", sprite);
    v("texture", texture);
  }
};

}  // namespace engine
