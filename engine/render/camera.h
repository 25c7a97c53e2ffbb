#pragma once
// A camera as render state: projection, viewport, culling mask, order and target, and the
// projection functions the logic uses (screen pixels: origin bottom-left, y up).
//
// View space: +z forward from the camera, left-handed as the world. "Depth" in the point
// functions is the signed distance along the camera's forward axis: negative for points behind
// the camera (their screen x and y mirror, as a perspective divide by a negative depth does).
#include <vector>

#include "engine/base/event.h"
#include "engine/base/text.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"
#include "engine/object/behaviour.h"
#include "engine/render/frustum.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
ENGINE_ENUM_NAMES(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"},
                  {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Depth, "Depth"},
                  {CameraClearFlags::Nothing, "Nothing"})

class Camera : public Behaviour {
  ENGINE_OBJECT(Camera, Behaviour)

 public:
  Camera();
  ~Camera() override;

  // Vertical, degrees, kept inside (0, 180).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool ortho) { orthographic_ = ortho; }
  // Half the view height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }

  // Width / height: the pixel rect's unless set; ResetAspect goes back to following it.
  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspectSet_ = false; }

  // Normalised viewport (0..1 of the target).
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& r) { rect_ = r; }
  // In pixels of the target (the render texture, else the screen).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  int eventMask() const { return eventMask_; }
  void SetEventMask(int mask) { eventMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
  RenderTexture* targetTexture() const { return targetTexture_.Get(); }
  void SetTargetTexture(RenderTexture* t) { targetTexture_ = t; }

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // position.z is the depth in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  Vector3 ScreenToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToScreenPoint(const Vector3& position) const;
  // From the near plane through the pixel (z of position ignored).
  Ray ScreenPointToRay(const Vector3& position) const;
  Ray ViewportPointToRay(const Vector3& position) const;

  // Inside-facing planes: left, right, bottom, top, near, far.
  std::vector<Plane> FrustumPlanes() const;
  // The same planes without allocating; take it once to test many boxes.
  Frustum frustum() const;
  // Whether the box meets the view volume (conservative: may report boxes near corners).
  bool SeesBounds(const Bounds& bounds) const;
  // Enabled, active, and its culling mask includes the layer.
  bool Renders(int layer) const;

  // Every setting, the pose and the layer of `other`.
  void CopyFrom(const Camera* other);

  // The first enabled, active camera tagged "MainCamera", else null.
  static Camera* main();
  // Enabled and active cameras, by depth (creation order among equals).
  static std::vector<Camera*> allCameras();

  // Raised by the render phase for each camera it "renders", in depth order.
  static Event<Camera&>& onPreRender();
  static Event<Camera&>& onPostRender();

  template <class V>
  void Visit(V& v) {
    v("fieldOfView", fieldOfView_);
    v("orthographic", orthographic_);
    v("orthographicSize", orthographicSize_);
    v("nearClipPlane", near_);
    v("farClipPlane", far_);
    v("rect", rect_);
    v("depth", depth_);
    v("cullingMask", cullingMask_);
    v("eventMask", eventMask_);
    v("clearFlags", clearFlags_);
    v("backgroundColor", backgroundColor_);
    v("targetTexture", targetTexture_);
  }

 private:
  Vector3 ViewToViewport(const Vector3& view) const;
  Vector3 ViewportToView(const Vector3& viewport) const;

  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float aspect_ = 1.0f;
  bool aspectSet_ = false;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float depth_ = 0.0f;
  int cullingMask_ = -1;
  int eventMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
  Handle<RenderTexture> targetTexture_;
};

}  // namespace engine
