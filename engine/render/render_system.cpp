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
};

DrawLists& Lists() {
  static auto* lists = new DrawLists;
  return *lists;
}

}  // namespace

void Graphics::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera,
                        int subMeshIndex) {
  if (!IsAlive(mesh) || !IsAlive(material)) {
    Debug::LogError("Graphics.DrawMesh needs a mesh and a material");
    return;
  }
  Lists().pending.push_back({mesh, matrix, material, layer & 31, camera, subMeshIndex, false});
}

void Graphics::DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int subMeshIndex) {
  if (!IsAlive(mesh)) {
    Debug::LogError("Graphics.DrawMeshNow needs a mesh");
    return;
  }
  Lists().pending.push_back({mesh, matrix, nullptr, 0, nullptr, subMeshIndex, true});
}

const std::vector<DrawMeshRequest>& Graphics::pending() { return Lists().pending; }
const std::vector<DrawMeshRequest>& Graphics::lastFrame() { return Lists().last; }

void Graphics::EndRenderPhase() {
  DrawLists& l = Lists();
  l.last.swap(l.pending);
  l.pending.clear();
}

void Graphics::Reset() {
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
  drawing_ = backend_;
  if (backend_ != nullptr) backend_->BeginFrame();
  for (Camera* c : cameras) {
    if (!IsAlive(c)) continue;
    Camera::onPreRender().Invoke(*c);
    if (backend_ != nullptr && IsAlive(c)) backend_->DrawCamera(*c);
    if (IsAlive(c)) Camera::onPostRender().Invoke(*c);
  }
  lastCameras_.assign(cameras.begin(), cameras.end());
  Graphics::EndRenderPhase();
  ++renderedFrames_;
}

void RenderSystem::GuiDrawn() {
  if (drawing_ != nullptr) drawing_->EndFrame();
  drawing_ = nullptr;
}

}  // namespace engine
