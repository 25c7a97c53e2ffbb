/*
 * Builds a set of balloons once, hands them out and takes them back, and looks after the row of
 * balloons in use. That row, _activeShootables, runs from oldest to newest, and a balloon's index
 * in it is the slot it is told to take. Init has to run before anything can be handed out. After
 * that a balloon goes through CreateNewShootable, then StartIntroduction, and finally
 * RecycleShootable, which frees it for the next request. Tick renumbers the row, squashes balloons
 * near a dragged one and runs the bounce waves that play while the throwing camera is in place.
 */
#include "rooms/laboratory/shootable_pool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/camera/camera_controller.h"
#include "core/save/lab_save_data.h"
#include "effects/jiggle_bone.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/liquid_tube_connector.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/touch_controller_shootable_liquid.h"

namespace zanthe {

namespace {
// In seconds, since it is set against a timer that adds up frame time.
constexpr float kShotReminderDelay = 20.0f;
}

// Does nothing once the pool holds a balloon, so a second call cannot build a second set. A copy
// that fails to instantiate or lacks the component is skipped, so the pool can end up with fewer
// than shootablePoolCount balloons.
void ShootablePool::Init() {
  if (!_shootablesPool.empty()) return;
  const engine::Template* prefab = shootablePrefab.Get();
  if (prefab == nullptr) {
    engine::Debug::LogWarning("laboratory: the balloon pool has no balloon template");
    return;
  }
  for (int i = 0; i < shootablePoolCount; ++i) {
    engine::GameObject* object = engine::Instantiate(prefab, transform());
    if (object == nullptr) continue;
    object->SetName(object->name() + std::to_string(i));
    ShootableLiquidObject* shootable = object->GetComponent<ShootableLiquidObject>();
    if (shootable == nullptr) {
      engine::Debug::LogWarning("laboratory: the balloon template has no ShootableLiquidObject");
      engine::Object::Destroy(object);
      continue;
    }
    shootable->isAvailable = true;
    shootable->poolRef = this;
    shootable->introPathRef = splinePath;
    shootable->colliderRef = object->GetComponentInChildren<engine::Collider>(true);
    shootable->jiggleBoneRef = MakeJiggleBone();
    // Has to come before the object is switched off below: the balloon collects its own components
    // here, ahead of its first wake.
    shootable->TakeReferences();
    object->SetActive(false);
    _shootablesPool.emplace_back(shootable);
  }
}

// The next "Balloon" trail follows it, drawing nothing until it is shot.
void ShootablePool::AttachTrail(ShootableLiquidObject& shootable) const {
  const Laboratory* lab = Laboratory::Current();
  TrailEffectGroup* trails = lab != nullptr ? lab->trailEffects.Get() : nullptr;
  TrailEffectPooled* effect = trails != nullptr ? trails->GetEffect("Balloon") : nullptr;
  TrailReferences* next = effect != nullptr ? effect->GetNext(shootable.transform()) : nullptr;
  // With no laboratory, group, effect or free trail the balloon gets an empty record, which also
  // clears the trail of its previous use.
  shootable.trailRef = next != nullptr ? *next : TrailReferences();
  shootable.trailRef.Stop();
}

// A balloon's own swinging bone, kept under the pool, still until a finger holds the balloon.
JiggleBone* ShootablePool::MakeJiggleBone() {
  const engine::Template* prefab = jiggleBonePrefab.Get();
  engine::GameObject* object = prefab != nullptr ? engine::Instantiate(prefab, transform()) : nullptr;
  JiggleBone* bone = object != nullptr ? object->GetComponentInChildren<JiggleBone>(true) : nullptr;
  if (bone != nullptr) bone->SetEnabled(false, engine::Vector3::One());
  return bone;
}

// -1 means no camera id has been seen yet, so the first Tick afterwards does not count as a return
// to camera 0.
void ShootablePool::Setup() { _cameraCurrentID = -1; }

// Looked up by name each time: the group's effects live in its own list.
ParticleEffectPooled* ShootablePool::PotionHitEffect() const {
  const Laboratory* lab = Laboratory::Current();
  ParticleEffectGroup* group = lab != nullptr ? lab->particleEffects.Get() : nullptr;
  return group != nullptr ? group->GetEffect("PotionHit") : nullptr;
}

// Without a camera this gives 0, which BounceReminder treats as being away from the throwing area,
// so no reminders run.
int ShootablePool::CameraTargetID() const {
  const Laboratory* lab = Laboratory::Current();
  const CameraController* camera = lab != nullptr ? lab->labCCameraTargetController.Get() : nullptr;
  return camera != nullptr ? camera->GetCameraTargetID() : 0;
}

bool ShootablePool::CameraSettled() const {
  const Laboratory* lab = Laboratory::Current();
  const CameraController* camera = lab != nullptr ? lab->labCCameraTargetController.Get() : nullptr;
  return camera == nullptr || camera->CameraTimeIsOne();
}

// ---- taking and returning

void ShootablePool::TryRecycleFirstIfNeeded() {
  // Acts when the row has reached shootablePoolCount. New balloons are appended at the back, so
  // the front one is the oldest and is given up, even if it is held or in flight.
  if (static_cast<int>(_activeShootables.size()) < shootablePoolCount || _activeShootables.empty()) return;
  UpdateAllActiveTargetPositions();
  RecycleShootable(_activeShootables.front().Get());
}

// Gives back the first free balloon in creation order, or null if none is free. The liquid
// argument is not used; callers set the contents on the returned balloon.
ShootableLiquidObject* ShootablePool::CreateNewShootable(const Liquid* /*liquid*/) {
  TryRecycleFirstIfNeeded();
  for (const auto& handle : _shootablesPool) {
    ShootableLiquidObject* shootable = handle.Get();
    if (shootable == nullptr || !shootable->isAvailable) continue;
    shootable->isAvailable = false;
    // Runs before the new balloon is appended, so the others close up after a possible recycle
    // while the newcomer gets its slot from a later update.
    UpdateAllActiveTargetPositions();
    shootable->Reset();
    _activeShootables.emplace_back(shootable);
    shootable->gameObject()->SetActive(true);
    AttachTrail(*shootable);
    return shootable;
  }
  return nullptr;
}

// Undoes what handing out did and takes the balloon out of the row. The balloons behind it move
// down one index, which they learn at the next UpdateAllActiveTargetPositions.
void ShootablePool::RecycleShootable(ShootableLiquidObject* shootable) {
  if (shootable == nullptr) return;
  // A finger may still hold it (the oldest is pushed out whatever it is doing).
  if (Laboratory* lab = Laboratory::Current()) {
    // Both sides of the touch are cleared, the controller's and the balloon's own. Otherwise a
    // finger still on the screen could go on steering a balloon that is back in the pool.
    if (TouchControllerShootableLiquid* touch = lab->touchControllerBalloons.Get()) touch->Forget(shootable);
  }
  shootable->ForgetTouch();
  shootable->isAvailable = true;
  shootable->canGrab = false;
  if (LiquidBalloon* balloon = shootable->GetLiquidBalloon()) balloon->Reset();
  shootable->trailRef.Stop();
  shootable->Recycle();
  shootable->gameObject()->SetActive(false);
  std::erase_if(_activeShootables, [&](const engine::Handle<ShootableLiquidObject>& h) { return h.Get() == shootable; });
}

void ShootablePool::StartIntroduction(ShootableLiquidObject* shootable, bool isLoadedBalloon) {
  if (shootable == nullptr) return;
  shootable->SetEnabled(true);
  // On the rail the balloon is moved by its own code, so the body is made kinematic and the
  // collider a trigger, which keeps physics from pushing it or its neighbours.
  if (engine::Rigidbody* body = shootable->gameObject()->GetComponentInChildren<engine::Rigidbody>()) body->SetIsKinematic(true);
  if (engine::Collider* collider = shootable->colliderRef.Get()) collider->SetIsTrigger(true);
  // A balloon from CreateNewShootable is already in the row, so the count includes it: the third
  // balloon passes 3, not 2.
  shootable->StartIntroduction(ActiveShootableCount(), !isLoadedBalloon);
  // Restored balloons skip the save, because SetBalloonsOnRail brings them in one by one and a
  // save in between would happen with part of the row still absent.
  if (!isLoadedBalloon) {
    if (Laboratory* lab = Laboratory::Current()) lab->UpdateSaveData();
  }
}

// ---- the row

std::vector<LabMix> ShootablePool::GetOnRailBalloonMixes() const {
  std::vector<LabMix> mixes;
  for (const auto& handle : _activeShootables) {
    const ShootableLiquidObject* shootable = handle.Get();
    if (shootable != nullptr && shootable->HasLabMix()) mixes.push_back(*shootable->GetLabMix());
  }
  return mixes;
}

void ShootablePool::SetBalloonsOnRail(const std::vector<LabMix>& mixes) {
  Laboratory* lab = Laboratory::Current();
  if (!mixes.empty()) engine::Debug::Log("laboratory: saved balloons back on the rail: " + std::to_string(mixes.size()));
  for (const LabMix& mix : mixes) {
    // Makes room before the tube is asked, since a ball released by the tube does not pass through
    // CreateNewShootable and its own check.
    TryRecycleFirstIfNeeded();
    LiquidTubeConnector* tube = lab != nullptr ? lab->liquidTube.Get() : nullptr;
    ShootableLiquidObject* shootable = tube != nullptr ? tube->ReleaseHangingBall() : nullptr;
    if (shootable == nullptr) shootable = CreateNewShootable(nullptr);
    if (shootable == nullptr) continue;
    shootable->SetLabMix(mix);
    if (LiquidBalloon* balloon = shootable->GetLiquidBalloon()) balloon->liquid.color = engine::Color(1, 1, 1, 1);
    StartIntroduction(shootable, true);
  }
}

// Finds the balloon a finger has hit. One that is already held, dragged or shot is passed over, so
// a second finger cannot take it.
ShootableLiquidObject* ShootablePool::GetActiveShootableLiquidObject(const engine::Collider* collider) const {
  if (collider == nullptr) return nullptr;
  for (const auto& handle : _activeShootables) {
    ShootableLiquidObject* shootable = handle.Get();
    if (shootable != nullptr && shootable->colliderRef.Get() == collider && !shootable->HasTouch() && !shootable->IsShooting()) {
      return shootable;
    }
  }
  return nullptr;
}

void ShootablePool::OnShoot(ShootableLiquidObject* /*shootable*/) {
  // Starts the reminder timer below zero. With an interval of 5 the next reminder comes after 25
  // counted seconds instead of 5. Leaving the throwing area and coming back resets the timer to 0
  // and drops the extra wait.
  _lastBounceTime = -kShotReminderDelay;
  Laboratory* lab = Laboratory::Current();
  if (lab != nullptr && lab->labSaveData != nullptr) lab->labSaveData->IsDoingThrowingTutorial(false);
}

// Nudges the balloons ahead of the newest one, which is itself left alone. With 4 in the row,
// index 2 gets 0.05, index 1 gets 0.1 and index 0 gets 0.05; with 3, index 1 gets 0.05 and index 0
// gets 0.1. The count checks keep the indices from going negative.
void ShootablePool::BounceLeft() {
  const int count = ActiveShootableCount();
  const auto knock = [&](int index, float x) {
    if (ShootableLiquidObject* s = _activeShootables[static_cast<std::size_t>(index)].Get()) s->introBouncePositionX = x;
  };
  if (count >= 3) {
    knock(count - 2, 0.05f);
    knock(count - 3, 0.1f);
  }
  if (count >= 4) knock(count - 4, 0.05f);
}

void ShootablePool::UpdateAllActiveTargetPositions() {
  for (std::size_t i = 0; i < _activeShootables.size(); ++i) {
    if (ShootableLiquidObject* s = _activeShootables[i].Get()) s->UpdateTargetPosition(static_cast<int>(i));
  }
}

// Keeps a point at least 0.8 ball widths from another dragged balloon by pushing it out along the
// line between them. With ballWidth 1, a balloon held at (0, 0) moves the point (0.4, 0) to (0.8,
// 0). The moved point is what the next balloon in the row is tested against.
engine::Vector2 ShootablePool::ClampFromHeldShootables(const ShootableLiquidObject* self, engine::Vector2 point) const {
  if (ActiveShootableCount() <= 2) return point;
  const float reach = 0.8f * ballWidth;
  for (const auto& handle : _activeShootables) {
    const ShootableLiquidObject* other = handle.Get();
    if (other == nullptr || other == self || !other->PlayerIsDragging()) continue;
    const engine::Vector3 o = other->TouchWorldPosition();
    const engine::Vector2 away(point.x - o.x, point.y - o.y);
    const float distance = away.Magnitude();
    if (distance >= reach) continue;
    // When the two points coincide there is no direction to push in and dividing would fail, so
    // the push goes along +x.
    const engine::Vector2 dir = distance > 1e-6f ? engine::Vector2(away.x / distance, away.y / distance) : engine::Vector2(1, 0);
    point = engine::Vector2(o.x + dir.x * reach, o.y + dir.y * reach);
  }
  return point;
}

bool ShootablePool::HasIntroducingShootable() const {
  return std::any_of(_activeShootables.begin(), _activeShootables.end(),
                     [](const auto& h) { return h.Get() != nullptr && h.Get()->IsIntroducing(); });
}

// IsShooting is true for any state but Idle, so a balloon that is merely being dragged counts here
// too. IsReadyForCreatingNewShootable therefore holds back new balloons during a drag as well as
// during a flight.
bool ShootablePool::HasShootingShootable() const {
  return std::any_of(_activeShootables.begin(), _activeShootables.end(),
                     [](const auto& h) { return h.Get() != nullptr && h.Get()->IsShooting(); });
}

bool ShootablePool::IsReadyForCreatingNewShootable() const { return !HasIntroducingShootable() && !HasShootingShootable(); }

// ---- the frame

void ShootablePool::Tick() {
  UpdateAllActiveTargetPositions();
  const Laboratory* lab = Laboratory::Current();
  const CameraController* camera = lab != nullptr ? lab->labCCameraTargetController.Get() : nullptr;
  const int current = camera != nullptr ? camera->GetCameraCurrentID() : 0;
  if (current == 0 && _cameraCurrentID != 0 && _cameraCurrentID != -1) UpdateAllActiveTargetPositions();
  _cameraCurrentID = current;
  SquashAroundDragged();
  BounceReminder(engine::Time::deltaTime());
}

void ShootablePool::SquashAroundDragged() {
  const ShootableLiquidObject* dragged = nullptr;
  for (const auto& h : _activeShootables) {
    // With several balloons dragged at once, the last one in the row is used.
    if (h.Get() != nullptr && h.Get()->shootState() == ShootableLiquidObject::ShootState::Dragging) dragged = h.Get();
  }
  if (dragged == nullptr) return;
  const engine::Vector3 p = dragged->transform()->position();
  for (const auto& h : _activeShootables) {
    ShootableLiquidObject* other = h.Get();
    if (other == nullptr || other == dragged || other->PlayerIsDragging() || other->IsIntroducing()) continue;
    const engine::Vector3 t = other->GetCurrentTargetPosition();
    const float dy = t.y - p.y;
    if (std::fabs(dy) < 0.8f * ballWidth && std::fabs(t.x - p.x) < 0.5f * ballWidth) {
      // The squash grows as the dragged balloon gets level with the slot: 0.2 at the same height,
      // 0.1 at 0.4 ball widths above or below, and near 0 at the 0.8 limit.
      other->SetSquashTarget((1.0f - std::fabs(dy) / (0.8f * ballWidth)) * 0.2f);
    }
  }
}

// Starts and plays the waves that remind the player of the balloons. A negative
// _inThrowingAreaTime means the camera is not settled on target 1, and a negative
// _bounceAnimationTime means no wave is running, so leaving the area also cuts off a running wave.
void ShootablePool::BounceReminder(float dt) {
  if (CameraTargetID() != 1 || !CameraSettled()) {
    _inThrowingAreaTime = -1.0f;
    _bounceAnimationTime = -1.0f;
    return;
  }
  if (_inThrowingAreaTime < 0.0f) {
    _inThrowingAreaTime = 0.0f;
    _bounceReminderIndex = 0;
    _lastBounceTime = 0.0f;
  }
  const bool draggingWhileIntroducing = HasIntroducingShootable() &&
      std::any_of(_activeShootables.begin(), _activeShootables.end(), [](const auto& h) { return h.Get() != nullptr && h.Get()->PlayerIsDragging(); });
  const float before = _inThrowingAreaTime;
  // The time stands still while one balloon is dragged and another is still rolling in, which puts
  // off the first wave below.
  if (!draggingWhileIntroducing) _inThrowingAreaTime += dt;
  if (ActiveShootableCount() >= 2) {
    if (_bounceAnimationTime < 0.0f) {
      _lastBounceTime += dt;
      // The interval is read from a curve by the number of reminders given during this stay, so
      // the pace can change from one to the next. The timer rests while a wave is running.
      if (_lastBounceTime >= bounceReminderInterval.Evaluate(static_cast<float>(_bounceReminderIndex))) {
        ++_bounceReminderIndex;
        _lastBounceTime = 0.0f;
        StartBounceWave();
      }
    }
    // Comparing the time before and after the step makes this fire in the one frame that crosses
    // half a second, for example from 0.49 to 0.51, and so once per stay.
    if (before < 0.5f && _inThrowingAreaTime >= 0.5f) StartBounceWave();
  }
  if (_bounceAnimationTime < 0.0f || bounceSequenceCurves.empty()) return;
  _bounceAnimationTime += dt;
  const engine::AnimationCurve& curve = bounceSequenceCurves[static_cast<std::size_t>(_currentBounceSequence)];
  // Balloon k of n bounces when the curve reaches k / (n - 1): with three balloons at 0, 0.5 and
  // 1. A single balloon gets 0, which avoids dividing by zero.
  const float share = _availableBalloonsToBounce > 1
                          ? static_cast<float>(_currentBounceBalloonIndex) / static_cast<float>(_availableBalloonsToBounce - 1)
                          : 0.0f;
  if (curve.Evaluate(_bounceAnimationTime) >= share) {
    // The row may have become shorter since the wave began, so the index is checked against the
    // present count. At most one balloon bounces per frame.
    if (_currentBounceBalloonIndex < ActiveShootableCount()) {
      if (ShootableLiquidObject* s = _activeShootables[static_cast<std::size_t>(_currentBounceBalloonIndex)].Get()) {
        if (LiquidBalloon* balloon = s->GetLiquidBalloon()) balloon->Bounce(1.0f);
      }
    }
    ++_currentBounceBalloonIndex;
  }
  const bool dragged = std::any_of(_activeShootables.begin(), _activeShootables.end(),
                                   [](const auto& h) { return h.Get() != nullptr && h.Get()->PlayerIsDragging(); });
  if (_bounceAnimationTime > _bounceSequenceDuration || dragged || _currentBounceBalloonIndex >= ActiveShootableCount()) {
    _bounceAnimationTime = -1.0f;
  }
}

void ShootablePool::StartBounceWave() {
  if (bounceSequenceCurves.empty()) return;
  const int count = static_cast<int>(bounceSequenceCurves.size());
  // The clamp keeps the index inside the list even if Range were to return its upper bound.
  _currentBounceSequence = std::clamp(engine::Random::Range(0, count), 0, count - 1);
  _bounceSequenceDuration = AnimationCurveExtensions::Duration(bounceSequenceCurves[static_cast<std::size_t>(_currentBounceSequence)]);
  _currentBounceBalloonIndex = 0;
  // The count is fixed at the start so the spacing of the bounces stays even if balloons join or
  // leave during the wave.
  _availableBalloonsToBounce = ActiveShootableCount();
  _bounceAnimationTime = 0.0f;
  ++bounceWaves_;
}

}  // namespace zanthe
