/*
 * Tracks which balloon each finger holds and passes presses, holds and releases on to it. OnTouch
 * finds the balloon under a new press by raycast and adds it to the held list; later events are
 * matched to entries of that list by touch, so several balloons can be dragged at once. Changes to
 * the list are reported to the monster's animator through UpdateGrabbedBalloons, while Tick
 * reports the rail count each frame. DropAll and Forget empty or trim the same list from outside
 * the touch flow.
 */
#include "rooms/laboratory/touch_controller_shootable_liquid.h"

#include <algorithm>

#include "engine/physics3d/physics.h"
#include "engine/scene/layer_mask.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/lab_monster_animator.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/shootable_pool.h"

namespace zanthe {

namespace {
constexpr float kTouchReach = 100.0f;
}

void TouchControllerShootableLiquid::Init() {
  if (Laboratory* lab = Laboratory::Current()) lab->touchControllerBalloons = this;
}

void TouchControllerShootableLiquid::Setup() {
  const int layer = engine::LayerMask::NameToLayer("Shootable");
  // A missing layer leaves the mask at 0, which makes GetTouchableCollider return null, so no
  // press can pick anything up.
  _shootableLayerMask = layer >= 0 ? 1 << layer : 0;
  registration_.Join(engine::Bind<&TouchControllerShootableLiquid::OnTouch>(this), STTouchPriority::PLAYER);
  if (Laboratory* lab = Laboratory::Current()) _monster = lab->labMonster;
  _touchedShootables.clear();
}

void TouchControllerShootableLiquid::Unsetup() { registration_.Leave(); }

const engine::Collider* TouchControllerShootableLiquid::GetTouchableCollider(const STTouch& touch) const {
  if (_shootableLayerMask == 0) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(touch.ToRay(), hit, kTouchReach, _shootableLayerMask)) return nullptr;
  return hit.collider;
}

void TouchControllerShootableLiquid::OnTouch(SimplyTouch::TouchList& touches) {
  ShootablePool* pool = shootablePool.Get();
  for (STTouch* touch : touches) {
    if (touch == nullptr) continue;
    if (touch->State == STTouchState::Press) {
      if (touch->Used || pool == nullptr) continue;
      ShootableLiquidObject* shootable = pool->GetActiveShootableLiquidObject(GetTouchableCollider(*touch));
      if (shootable == nullptr || !shootable->canGrab) continue;
      _touchedShootables.emplace_back(shootable);
      shootable->StartTouch(*touch);
      _mostRecentDraggedBalloon = shootable;
      UpdateGrabbedBalloons(static_cast<int>(_touchedShootables.size()));
    } else if (touch->State == STTouchState::Hold) {
      for (const auto& handle : _touchedShootables) {
        if (ShootableLiquidObject* s = handle.Get(); s != nullptr && s->CompareTouch(touch)) s->UpdateTouch(*touch);
      }
    } else {
      // Any state other than Press or Hold ends the touch. Walking backwards lets an entry be
      // erased without skipping the ones still to be checked. Entries whose balloon no longer
      // exists are dropped here too, whichever finger was lifted.
      for (std::size_t i = _touchedShootables.size(); i-- > 0;) {
        ShootableLiquidObject* s = _touchedShootables[i].Get();
        if (s != nullptr && !s->CompareTouch(touch)) continue;
        if (s != nullptr) s->EndTouch(*touch);
        _touchedShootables.erase(_touchedShootables.begin() + static_cast<std::ptrdiff_t>(i));
        UpdateGrabbedBalloons(static_cast<int>(_touchedShootables.size()));
      }
    }
  }
}

void TouchControllerShootableLiquid::Tick() {
  const ShootablePool* pool = shootablePool.Get();
  // The active list includes the balloon hanging at the tube, hence the minus one: 4 active give 3
  // in the rail. No pool, or an empty list, gives -1.
  _balloonsInRail = pool != nullptr ? pool->ActiveShootableCount() - 1 : -1;
  if (LabMonsterAnimator* animator = MonsterAnimator()) animator->SetBalloonsInRailCount(_balloonsInRail);
}

void TouchControllerShootableLiquid::UpdateGrabbedBalloons(int count) {
  _grabbedCount = count;
  if (LabMonsterAnimator* animator = MonsterAnimator()) animator->SetGrabbedBalloons(count);
}

LabMonsterAnimator* TouchControllerShootableLiquid::MonsterAnimator() const {
  LabMonster* monster = _monster.Get();
  return monster != nullptr ? monster->monsterAnimator : nullptr;
}

// The most recent balloon is remembered after its release, until another is pressed or Forget
// clears it. Zero is returned when there is none, so callers cannot tell that case from a balloon
// at the origin.
engine::Vector3 TouchControllerShootableLiquid::GetMostRecentDraggedBalloonPosition() const {
  const ShootableLiquidObject* s = _mostRecentDraggedBalloon.Get();
  return s != nullptr ? s->transform()->position() : engine::Vector3::Zero();
}

void TouchControllerShootableLiquid::DropAll() {
  for (const auto& handle : _touchedShootables) {
    if (ShootableLiquidObject* s = handle.Get()) s->EndTouch();
  }
  _touchedShootables.clear();
  UpdateGrabbedBalloons(0);
}

void TouchControllerShootableLiquid::OnApplicationPause(bool paused) {
  if (paused) DropAll();
}

void TouchControllerShootableLiquid::Forget(const ShootableLiquidObject* shootable) {
  const std::size_t before = _touchedShootables.size();
  // Dead handles are swept out along with the given balloon, so the count may fall by more than
  // one.
  std::erase_if(_touchedShootables, [&](const auto& h) { return h.Get() == shootable || h.Get() == nullptr; });
  if (_touchedShootables.size() != before) UpdateGrabbedBalloons(static_cast<int>(_touchedShootables.size()));
  if (_mostRecentDraggedBalloon.Get() == shootable) _mostRecentDraggedBalloon = nullptr;
}

}  // namespace zanthe
