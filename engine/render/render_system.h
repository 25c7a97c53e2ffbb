#pragma once
// The render phase: per frame it decides every renderer's isVisible (its world bounds meet the
// view of some enabled camera whose culling mask has the renderer's layer), then for each camera
// in depth order raises its pre-render hook, has the backend (if any) draw it, raises its
// post-render hook and has the backend draw what the hooks drew by hand (Graphics); then it
// hands the recorded draw requests over. Without a backend nothing is
// drawn. Make one after the Runtime; it adds itself as a system.
#include <cstdint>
#include <vector>

#include "engine/base/object.h"
#include "engine/loop/system.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"

namespace engine {

class Runtime;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Render() override;
  // The backend draws the GUI over every camera and shows the frame.
  void GuiDrawn() override;

  // Not owned; null draws nothing. It must outlive its use here (or be unset first).
  // A frame begun by another backend is not ended.
  void SetBackend(RenderBackend* backend) {
    if (backend != drawing_) drawing_ = nullptr;
    backend_ = backend;
  }
  RenderBackend* backend() const { return backend_; }

  // Cameras the last render phase went through, in order (those still alive).
  std::vector<Camera*> lastCameras() const;
  std::int64_t renderedFrames() const { return renderedFrames_; }

 private:
  Runtime& runtime_;
  std::vector<Handle<Camera>> lastCameras_;
  std::int64_t renderedFrames_ = 0;
  RenderBackend* backend_ = nullptr;
  RenderBackend* drawing_ = nullptr;  // the backend that began this frame, until it ends it
};

}  // namespace engine
