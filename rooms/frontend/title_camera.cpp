/*
 * Combines clip playback with a drag-driven tilt of the title camera. Setup starts IntroRoutine,
 * which unlocks dragging once the intro is mostly through; OnTouch gathers the held fingers; Tick
 * sums their movement into two rotation amounts, maps them through a curve to capped angles and
 * slerps toward the result, on top of the local rotation recorded in Setup. Outro starts a timed
 * flight during which drags are ignored and the tilt eases back to none.
 */
#include "rooms/frontend/title_camera.h"

#include <algorithm>
#include <cmath>

#include "core/game/game.h"
#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/platform/screen.h"
#include "platform/facade.h"
#include "rooms/frontend/logo.h"
#include "rooms/frontend/title_scene.h"

namespace zanthe {

void TitleCamera::Setup() {
  if (engine::Transform* t = Target()) _initialCameraLocalRot = t->localRotation();
  _animation = gameObject()->GetComponentInChildren<engine::Animation>();
  _isIntroDone = false;
  StartRoutine(IntroRoutine(), "IntroRoutine");
  _registration.Join(engine::Bind<&TitleCamera::OnTouch>(this), STTouchPriority::PLAYER);
}

void TitleCamera::Unsetup() { _registration.Leave(); }

engine::Transform* TitleCamera::Target() const {
  return cameraTransform ? cameraTransform.Get() : transform();
}

engine::Routine TitleCamera::IntroRoutine() {
  float length = 0.0f;
  if (engine::Animation* animation = _animation.Get()) {
    if (engine::AnimationClip* clip = animation->GetClip(INTRO_ANIM)) length = clip->length();
    animation->Play(INTRO_ANIM);
    animation->CrossFadeQueued(IDLE_ANIM, length);
  }
  // Drags start to count at 80% of the clip: 4 s into a 5 s intro. With no clip the length stays 0
  // and so does the wait.
  co_await engine::WaitForSeconds(0.8f * length);
  _isIntroDone = true;
}

void TitleCamera::Outro() {
  if (engine::Animation* animation = _animation.Get()) {
    animation->CrossFade(OUTRO_ANIM, 1.0f, engine::PlayMode::StopAll);
  }
  _isMovingToHouse = true;
  _moveToHouseT = 0.0f;
}

bool TitleCamera::HasThisTouch(const STTouch* touch) const {
  return std::find(_activeTouches.begin(), _activeTouches.end(), touch) != _activeTouches.end();
}

void TitleCamera::ShowLogo() {
  Game* game = Game::Instance();
  TitleScene* title = game != nullptr ? game->title() : nullptr;
  if (title != nullptr && title->logo) title->logo->Show();
}

void TitleCamera::OnTouch(SimplyTouch::TouchList& touches) {
  // A visible lock or modal blocks new presses only; the release pass below still runs, so lifted
  // fingers leave the list.
  if (!Facade::IsParentalLockVisible() && !Facade::IsModalOpen()) {
    for (STTouch* t : touches) {
      if (!t->Used && t->State == STTouchState::Press) {
        t->Used = true;
        _activeTouches.push_back(t);
        break;
      }
    }
  }
  for (std::size_t i = _activeTouches.size(); i-- > 0;) {
    if (_activeTouches[i]->State == STTouchState::Release) _activeTouches.erase(_activeTouches.begin() + i);
  }
}

engine::Quaternion TitleCamera::TargetRotation(float yaw, float pitch) const {
  // The two axes take opposite signs: with positive angles passed in, an amount of -50 makes the
  // yaw negative but leaves the pitch positive.
  const float signedYaw = _cameraHorizontalRotTime < 0.0f ? -yaw : yaw;
  const float signedPitch = _cameraVerticalRotTime > 0.0f ? -pitch : pitch;
  return engine::Quaternion::AngleAxis(signedYaw, engine::Vector3::Up()) *
         engine::Quaternion::AngleAxis(signedPitch, engine::Vector3::Right());
}

void TitleCamera::Tick() {
  const float dt = engine::Time::deltaTime();
  if (_isMovingToHouse) {
    // Runs as a share of moveToHouseTime: with 1.5 s, a 0.03 s frame adds 0.02. It decides when
    // the flight state ends and moves nothing itself.
    _moveToHouseT += dt / moveToHouseTime;
    if (_moveToHouseT > 1.0f) {
      _moveToHouseT = 1.0f;
      _isMovingToHouse = false;
    }
  }
  engine::Vector2 drag;
  if (_isIntroDone && !_isMovingToHouse) {
    for (const STTouch* t : _activeTouches) drag += t->PrevPosition - t->Position;
  }
  if (_activeTouches.empty() || _isMovingToHouse) {
    // The cap keeps a long frame from carrying the amounts past zero.
    const float k = std::min(1.0f, 8.0f * dt);
    _cameraHorizontalRotTime += (0.0f - _cameraHorizontalRotTime) * k;
    _cameraVerticalRotTime += (0.0f - _cameraVerticalRotTime) * k;
  }
  _cameraHorizontalRotTime += drag.x;
  _cameraVerticalRotTime += drag.y;
  const auto curveAt = [this](float amount, float size) {
    // Only the angle is capped, not the running amount. With the defaults, 200 pixels on a screen
    // 1000 wide give 0.2 and a yaw of 2 degrees.
    return cameraRotationCurve.Evaluate(std::clamp(std::fabs(amount) / size, 0.0f, 1.0f));
  };
  const float yaw = cameraHorizontalMaxAngle * curveAt(_cameraHorizontalRotTime, static_cast<float>(engine::Screen::width()));
  const float pitch = cameraVerticalMaxAngle * curveAt(_cameraVerticalRotTime, static_cast<float>(engine::Screen::height()));
  const engine::Quaternion target = _isMovingToHouse ? engine::Quaternion::Identity() : TargetRotation(yaw, pitch);
  const float speed = _isMovingToHouse ? 2.0f : 10.0f;
  _smoothCameraRotation = engine::Quaternion::Slerp(_smoothCameraRotation, target, dt * speed);
  if (engine::Transform* t = Target()) t->SetLocalRotation(_initialCameraLocalRot * _smoothCameraRotation);
}

}  // namespace zanthe
