#pragma once
// What really draws the render state: the render phase hands it each camera in depth order,
// between that camera's pre-render and post-render hooks. Headless runs have none.
namespace engine {

class Camera;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Before the first camera of a frame (renderers' visibility is already decided).
  virtual void BeginFrame() {}
  virtual void DrawCamera(Camera& camera) = 0;
  // After the camera's post-render hook: the hand drawing its hooks asked for (Graphics), in order.
  virtual void DrawHandDrawn(Camera& /*camera*/) {}
  // After the last camera: whatever is drawn over every camera, then the frame is shown.
  virtual void EndFrame() {}
};

}  // namespace engine
