/*
 * Runs one render phase per Render call and keeps the draw requests that Graphics calls record for
 * it. Requests collect in a process-wide pending list, and the camera loop brackets each camera
 * with BeginCamera and EndCamera, so that immediate drawing knows its camera and pass. When the
 * loop is done, the pending list becomes the last frame's. GuiDrawn has to follow Render, since it
 * ends the frame that Render began on the backend.
 */
#include "engine/render/render_system.h"

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

struct DrawLists {
  std::vector<DrawMeshRequest> pending;
  std::vector<DrawMeshRequest> last;
  Handle<Camera> camera;  // whose hooks run now
  bool inCamera = false;
  Handle<Material> passMaterial;  // set by SetPass inside the current camera's hooks
  int pass = -1;
};

DrawLists& Lists() {
  static auto* lists = new DrawLists;
  return *lists;
}

// The request for a hand drawing, or false (with the error) outside a camera's hooks.
bool HandDrawn(const char* what, DrawMeshRequest& out) {
  DrawLists& l = Lists();
  // A camera destroyed during its own hook leaves the handle empty, so drawing after that is
  // refused too.
  if (!l.inCamera || !l.camera) {
    Debug::LogError(std::string("Graphics.") + what + " draws only inside a camera's render hook");
    return false;
  }
  if (!l.passMaterial) {
    Debug::LogError(std::string("Graphics.") + what + " needs a material's SetPass first, in the same hook");
    return false;
  }
  out.material = l.passMaterial;
  out.pass = l.pass;
  out.camera = l.camera;
  out.immediate = true;
  return true;
}

}  // namespace

void Graphics::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera,
                        int subMeshIndex) {
  if (!IsAlive(mesh) || !IsAlive(material)) {
    Debug::LogError("Graphics.DrawMesh needs a mesh and a material");
    return;
  }
  DrawMeshRequest q;
  // The mask keeps the layer in 0..31: 33 becomes 1 and -1 becomes 31.
  q.mesh = mesh, q.matrix = matrix, q.material = material, q.layer = layer & 31, q.camera = camera;
  q.subMeshIndex = subMeshIndex;
  Lists().pending.push_back(q);
}

void Graphics::DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int subMeshIndex) {
  if (!IsAlive(mesh)) {
    Debug::LogError("Graphics.DrawMeshNow needs a mesh");
    return;
  }
  DrawMeshRequest q;
  if (!HandDrawn("DrawMeshNow", q)) return;
  q.mesh = mesh, q.matrix = matrix, q.subMeshIndex = subMeshIndex;
  Lists().pending.push_back(q);
}

void Graphics::DrawPixelQuadNow(const Rect& pixels, float depth) {
  DrawMeshRequest q;
  if (!HandDrawn("DrawPixelQuadNow", q)) return;
  q.pixelQuad = true, q.pixelRect = pixels, q.pixelDepth = depth;
  Lists().pending.push_back(q);
}

void Graphics::SetActivePass(Material* material, int pass) {
  DrawLists& l = Lists();
  if (!l.inCamera) return;  // only hand drawing in a hook reads it
  l.passMaterial = material;
  l.pass = pass;
}

// Starts each camera without a pass, so a hook can't draw with the material the previous camera's
// hooks set.
void Graphics::BeginCamera(Camera* camera) {
  DrawLists& l = Lists();
  l.camera = camera;
  l.inCamera = true;
  l.passMaterial = nullptr;
  l.pass = -1;
}

void Graphics::EndCamera() {
  DrawLists& l = Lists();
  l.camera = nullptr;
  l.inCamera = false;
  l.passMaterial = nullptr;
  l.pass = -1;
}

const std::vector<DrawMeshRequest>& Graphics::pending() { return Lists().pending; }
const std::vector<DrawMeshRequest>& Graphics::lastFrame() { return Lists().last; }

void Graphics::EndRenderPhase() {
  DrawLists& l = Lists();
  // The swap hands the requests over without copying them; the clear then drops those of the frame
  // before.
  l.last.swap(l.pending);
  l.pending.clear();
}

void Graphics::Reset() {
  EndCamera();
  Lists().pending.clear();
  Lists().last.clear();
}

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }

RenderSystem::~RenderSystem() { runtime_.RemoveSystem(this); }

std::vector<Camera*> RenderSystem::lastCameras() const {
  std::vector<Camera*> out;
  for (const auto& h : lastCameras_) {
    if (Camera* c = h.Get()) out.push_back(c);
  }
  return out;
}

void RenderSystem::Render() {
  const std::vector<Camera*> cameras = Camera::allCameras();
  for (Renderer* r : Renderer::All()) {
    bool visible = false;
    // Inactive, destroyed or empty renderers skip the camera test and are written as not visible,
    // so no value from an earlier frame lingers.
    if (r->isActiveAndEnabled() && !r->IsDestroyed() && r->HasContent()) {
      const int layer = r->gameObject()->layer();
      const Bounds b = r->bounds();
      for (const Camera* c : cameras) {
        if (IsAlive(c) && c->Renders(layer) && c->SeesBounds(b)) {
          visible = true;
          break;
        }
      }
    }
    r->visible_ = visible;
  }
  // Kept apart from backend_ so that GuiDrawn ends the frame only on the backend that began it;
  // SetBackend clears it when the backend changes in between.
  drawing_ = backend_;
  if (backend_ != nullptr) backend_->BeginFrame();
  for (Camera* c : cameras) {
    // Hooks can destroy this camera or a later one in the list, so aliveness is tested again
    // before each step.
    if (!IsAlive(c)) continue;
    Graphics::BeginCamera(c);
    Camera::onPreRender().Invoke(*c);
    if (backend_ != nullptr && IsAlive(c)) backend_->DrawCamera(*c);
    if (IsAlive(c)) Camera::onPostRender().Invoke(*c);
    if (backend_ != nullptr && IsAlive(c)) backend_->DrawHandDrawn(*c);
    Graphics::EndCamera();
  }
  lastCameras_.assign(cameras.begin(), cameras.end());
  // Comes after the loop, so pending() still holds the frame's requests during each backend call
  // made there.
  Graphics::EndRenderPhase();
  ++renderedFrames_;
}

void RenderSystem::GuiDrawn() {
  if (drawing_ != nullptr) drawing_->EndFrame();
  // Cleared so that a second call before the next Render doesn't end the same frame twice.
  drawing_ = nullptr;
}

}  // namespace engine
