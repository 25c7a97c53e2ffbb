/*
 * Holds the pressed and on-button state and plays clips as it changes. Press sets both flags,
 * UpdateOnButton follows the finger, and the release forms clear the flags and drop the parked
 * touch. Each press or release also sets _animationsPlayOnLogicChange, which decides whether later
 * OnIn and OnOut calls play their clips.
 */
#include "kits/buttons/ui_button.h"

#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace zanthe {

void UiButton::Awake() {
  ccGameObject = gameObject();
  if (!ccCollider) ccCollider = gameObject()->GetComponent<engine::Collider>();
  // A preset wins, then a component on this object, then one found below it; the collider is
  // looked for on this object only.
  if (!ccAnimation) ccAnimation = gameObject()->GetComponent<engine::Animation>();
  if (!ccRenderer) ccRenderer = gameObject()->GetComponent<engine::Renderer>();
  // Children are marked active only after their parent wakes, so the search includes them.
  if (!ccAnimation) ccAnimation = gameObject()->GetComponentInChildren<engine::Animation>(true);
  if (!ccRenderer) ccRenderer = gameObject()->GetComponentInChildren<engine::Renderer>(true);
  engine::Transform* own = transform();
  // A button without children is its own graphics.
  graphicsTransform = own->childCount() > 0 ? own->GetChild(0) : own;
}

void UiButton::Setup() {
  if (hideOnStart) {
    gameObject()->SetActive(false);
    visible = false;
  } else {
    visible = true;
  }
}

void UiButton::CrossFadeClip(const std::string& clip) {
  engine::Animation* anim = ccAnimation.Get();
  if (anim != nullptr && anim->GetClip(clip) != nullptr) anim->CrossFade(clip, fadeLength);
}

void UiButton::Press(const std::string& animationClipName, STTouch*) {
  isPressed = true;
  onButton = true;
  // Keeps OnIn and OnOut from replacing the named clip with the default ones while the press
  // lasts.
  _animationsPlayOnLogicChange = false;
  engine::Animation* anim = ccAnimation.Get();
  if (anim != nullptr && anim->GetClip(animationClipName) != nullptr) anim->Play(animationClipName);
}

void UiButton::Press(bool playAnimation, bool) {
  isPressed = true;
  onButton = true;
  _animationsPlayOnLogicChange = playAnimation;
  if (playAnimation) CrossFadeClip(_pressAnimation);
}

void UiButton::Release(bool playAnimation) {
  isPressed = false;
  onButton = false;
  // Set whatever playAnimation says, so entering and leaving after this release play clips again;
  // ReleaseOutside copies its argument instead.
  _animationsPlayOnLogicChange = true;
  if (playAnimation) CrossFadeClip(_releaseAnimation);
  ReleaseTouch();
}

// Released over the button or beside it, a named clip ends the press the same way.
void UiButton::EndPressWithClip(const std::string& clip) {
  isPressed = false;
  onButton = false;
  _animationsPlayOnLogicChange = false;
  CrossFadeClip(clip);
  ReleaseTouch();
}

void UiButton::Release(const std::string& animationClipName) { EndPressWithClip(animationClipName); }

void UiButton::ReleaseOutside(const std::string& animationClipName) { EndPressWithClip(animationClipName); }

void UiButton::ReleaseOutside(bool playAnimation) {
  isPressed = false;
  onButton = false;
  _animationsPlayOnLogicChange = playAnimation;
  if (playAnimation) CrossFadeClip(_releaseOutsideAnimation);
  ReleaseTouch();
}

void UiButton::SetAnimation(const std::string& animationName, float animationTime) {
  engine::Animation* anim = ccAnimation.Get();
  if (anim == nullptr) return;
  engine::AnimationState* state = anim->GetState(animationName);
  // An unknown name leaves whatever is playing untouched.
  if (state == nullptr) return;
  // Playing a stopped state starts it from 0, so the time is set once it plays.
  anim->Play(animationName);
  state->SetTime(animationTime);
}

bool UiButton::RaycastTouch(const STTouch& t, const engine::Camera* camera) const {
  // Passing false lets the ray test run even while a touch is parked.
  return InterestedInTouch(t, false, camera);
}

bool UiButton::InterestedInTouch(const STTouch& t, bool ignoreIfHasOne, const engine::Camera* camera) const {
  if (ignoreIfHasOne && touch != nullptr) return false;
  const engine::Collider* collider = ccCollider.Get();
  if (collider == nullptr) return false;
  engine::RaycastHit hit;
  return collider->Raycast(t.ToRay(camera), hit, 100.0f);
}

void UiButton::UpdateTouch() {
  // The parked record is read here, so it must still exist; an owner that loses it has to call
  // ReleaseTouch first.
  if (touch != nullptr && touch->State == STTouchState::Release) ReleaseTouch();
}

void UiButton::OnIn() {
  onButton = true;
  if (_animationsPlayOnLogicChange) CrossFadeClip(_pressAnimation);
}

void UiButton::OnOut() {
  onButton = false;
  if (_animationsPlayOnLogicChange) CrossFadeClip(_releaseOutsideAnimation);
}

bool UiButton::UpdateOnButton(bool nowOnButton) {
  // Only changes count, so a finger resting on the button does not restart the clip on every call.
  // Overrides of OnIn and OnOut must call the base version, which updates onButton; otherwise the
  // same edge would fire again each time.
  if (!onButton && nowOnButton) OnIn();
  else if (onButton && !nowOnButton) OnOut();
  return !visible;
}

void UiButton::SetRendered(bool rendered) {
  // Renderers on inactive children are switched too, so they are right when shown later. Colliders
  // are left alone, so a button that is not drawn can still be hit.
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(rendered);
}

}  // namespace zanthe
