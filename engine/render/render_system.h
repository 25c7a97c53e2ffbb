#pragma once
// The render phase without a GPU: per frame it raises each camera's pre/post-render hooks in
// depth order, decides every renderer's isVisible (its world bounds meet the view of some
// enabled camera whose culling mask has the renderer's layer) and hands the recorded draw
// requests over. Make one after the Runtime; it adds itself as a system.
#include <cstdint>
#include <vector>

#include "engine/base/object.h"
#include "engine/loop/system.h"
#include "engine/render/camera.h"

namespace engine {

class Runtime;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Render() override;

  // Cameras the last render phase went through, in order (those still alive).
  std::vector<Camera*> lastCameras() const;
  std::int64_t renderedFrames() const { return renderedFrames_; }

 private:
  Runtime& runtime_;
  std::vector<Handle<Camera>> lastCameras_;
  std::int64_t renderedFrames_ = 0;
};

}  // namespace engine
