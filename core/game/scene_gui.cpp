/*
 * Follows one finger on the back button from press to release. Between Setup and Unsetup the
 * dispatcher calls OnTouch, which claims a press, keeps its record in _touch and starts the level
 * load only if the finger lifts over the button.
 */
#include "core/game/scene_gui.h"

#include "core/level/level_manager.h"
#include "engine/object/game_object.h"

namespace zanthe {

void SceneGUI::Setup() {
  _registration.Join(engine::Bind<&SceneGUI::OnTouch>(this), STTouchPriority::GUI);
  SetBackButton();
}

void SceneGUI::Unsetup() {
  _registration.Leave();
}

void SceneGUI::SetBackButton() {
  // This changes only the drawing; ShowBackButton deactivates the object, which OnTouch treats as
  // hidden.
  if (UiAnimationCurveButton* b = backButton.Get()) b->SetRendered(_renderBackButton);
}

void SceneGUI::ShowBackButton(bool show) {
  if (UiAnimationCurveButton* b = backButton.Get()) b->gameObject()->SetActive(show);
}

void SceneGUI::OnTouch(SimplyTouch::TouchList& touches) {
  UiAnimationCurveButton* button = backButton.Get();
  if (button == nullptr || !button->gameObject()->activeInHierarchy()) {
    // A hidden button lets go of its finger: the pooled record would stand for the next one.
    if (_touch != nullptr && button != nullptr) button->ReleaseOutside(false);
    _touch = nullptr;
    return;
  }
  if (_touch == nullptr) {
    STTouch* t = SimplyTouch::FilterTouch(touches, STTouchState::Press, false);
    if (t != nullptr && button->InterestedInTouch(*t, false, guiCamera.Get())) {
      // LevelLoaderCollider skips used touches, so a loader served later does not react to the
      // same press.
      t->Used = true;
      _touch = t;
      button->Press(false, true);
    }
    return;
  }
  const bool onButton = button->InterestedInTouch(*_touch, true, guiCamera.Get());
  if (_touch->State != STTouchState::Release) {
    button->UpdateOnButton(onButton);
    return;
  }
  if (onButton) {
    button->Release(false);
    // The manager ignores the call when the level is null or a fade out is already under way.
    if (LevelManager* lm = LevelManager::Instance()) lm->LoadLevelWithTransition(levelToLoadOnBackButton.Get(), engine::Vector3::Zero(), true);
  } else {
    button->ReleaseOutside(false);
  }
  _touch = nullptr;
}

}  // namespace zanthe
