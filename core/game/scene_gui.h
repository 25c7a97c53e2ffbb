#pragma once
// The scene interface: the transition overlay and the back button, served at GUI priority.
#include "framework/behaviour/master_behaviour.h"
#include "kits/buttons/ui_animation_curve_button.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class LevelData;
class OverlayGUI;

class SceneGUI : public MasterBehaviour {
  ENGINE_OBJECT(SceneGUI, MasterBehaviour)

 public:
  engine::Handle<engine::Camera> guiCamera;
  engine::Handle<OverlayGUI> overlayGui;
  engine::Handle<UiAnimationCurveButton> backButton;
  engine::Handle<LevelData> levelToLoadOnBackButton;
  static inline bool _renderBackButton = true;

  template <class V>
  void Visit(V& v) {
    v("guiCamera", guiCamera);
    v("overlayGui", overlayGui);
    v("backButton", backButton);
    v("levelToLoadOnBackButton", levelToLoadOnBackButton);
  }

  void SetBackButton();
  // The level manager shows or hides the button at its start.
  void ShowBackButton(bool show);
  void OnTouch(SimplyTouch::TouchList& touches);

  void Setup() override;
  void Unsetup() override;

 private:
  STTouch* _touch = nullptr;
  TouchRegistration _registration;  // leaves the dispatcher it joined, even one switched off
};

}  // namespace zanthe
