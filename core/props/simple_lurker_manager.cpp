/*
 * Tracks the player's rail movement and the camera, and makes registered lurkers hide when a press
 * lands close to them on screen. Start looks up the camera before it joins the touch registration.
 * Update then refreshes the positions and the movement flag that the getters return, while OnTouch
 * works through the lurkers added by AssignSimpleLurker.
 */
#include "core/props/simple_lurker_manager.h"

#include <cmath>

#include "core/game/game.h"
#include "core/props/simple_lurker.h"
#include "core/rails/movement_controller_rail.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/transform.h"

namespace zanthe {

const engine::AnimationCurve* SimpleLurkerManager::Next(const std::vector<engine::AnimationCurve>& list, int& index) {
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  // The double modulo also brings a negative index into range: with three curves, -1 becomes 2,
  // and the stored index then wraps to 0.
  const int i = ((index % n) + n) % n;
  index = (i + 1) % n;
  return &list[static_cast<size_t>(i)];
}

void SimpleLurkerManager::AssignSimpleLurker(SimpleLurker* lurker) {
  if (lurker != nullptr) _simpleLurkers.emplace_back(lurker);
}

void SimpleLurkerManager::Start() {
  const Game* game = Game::Instance();
  if (game != nullptr) _mainCam = game->mainCamera;
  if (!_mainCam) _mainCam = engine::Camera::main();
  if (engine::Camera* cam = _mainCam.Get()) _mainCamTransform = cam->transform();
  // None (-1) joins too: the lowest listeners still see every unclaimed press.
  registration_.Join(engine::Bind<&SimpleLurkerManager::OnTouch>(this), static_cast<int>(touchPriority));
}

void SimpleLurkerManager::OnDestroy() { registration_.Leave(); }

void SimpleLurkerManager::Update() {
  if (engine::Transform* cam = _mainCamTransform.Get()) _cameraPosition = cam->position();
  const MovementControllerRail* walk = playerMovement.Get();
  if (walk == nullptr) return;
  _previousPlayerSplineTime = _currentPlayerSplineTime;
  _currentPlayerSplineTime = walk->GetPlayerSplineTime();
  _playerPosition = walk->transform()->position();
  // Movement needs both a changed spline time and enough magnitude. Once either fails, the flag
  // holds for about 0.2 seconds, so a brief pause does not clear it.
  const bool changed = std::fabs(_currentPlayerSplineTime - _previousPlayerSplineTime) > 1e-6f;
  if (changed && walk->GetMovementMagnitude() > playerMoveDetectionThreshold) {
    _playerMoveDetectTime = 0.2f;
    _playerMovementIsDetected = true;
  } else if (_playerMoveDetectTime > 0.0f) {
    _playerMoveDetectTime -= engine::Time::deltaTime();
    if (_playerMoveDetectTime < 0.0f) {
      _playerMoveDetectTime = 0.0f;
      _playerMovementIsDetected = false;
    }
  }
}

engine::Vector3 SimpleLurkerManager::GetPositionInView(const engine::Vector3& position) const {
  const engine::Camera* cam = _mainCam.Get();
  // The fallback has a negative y, so the viewport test rejects it and everything counts as out of
  // view without a camera.
  return cam != nullptr ? cam->WorldToViewportPoint(position) : engine::Vector3{-1.0f, -1.0f, -1.0f};
}

bool SimpleLurkerManager::IsWithinPlayerViewViewport(const engine::Vector3& v, float screenBorder) {
  // The border narrows only the sides: 0.1 accepts x between 0.1 and 0.9, while y keeps its full
  // range. A positive z means in front of the camera.
  return v.y > 0.0f && v.y < 1.0f && v.x > screenBorder && v.x < 1.0f - screenBorder && v.z > 0.0f;
}

bool SimpleLurkerManager::IsWithinPlayerViewWorldPos(const engine::Vector3& position, float screenBorder) const {
  return IsWithinPlayerViewViewport(GetPositionInView(position), screenBorder);
}

void SimpleLurkerManager::OnTouch(SimplyTouch::TouchList& touches) {
  const STTouch* press = SimplyTouch::FilterTouch(touches, STTouchState::Press, false);
  const engine::Camera* cam = _mainCam.Get();
  if (press == nullptr || cam == nullptr) return;
  const engine::Vector3 at = cam->ScreenToViewportPoint({press->Position.x, press->Position.y, 0.0f});
  for (size_t i = 0; i < _simpleLurkers.size(); ++i) {  // a hide may register nothing, but read the size again
    SimpleLurker* lurker = _simpleLurkers[i].Get();
    if (lurker == nullptr) continue;
    const engine::Vector3 v = GetPositionInView(lurker->GetTransformPosition());
    if (!IsWithinPlayerViewViewport(v, 0.0f)) continue;
    // Depth is ignored here. For a press at (0.5, 0.5) and the default 0.2, a lurker at (0.6, 0.6)
    // is about 0.14 away and hides, while one at (0.65, 0.65) is about 0.21 away and stays.
    if (engine::Vector2::Distance({at.x, at.y}, {v.x, v.y}) < touchDistanceToHideLurker) lurker->Hide();
  }
}

}  // namespace zanthe
