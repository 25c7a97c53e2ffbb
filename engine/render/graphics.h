#pragma once
// Draw requests, recorded for the render phase (nothing is drawn headless). A request made
// during a frame is seen by that frame's render phase; lastFrame() keeps what the last render
// phase consumed, for tests and the presentation renderer.
//
// Hand drawing: inside a camera's render hooks (Camera::onPreRender, onPostRender) a material's
// SetPass chooses the material and pass, and DrawMeshNow or DrawPixelQuadNow draws with them into
// that camera, after its scene, in the order asked. Outside a hook, or with no pass set in it,
// they are refused with an error.
#include <vector>

#include "engine/base/object.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"

namespace engine {

class Camera;
class Material;
class Mesh;

// Handles: a request outlives neither its mesh, material nor camera.
struct DrawMeshRequest {
  Handle<Mesh> mesh;  // empty for a pixel quad
  Matrix4x4 matrix = Matrix4x4::Identity();
  Handle<Material> material;
  int layer = 0;
  Handle<Camera> camera;  // empty: every camera (DrawMesh only)
  int subMeshIndex = 0;
  bool immediate = false;  // hand drawn: DrawMeshNow or DrawPixelQuadNow
  int pass = -1;           // the pass set for a hand-drawn request
  bool pixelQuad = false;  // DrawPixelQuadNow: pixelRect at pixelDepth
  Rect pixelRect;          // in the camera's pixels, origin bottom-left
  float pixelDepth = 0.0f; // distance in front of the camera
};

class Graphics {
 public:
  // Null meshes or materials are refused with an error.
  static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                       Camera* camera = nullptr, int subMeshIndex = 0);
  static void DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int subMeshIndex = 0);
  // A quad over `pixels` of the current camera, `depth` in front of it (a full-screen fade
  // takes the camera's pixel rect at its near clip distance plus a little).
  static void DrawPixelQuadNow(const Rect& pixels, float depth);

  // Requests made since the last render phase.
  static const std::vector<DrawMeshRequest>& pending();
  // The requests the last render phase handled.
  static const std::vector<DrawMeshRequest>& lastFrame();

  // Called by the render phase around each camera's hooks, and at its end: pending becomes
  // lastFrame.
  static void BeginCamera(Camera* camera);
  static void EndCamera();
  static void EndRenderPhase();
  static void Reset();

  // Called by Material::SetPass: the material and pass the next hand drawing uses.
  static void SetActivePass(Material* material, int pass);
};

}  // namespace engine
