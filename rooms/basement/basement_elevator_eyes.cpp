/*
 * Animates a pair of eyes with routines that write the same scales, pose and material copy. A
 * blink loop runs until a touch stops every routine and starts one sequence that shuts the eyes,
 * waits, reopens them and starts the loop again. To let any routine be cut off midway, the resting
 * values are saved in Start, and the hiding routines begin from whatever is present. The collider
 * is off from the touch until the reopening, which keeps further touches out. The spawner places
 * one pair under each child of its parent transform.
 */
#include "rooms/basement/basement_elevator_eyes.h"

#include <utility>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "engine/scene/instantiate.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {

namespace {

float RandomIn(const engine::Vector2& range) { return engine::Random::Range(range.x, range.y); }

constexpr const char* kTint = "_Tint";

}  // namespace

void BasementElevatorEyes::Start() {
  if (eyeConfig) eyeConfig->LoadOn(*this);
  col = gameObject()->GetComponent<engine::Collider>();
  if (eyesMaterial) {
    // The pair draws with its own copy, so fading its tint leaves the shared material and other
    // pairs unchanged.
    _materialCopy = std::make_unique<engine::Material>(*eyesMaterial);
    for (const auto& eye : eyes) {
      if (!eye) continue;
      if (auto* renderer = eye->gameObject()->GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(_materialCopy.get());
    }
  }
  _initEyeScales.clear();
  // An empty slot still gets an entry, which keeps the indices in step with eyes for ScaleEyes.
  for (const auto& eye : eyes) _initEyeScales.push_back(eye ? eye->localScale() : engine::Vector3::One());
  _registration.Join(engine::Bind<&BasementElevatorEyes::OnTouch>(this), STTouchPriority::CORRIDOR_OBJECT);
  StartRoutine(BlinkRoutine(0.0f), "BlinkRoutine");
  initPos = transform()->localPosition();
  initRot = transform()->localRotation();
}

void BasementElevatorEyes::OnDestroy() {
  _registration.Leave();
  // The renderers still point at the copy: give them the shared material back before it goes.
  for (const auto& eye : eyes) {
    if (!eye) continue;
    if (auto* renderer = eye->gameObject()->GetComponent<engine::Renderer>()) {
      // A renderer that was given some other material in the meantime keeps it.
      if (renderer->sharedMaterial() == _materialCopy.get()) renderer->SetSharedMaterial(eyesMaterial.Get());
    }
  }
}

void BasementElevatorEyes::OnTouch(SimplyTouch::TouchList& touches) {
  if (!colliderEnabled()) return;
  // The ray is tested against the collider's bounding box, not its exact shape.
  const engine::Bounds bounds = col->bounds();
  for (STTouch* touch : touches) {
    if (touch->Used || touch->State != STTouchState::Press || !bounds.IntersectRay(touch->ToRay())) continue;
    if (AudioHub::generalHub) AudioManager::PlayEffect(AudioHub::generalHub->wallEyes.Get(), touch);
    // Has to come before the new routine, or a blink in progress would go on writing the same
    // scales.
    StopAllRoutines();
    StartRoutine(TouchRoutune(), "TouchRoutune");
    return;
  }
}

std::vector<engine::Vector3> BasementElevatorEyes::PresentScales() const {
  std::vector<engine::Vector3> scales;
  for (const auto& eye : eyes) scales.push_back(eye ? eye->localScale() : engine::Vector3::One());
  return scales;
}

engine::Routine BasementElevatorEyes::ScaleEyes(std::vector<engine::Vector3> base, float duration,
                                                const engine::AnimationCurve& curve) {
  float t = 0.0f;
  // Time advances before the curve is read, and the loop ends only once t has passed 1. With a
  // duration of 0.1 and frames of 0.04, t runs 0.4, 0.8, 1.2, so the last step reads the curve
  // beyond 1.
  while (t <= 1.0f) {
    // A zero duration finishes in its first frame.
    t += duration > 0.0f ? engine::Time::deltaTime() / duration : 2.0f;
    for (std::size_t i = 0; i < eyes.size() && i < base.size(); ++i) {
      if (eyes[i]) eyes[i]->SetLocalScale({base[i].x, base[i].y * curve.Evaluate(t), base[i].z});
    }
    co_await engine::WaitForNextFrame{};
  }
}

engine::Routine BasementElevatorEyes::BlinkRoutine(float startWaitTime) {
  co_await engine::WaitForSeconds{startWaitTime};
  while (true) {
    co_await engine::WaitForSeconds{RandomIn(blinkWaitVariation)};
    // Both halves scale the resting size; a base read from the closed eyes would carry their
    // reduced height into the opening.
    co_await ScaleEyes(_initEyeScales, RandomIn(blinkOutTime), blinkOutCurve);
    co_await engine::WaitForSeconds{RandomIn(blinkClosedTime)};
    co_await ScaleEyes(_initEyeScales, RandomIn(blinkInTime), blinkInCurve);
  }
}

engine::Routine BasementElevatorEyes::TouchRoutune() {
  if (col) col->SetEnabled(false);
  // The touch may land in the middle of a blink, so closing starts from the current scales; the
  // resting ones would make the eyes jump.
  std::vector<engine::Vector3> present = PresentScales();
  if (hideOnTouch) StartRoutine(HideMovementRoutine(), "HideMovementRoutine");
  co_await ScaleEyes(std::move(present), blinkHideTime, blinkHideCurve);
  co_await engine::WaitForSeconds{RandomIn(hideTime)};
  const float reopen = RandomIn(blinkInTime);
  if (col) col->SetEnabled(true);
  // The new loop first waits out the same time the reopening takes, then a blinkWaitVariation
  // pause, so the two do not scale the eyes together. The collider is already on, so a touch can
  // interrupt the reopening.
  StartRoutine(BlinkRoutine(reopen), "BlinkRoutine");
  if (hideOnTouch) {
    // A hideMotionTime longer than the closing and the hidden wait would leave the hiding still
    // running, and both movements would then write the position.
    StopRoutine("HideMovementRoutine");
    StartRoutine(RevealMovementRoutine(), "RevealMovementRoutine");
  }
  co_await ScaleEyes(_initEyeScales, reopen, blinkInCurve);
}

float BasementElevatorEyes::Tint() const { return _materialCopy ? _materialCopy->GetFloat(engine::Shader::PropertyToID(kTint)) : 1.0f; }

void BasementElevatorEyes::SetTintValue(float value) {
  if (_materialCopy) _materialCopy->SetFloat(kTint, value);
}

engine::Routine BasementElevatorEyes::HideMovementRoutine() {
  engine::Transform* self = transform();
  const engine::Vector3 p0 = self->localPosition();
  const engine::Quaternion r0 = self->localRotation();
  const engine::Vector3 offset(engine::Random::Range(-1.0f, 1.0f), -1.0f, 0.0f);
  // The sideways shift also sets the tilt, so the two match: an x of 0.5 turns the pair by 35
  // degrees.
  const engine::Quaternion extra = engine::Quaternion::AngleAxis(offset.x * 70.0f, engine::Vector3::Forward());
  // The touch may cut off a reveal, so the fade starts from the tint reached so far.
  const float startTint = setTint ? Tint() : 1.0f;
  float t = 0.0f;
  while (t <= 1.0f) {
    t += hideMotionTime > 0.0f ? engine::Time::deltaTime() / hideMotionTime : 2.0f;
    if (setTint) SetTintValue(engine::Mathf::Lerp(startTint, 0.0f, t));
    const float c = engine::Mathf::Clamp01(hideCurve.Evaluate(t));
    // The goal is measured from initPos rather than p0, so repeated touches during a reveal do not
    // push the pair further and further away.
    self->SetLocalPosition(engine::Vector3::Lerp(p0, initPos + offset, c));
    self->SetLocalRotation(engine::Quaternion::Lerp(r0, r0 * extra, hideCurve.Evaluate(t)));
    co_await engine::WaitForNextFrame{};
  }
}

engine::Routine BasementElevatorEyes::RevealMovementRoutine() {
  engine::Transform* self = transform();
  // Must precede the reading of up(), or the tilt left by hiding would slant the path. The
  // sideways shift is dropped too, so the pair rises straight to its place.
  self->SetLocalRotation(initRot);
  const engine::Vector3 from = initPos - self->up();
  float t = 0.0f;
  while (t <= 1.0f) {
    t += revealMotionTime > 0.0f ? engine::Time::deltaTime() / revealMotionTime : 2.0f;
    if (setTint) SetTintValue(engine::Mathf::Lerp(0.0f, 1.0f, t));
    const float c = engine::Mathf::Clamp01(revealCurve.Evaluate(t));
    self->SetLocalPosition(engine::Vector3::Lerp(from, initPos, c));
    co_await engine::WaitForNextFrame{};
  }
}

void BasementElevatorEyesSpawner::Start() {
  if (!eyes || !eyesSpawnPontsParent) return;
  for (int i = 0; i < eyesSpawnPontsParent->childCount(); ++i) {
    engine::Transform* point = eyesSpawnPontsParent->GetChild(i);
    engine::GameObject* pair = engine::Instantiate(eyes.Get(), point);
    if (pair == nullptr) continue;
    // Clears the template's own scale and offset, so the pair takes both from its spawn point;
    // rotation is left as instantiated.
    pair->transform()->SetLocalScale(engine::Vector3::One());
    pair->transform()->SetLocalPosition(engine::Vector3::Zero());
  }
}

}  // namespace zanthe
