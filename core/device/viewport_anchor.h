/*
 * Declares behaviours that report safe-area insets and hold objects at viewport points. Anchor
 * placement combines a grid point, chosen by XAnchor and YAnchor, with a world-space offset.
 * CorrectPosition() moves the object from those values, and UpdateAnchor() rewrites the offset
 * from where the object now stands. The 2D anchor places itself on waking, while the 3D one does
 * so at start and again when the screen size changes.
 */
#pragma once
// Interface objects held at a viewport corner or middle, and kept clear of the screen's notch.
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/render/camera.h"

namespace zanthe {

// Safe-area offsets in world units through a GUI camera, worked out on first use.
class GuiNotchPositioner : public engine::Behaviour {
  ENGINE_OBJECT(GuiNotchPositioner, engine::Behaviour)

 public:
  enum class Mode : int { Portrait = 0, Landscape = 1 };
  Mode mode = Mode::Portrait;
  // When empty, the main camera is used instead.
  engine::Handle<engine::Camera> guiCamera;

  template <class V>
  void Visit(V& v) {
    v("mode", mode);
    v("guiCamera", guiCamera);
  }

  bool GetIsNotched();
  // The sign is ready for adding: position.x plus the result moves the point toward the safe area.
  float GetXOffset(const engine::Vector3& position);
  float GetYoffset(const engine::Vector3& position);
  // A fraction of the screen width, not a percentage out of 100; 1 when the screen width is not
  // positive.
  float GetWidthSafeArePercentage();
  float GetNotchOffsetInPixels();
  float GetBottomBarOffsetInPixels();
  float GetOffsetLeft();
  float GetOffsetRight();
  float GetOffsetTop();
  float GetOffsetBottom();
  void Setup();

 private:
  // Every public method runs this first, so callers need not call Setup() themselves.
  void EnsureInitialized();

  // Stored as inset sizes; the right and top getters flip the sign.
  engine::Vector3 offsetTopRight;
  engine::Vector3 offsetBottomLeft;
  engine::Vector3 screenMiddle;
  bool isInitialized = false;
  bool isNotched = false;
};

// Anchors give the viewport point (XAnchor * 0.5, YAnchor * 0.5): 0 left/bottom, 1 middle,
// 2 right/top.
class ViewportAnchor : public engine::Behaviour {
  ENGINE_OBJECT(ViewportAnchor, engine::Behaviour)

 public:
  // Offset in world units from the chosen viewport point, not a viewport coordinate.
  engine::Vector2 Anchor;
  // Has no fallback: with no camera set, CorrectPosition() and UpdateAnchor() do nothing.
  engine::Handle<engine::Camera> ViewportCamera;
  bool PixelCorrect = false;
  int XAnchor = 0;
  int YAnchor = 0;
  bool Locked = false;

  template <class V>
  void Visit(V& v) {
    v("Anchor", Anchor);
    v("ViewportCamera", ViewportCamera);
    v("PixelCorrect", PixelCorrect);
    v("XAnchor", XAnchor);
    v("YAnchor", YAnchor);
    v("Locked", Locked);
  }

  void CorrectPosition();
  void UpdateAnchor();

 protected:
  void Awake() override;
};

// Unlike ViewportAnchor, it projects at a stored depth instead of working the depth out at each
// placement, and it falls back to the main camera at start.
class ViewportAnchor3D : public engine::Behaviour {
  ENGINE_OBJECT(ViewportAnchor3D, engine::Behaviour)

 public:
  engine::Vector2 Anchor;
  float ZOffset = 0.0f;
  engine::Handle<engine::Camera> ViewportCamera;
  int XAnchor = 0;
  int YAnchor = 0;
  // Depth from the camera used for the projection. UpdateAnchor() rewrites it; after moving the
  // object or camera in z, it stays as it was until that call.
  float dist = 10.0f;

  template <class V>
  void Visit(V& v) {
    v("Anchor", Anchor);
    v("ZOffset", ZOffset);
    v("ViewportCamera", ViewportCamera);
    v("XAnchor", XAnchor);
    v("YAnchor", YAnchor);
    v("dist", dist);
  }

  void CorrectPosition();
  void UpdateAnchor();
  engine::Vector3 GetViewportToWorldPoint(const engine::Vector3& point, float z) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Screen size at the last CorrectPosition() call, compared in Update().
  int _previousScreenWidth = 0;
  int _previousScreenHeight = 0;
};

ENGINE_ENUM_NAMES(GuiNotchPositioner::Mode, {GuiNotchPositioner::Mode::Portrait, "Portrait"},
                  {GuiNotchPositioner::Mode::Landscape, "Landscape"})

}  // namespace zanthe
