#pragma once
// Holds the mesh a MeshRenderer draws. sharedMesh is a reference; mesh() makes this filter's
// own copy on first access (then sharedMesh reads the copy), which the filter frees with itself.
#include <memory>

#include "engine/object/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
  ENGINE_OBJECT(MeshFilter, Component)

 public:
  MeshFilter() = default;

  Mesh* sharedMesh() const { return mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
  Mesh* mesh();
  void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

  template <class V>
  void Visit(V& v) {
    v("sharedMesh", mesh_);
  }

 private:
  Handle<Mesh> mesh_;
  std::unique_ptr<Mesh> copy_;
};

}  // namespace engine
