#pragma once
// Draws the particles of the ParticleSystem on the same object; its bounds hold them all.
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystemRenderer final : public Renderer {
  ENGINE_OBJECT(ParticleSystemRenderer, Renderer)

 public:
  ParticleSystemRenderer();

  template <class V>
  void Visit(V& v) {
    Renderer::Visit(v);
  }

  Bounds LocalBounds() const override;
};

}  // namespace engine
