/*
 * Places ghosts and dancers on splines taken from the manager. Each sprite samples its spline at
 * its fixed splineOffsetTime, and FrameUpdate adds a vertical offset on top: a ghost reads it from
 * a looping clock, a dancer from a curve driven by the song's pitch. The base Initialize runs
 * first because it supplies the manager, the music controller and the rest pose.
 */
#include "rooms/basement/touch_sprite_path.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "rooms/basement/basement_sprite_manager.h"

namespace zanthe {
namespace {

// fmod keeps the sign of its input, so -0.25 stays -0.25 and needs the added 1 to become 0.75;
// 1.25 becomes 0.25.
float Wrap01(float t) {
  const float r = std::fmod(t, 1.0f);
  return r < 0.0f ? r + 1.0f : r;
}

}  // namespace

void TouchSpriteGhost::Initialize() {
  TouchSprite::Initialize();
  BasementSpriteManager* manager = spriteManager.Get();
  _spline = manager != nullptr ? manager->ghostSpawnSpline.Get() : nullptr;
  _flyCurve = manager != nullptr ? manager->GetGhostFlyCurve() : nullptr;
  _flyT = Wrap01(flyStartTime);
}

void TouchSpriteGhost::FrameUpdate() {
  // The clock loops once a second; different flyStartTime values put ghosts out of step.
  _flyT = Wrap01(_flyT + engine::Time::deltaTime());
  engine::Transform* body = spriteBodyTransRef.Get();
  if (body == nullptr) return;
  const engine::Vector3 bob{0.0f, _flyCurve != nullptr ? _flyCurve->Evaluate(_flyT) : 0.0f, 0.0f};
  const BasementSpriteManager* manager = spriteManager.Get();
  FerrowSpline* spline = _spline.Get();
  // On the spline the bob is added to a world position, otherwise to the local rest position.
  if (manager != nullptr && manager->useGhostSplineMotion && spline != nullptr) {
    body->SetPosition(spline->GetPoint(splineOffsetTime) + bob);
  } else {
    body->SetLocalPosition(spriteBodyInitLocalPos + bob);
  }
}

void TouchSpriteForegroundSquare::Initialize() {
  TouchSprite::Initialize();
  BasementSpriteManager* manager = spriteManager.Get();
  _spline = manager != nullptr ? manager->foregroundSquaresSpawnSpline.Get() : nullptr;
  // The place on the path doubles as the starting phase and replaces any serialized value, so
  // dancers at different places swing out of step.
  sineMoveTime = splineOffsetTime;
  _smoothSineMove = spriteMusicController != nullptr
                        ? spriteMusicController->foregroundDancerSineMoveCurve.Evaluate(sineMoveTime)
                        : 0.0f;
}

void TouchSpriteForegroundSquare::FrameUpdate() {
  if (spriteMusicController == nullptr) return;
  const float dt = engine::Time::deltaTime();
  const float p = spriteMusicController->GetCurrentPitch();
  // Pitch sets both the pace and, below, the height of the swing: at 0.5 a cycle takes 2 s at half
  // the height.
  sineMoveTime = Wrap01(sineMoveTime + p * dt);
  _smoothSineMove = engine::Mathf::Lerp(
      _smoothSineMove, spriteMusicController->foregroundDancerSineMoveCurve.Evaluate(sineMoveTime), 10.0f * dt);
  engine::Transform* body = spriteBodyTransRef.Get();
  FerrowSpline* spline = _spline.Get();
  if (body == nullptr || spline == nullptr) return;
  body->SetPosition(spline->GetPoint(splineOffsetTime) + engine::Vector3{0.0f, p * _smoothSineMove, zOffset});
}

}  // namespace zanthe
