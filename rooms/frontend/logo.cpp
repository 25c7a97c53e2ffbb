/*
 * Presses each letter of the logo inward near the fingers touching it. Setup records where the
 * letters and the logo sit in the viewport; OnTouch keeps the list of held fingers and their
 * viewport positions; LateTick turns those into a push per letter, eased over time and applied to
 * local z on top of the pose the clips left. Outro ends touch handling for good, since nothing in
 * the class turns _allowTouches back on.
 */
#include "rooms/frontend/logo.h"

#include <algorithm>

#include "core/game/game.h"
#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "framework/util/collider_extensions.h"

namespace zanthe {

void Logo::Setup() {
  _animation = gameObject()->GetComponentInChildren<engine::Animation>();
  if (Game* game = Game::Instance()) _cam = game->mainCamera;
  _touchCollider = gameObject()->GetComponent<engine::Collider>();
  if (static_cast<int>(touchPriority) >= 0) {
    _registration.Join(engine::Bind<&Logo::OnTouch>(this), static_cast<int>(touchPriority));
  }
  const engine::Vector3 offset(_letterWorldToViewportOffset.x, _letterWorldToViewportOffset.y, 0.0f);
  _logoLetters.clear();
  for (const auto& letter : logoLettersTransform) {
    if (!letter) continue;
    LogoLetter entry;
    entry.letterTransform = letter;
    entry.initViewportPosition = Viewport(letter->position() + offset);
    // Both start equal, so LateTick's first comparison keeps this pose unless something has moved
    // the letter by then.
    entry.poseLocalPosition = entry.writtenLocalPosition = letter->localPosition();
    _logoLetters.push_back(entry);
  }
  _initLogoViewport = Viewport(transform()->position());
}

void Logo::Unsetup() { _registration.Leave(); }

engine::Vector2 Logo::Viewport(const engine::Vector3& world) const {
  const engine::Camera* cam = _cam.Get();
  return cam != nullptr ? engine::Vector2(cam->WorldToViewportPoint(world)) : engine::Vector2();
}

void Logo::Show() {
  if (engine::Animation* animation = _animation.Get()) {
    animation->Play(INTRO_ANIM);
    animation->PlayQueued(IDLE_ANIM);
  }
}

void Logo::Outro() {
  _allowTouches = false;
  if (engine::Animation* animation = _animation.Get()) animation->CrossFade(OUTRO_ANIM, 0.2f, engine::PlayMode::StopAll);
}

void Logo::SetActiveDebug(bool active) {
  gameObject()->SetActive(active);
  if (active && _animation) _animation->Play(INTRO_ANIM);
}

bool Logo::IsInterestedInTouch(const STTouch& touch) const {
  return ColliderExtensions::Raycast(_touchCollider.Get(), touch.ToRay(_cam.Get()));
}

void Logo::OnTouch(SimplyTouch::TouchList& touches) {
  // Once touches are off the held list stays as it was; LateTick checks _allowTouches too, so the
  // letters still ease back out.
  if (!_allowTouches) return;
  for (STTouch* t : touches) {
    if (!t->Used && t->State == STTouchState::Press && IsInterestedInTouch(*t)) {
      t->Used = true;
      _activeTouches.push_back({t, {}});
    }
  }
  const engine::Camera* cam = _cam.Get();
  // Walks backwards so that erasing an entry does not shift those still to visit. A finger added
  // just above gets its viewport position here, in the same call.
  for (std::size_t i = _activeTouches.size(); i-- > 0;) {
    ActiveTouch& active = _activeTouches[i];
    if (active.touch->State == STTouchState::Release) {
      _activeTouches.erase(_activeTouches.begin() + i);
    } else if (cam != nullptr) {
      active.viewportPosition = engine::Vector2(cam->ScreenToViewportPoint(engine::Vector3(active.touch->Position)));
    }
  }
}

float Logo::TargetPush(const LogoLetter& letter, const engine::Vector2& logoShift) const {
  float target = 0.0f;
  // Moves the recorded letter position by the logo's own drift. If the logo went from x 0.5 to
  // 0.6, logoShift is -0.1 and a letter recorded at 0.3 is tested at 0.4.
  const engine::Vector2 letterNow = letter.initViewportPosition - logoShift;
  for (const ActiveTouch& active : _activeTouches) {
    const float distance = engine::Vector2::Distance(active.viewportPosition, letterNow);
    target = distance < maxViewportTouchDist
                 ? distAffectanceCurve.Evaluate(std::clamp(distance / maxViewportTouchDist, 0.0f, 1.0f))
                 : 0.0f;
  }
  return target;
}

void Logo::LateTick() {
  const bool touched = _allowTouches && !_activeTouches.empty();
  const engine::Vector2 logoShift = _initLogoViewport - Viewport(transform()->position());
  // Covers 16% of the remaining way in a 0.02 s frame; the cap at 1 stops frames longer than 0.125
  // s from overshooting.
  const float k = std::min(1.0f, 8.0f * engine::Time::deltaTime());
  for (LogoLetter& letter : _logoLetters) {
    letter.targetPushAmount = touched ? TargetPush(letter, logoShift) : 0.0f;
    letter.currentPushAmount += (pushInAmount * letter.targetPushAmount - letter.currentPushAmount) * k;
    if (engine::Transform* t = letter.letterTransform.Get()) {
      // The push goes on top of this frame's pose; a letter no clip posed since our last write
      // keeps the pose it had, so the push does not pile up.
      if (t->localPosition() != letter.writtenLocalPosition) letter.poseLocalPosition = t->localPosition();
      engine::Vector3 local = letter.poseLocalPosition;
      local.z -= letter.currentPushAmount;
      t->SetLocalPosition(local);
      letter.writtenLocalPosition = t->localPosition();
    }
  }
}

}  // namespace zanthe
