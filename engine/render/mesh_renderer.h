#pragma once
// Draws the MeshFilter's mesh on the same object; bounds are the mesh's through the transform.
#include "engine/render/renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
  ENGINE_OBJECT(MeshRenderer, Renderer)

 public:
  MeshRenderer() = default;

  Bounds LocalBounds() const override;
  // The filter's mesh, or null.
  Mesh* DrawnMesh() const;

  template <class V>
  void Visit(V& v) {
    Renderer::Visit(v);
  }

 protected:
  bool HasContent() const override { return DrawnMesh() != nullptr; }
};

}  // namespace engine
