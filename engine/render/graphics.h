#pragma once
// Immediate draw requests, recorded for the render phase (nothing is drawn headless). A request
// made during a frame is seen by that frame's render phase; lastFrame() keeps what the last
// render phase consumed, for tests and the presentation renderer.
#include <vector>

#include "engine/base/object.h"
#include "engine/math/matrix4x4.h"

namespace engine {

class Camera;
class Material;
class Mesh;

// Handles: a request outlives neither its mesh, material nor camera.
struct DrawMeshRequest {
  Handle<Mesh> mesh;
  Matrix4x4 matrix = Matrix4x4::Identity();
  Handle<Material> material;
  int layer = 0;
  Handle<Camera> camera;  // empty: every camera
  int subMeshIndex = 0;
  bool immediate = false;    // DrawMeshNow (drawn with the material's current pass)
};

class Graphics {
 public:
  // Null meshes or materials are refused with an error.
  static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                       Camera* camera = nullptr, int subMeshIndex = 0);
  static void DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int subMeshIndex = 0);

  // Requests made since the last render phase.
  static const std::vector<DrawMeshRequest>& pending();
  // The requests the last render phase handled.
  static const std::vector<DrawMeshRequest>& lastFrame();
  // Called by the render phase: pending becomes lastFrame.
  static void EndRenderPhase();
  static void Reset();
};

}  // namespace engine
