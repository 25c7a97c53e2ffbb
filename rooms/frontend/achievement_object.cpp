/*
 * Shows or hides each trophy's objects by its achievement at start and animates the trophies every
 * frame. The blob offsets its position and eye size from values saved in Start, so the motion does
 * not drift, and its blink runs as a routine beside Update.
 */
#include "rooms/frontend/achievement_object.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"

namespace zanthe {

void AchievementObject::Start() {
  Achievements::SetAchievementObjectStatus(achievementType, onAchievementEnabledObjects, onAchievementDisabledObjects,
                             toggleInteractionCollider.Get());
}

void AchievementBlobBobAndBlink::Start() {
  initPos = transform()->localPosition();
  if (eye) initEyeSize = eye->localScale();
  // Until this is set, OnEnable and Update do nothing, because the rest position and eye size are
  // not saved yet.
  started_ = true;
  Restart();
}

void AchievementBlobBobAndBlink::OnEnable() {
  if (started_) Restart();
}

void AchievementBlobBobAndBlink::OnDisable() { StopAllRoutines(); }

void AchievementBlobBobAndBlink::Restart() {
  bobTime = bobStartOffset;
  // Stopping first leaves a single blink routine, so two never fight over the eye.
  StopAllRoutines();
  StartRoutine(BlinkRoutine(), "BlinkRoutine");
}

void AchievementBlobBobAndBlink::Update() {
  if (!started_) return;
  bobTime += engine::Time::deltaTime();
  // The sine takes radians: at popSpeed 1 a full bob lasts about 6.28 s.
  transform()->SetLocalPosition(initPos + engine::Vector3::Up() * (std::sin(bobTime * popSpeed) * bobAmount));
}

engine::Routine AchievementBlobBobAndBlink::BlinkRoutine() {
  while (true) {
    co_await engine::WaitForSeconds(engine::Random::Range(blinkDelay.x, blinkDelay.y));
    float t = 0.0f;
    bool done = false;
    while (!done) {
      t += engine::Time::deltaTime() / blinkTime;
      done = t > 1.0f;
      // The pass that takes t above 1 still sets the size, and the eye keeps it until the next
      // blink.
      if (eye) eye->SetLocalScale({initEyeSize.x, initEyeSize.y * blinkCurve.Evaluate(t), initEyeSize.z});
      co_await engine::WaitForNextFrame{};
    }
  }
}

void AchievementFruitVisuals::Update() {
  if (orbitGroup) orbitGroup->Rotate(engine::Vector3::Forward(), orbitSpeed * engine::Time::deltaTime());
  // Has to follow the orbit's turn: giving the fruit the trophy's own world rotation cancels any
  // tilt they took from the group.
  const engine::Quaternion upright = transform()->rotation();
  for (const auto& object : orbitObjects) {
    if (object) object->SetRotation(upright);
  }
  if (orbitRing) orbitRing->Rotate(ringRotationVector * ringRotationSpeed);
}

void AchievementGhostShaderAnimator::Update() {
  shaderTime += engine::Time::deltaTime();
  if (engine::Material* material = rend ? rend->material() : nullptr) material->SetFloat("_BeatProgression", shaderTime);
}

}  // namespace zanthe
