#pragma once
// A touch button on a 3D collider, seen through a given camera. Only the hit test and the
// press state are here yet; its animation curves come with the rest of the touch buttons.
#include "core/framework/master_behaviour.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "input/touch/st_touch.h"

namespace zanthe {

class UiAnimationCurveButton : public MasterBehaviour {
  ENGINE_OBJECT(UiAnimationCurveButton, MasterBehaviour)

 public:
  // Whether the touch's ray through `camera` hits the button's collider (within 100 units).
  bool InterestedInTouch(const STTouch& touch, bool useUsedTouches, const engine::Camera* camera) const;
  void Press(bool silent, bool animate);
  void UpdateOnButton(bool onButton) { onButton_ = onButton; }
  void Release(bool silent);
  void ReleaseOutside(bool silent);
  // Shows or hides the button's renderers.
  void SetRendered(bool rendered);

  bool isPressed() const { return pressed_; }
  bool isOnButton() const { return onButton_; }
  int releaseCount() const { return releases_; }

 private:
  bool pressed_ = false;
  bool onButton_ = false;
  int releases_ = 0;
};

}  // namespace zanthe
