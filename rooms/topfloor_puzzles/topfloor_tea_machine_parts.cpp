/*
 * Drives each section's pop, stick and hide states and lets a finger turn the ring, while the ball
 * keeps its own list of the fingers holding it. State changes only record a state and restart a
 * clock; Tick then turns them into a scale and a rotation on the pivot. Touch handling follows the
 * same path: a drag changes the stored angle, and the next Tick shows it. Setup has to run first,
 * because the scale, the starting angle and the drag radius all come from the scene pose.
 */
#include "rooms/topfloor_puzzles/topfloor_tea_machine_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "framework/util/utils.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine_unlock.h"

namespace zanthe {

using engine::Mathf;

namespace {
// Seconds of the placeholder pop and hide slides.
constexpr float kPopDuration = 0.25f;
constexpr float kHideDuration = 0.2f;
// A stuck section peeks out of the rim at this part of its size.
constexpr float kStuckScale = 0.3f;
// Half the height of a section's ring, where a finger takes it.
constexpr float kTouchHalfHeight = 0.22f;
constexpr float kTouchHalfWidth = 1.0f;
}  // namespace

void TopFloorTeaMachineSection::Setup() {
  if (engine::Transform* pivot = mainPivot.Get()) {
    originalLocalScale = pivot->localScale();
    originalLocalPosition = pivot->localPosition();
    // The starting turn is read from where the pivot's forward axis points, so forward along x
    // gives 90 degrees. Any tilt is dropped, since Tick writes back only the angle about y.
    const engine::Vector3 f = pivot->localRotation() * engine::Vector3::Forward();
    _originalTurn = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
  _localRotation = {0.0f, _originalTurn, 0.0f};
  _touch = nullptr;
}

void TopFloorTeaMachineSection::PopUp() {
  state = State::PopUp;
  _stateTime = 0.0f;
  // The pitch is derived from the section's index, so different sections can sound different notes
  // as they come out.
  PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::segment_plopEffect, "segment_plopEffect", 0.0f,
                       AudioManager::kDefaultVolume, Utils::ComputeNotePitch(index));
}

void TopFloorTeaMachineSection::Hide() {
  // Hiding a section that is already hidden must not restart the slide, or it would flash up at
  // the stuck size again.
  if (state == State::InHiding) return;
  state = state == State::Stuck ? State::HidingFromStuck : State::HidingFromShowing;
  _stateTime = 0.0f;
}

void TopFloorTeaMachineSection::Stuck() {
  state = State::Stuck;
  _stateTime = 0.0f;
}

void TopFloorTeaMachineSection::Tick() {
  const float dt = engine::Time::deltaTime();
  _stateTime += dt;
  // The states advance before the pivot is checked, so a section without a pivot still goes
  // through them and becomes visible to IsVisible.
  if (state == State::PopUp && _stateTime >= kPopDuration) state = State::Showing;
  const bool hiding = state == State::HidingFromShowing || state == State::HidingFromStuck;
  if (hiding && _stateTime >= kHideDuration) state = State::InHiding;
  engine::Transform* pivot = mainPivot.Get();
  if (pivot == nullptr) return;
  float size = 0.0f;
  switch (state) {
    case State::Stuck: size = kStuckScale; break;
    // Grows from the size of a stuck section, so there is no jump when it comes loose: halfway, at
    // 0.125 s, the size is 0.65.
    case State::PopUp: size = Mathf::Lerp(kStuckScale, 1.0f, _stateTime / kPopDuration); break;
    case State::Showing: size = 1.0f; break;
    case State::HidingFromShowing:
    case State::HidingFromStuck: size = Mathf::Lerp(kStuckScale, 0.0f, _stateTime / kHideDuration); break;
    default: break;
  }
  pivot->SetLocalScale(originalLocalScale * size);
  pivot->SetLocalEulerAngles(_localRotation);
}

// Changes the stored angle first and then tells the unlock step, which therefore sees this section
// already turned.
void TopFloorTeaMachineSection::Turn(float degrees) {
  _localRotation.y += degrees;
  if (TopFloorTeaMachineUnlockByDrag* unlock = _unlockByDrag) unlock->ApplyRotation(degrees, *this);
}

bool TopFloorTeaMachineSection::OnSection(const STTouch& touch) const {
  const engine::Transform* pivot = mainPivot.Get();
  if (pivot == nullptr) return false;
  const engine::Vector3 at = pivot->position();
  const engine::Vector3 p = touch.ScreenPositionAtZ(at.z);
  // The touch area is a box around the pivot, wider than it is high, to match a flat ring.
  return std::fabs(p.y - at.y) <= kTouchHalfHeight && std::fabs(p.x - at.x) <= kTouchHalfWidth;
}

float TopFloorTeaMachineSection::TouchX(const STTouch& touch) const {
  const engine::Transform* pivot = mainPivot.Get();
  return touch.ScreenPositionAtZ(pivot != nullptr ? pivot->position().z : 0.0f).x;
}

void TopFloorTeaMachineSection::OnTouchStart(STTouch& touch) {
  // One finger at a time may hold a ring, and only once it is fully out; a stuck, popping or
  // hiding section cannot be grabbed.
  if (_touch != nullptr || !IsVisible() || !OnSection(touch)) return;
  _touch = &touch;
  // Remembered so that a touch object reused for another finger is not mistaken for the one that
  // grabbed the ring.
  _touchGeneration = touch.Generation;
  _prevTouchX = TouchX(touch);
}

// The finger rolls the ring's front under it: a slide of one radius turns it one radian,
// scaled by the unlock step's sensibility (10 is one to one).
void TopFloorTeaMachineSection::OnTouchUpdate(STTouch& touch) {
  if (_touch != &touch || touch.Generation != _touchGeneration) return;
  const float x = TouchX(touch);
  // The lower bound keeps the division below defined for a very small or zero scale.
  const float radius = std::max(0.1f, 0.5f * originalLocalScale.x);
  const TopFloorTeaMachineUnlockByDrag* unlock = _unlockByDrag;
  const float sensibility = unlock != nullptr ? unlock->draggingSensibility / 10.0f : 1.0f;
  // For a radius of 0.5 and a sensibility of 10, a slide of 0.25 to the right is half a radian,
  // which gives about -28.6 degrees.
  const float degrees = -(x - _prevTouchX) / radius * Mathf::Rad2Deg * sensibility;
  _prevTouchX = x;
  if (degrees != 0.0f) Turn(degrees);
}

void TopFloorTeaMachineSection::OnTouchEnd(STTouch& touch) {
  if (_touch == &touch) _touch = nullptr;
}

// Hides the section without a slide and returns it to its scene angle. The pivot itself follows on
// the next Tick.
void TopFloorTeaMachineSection::OnResetMagicObject() {
  _touch = nullptr;
  _localRotation = {0.0f, _originalTurn, 0.0f};
  isPupilOpen = false;
  alignedTime = 0.0f;
  state = State::InHiding;
}

void TopFloorTeaMachineInsideSections::Show(bool show) {
  for (TopFloorTeaMachineSection& s : insideSections) {
    if (show) {
      s.Show();
    } else {
      s.Hide();
    }
  }
}

bool TopFloorTeaMachineBouncryBall::IsInterestedInTouch(const STTouch& touch) const {
  const engine::Transform* pivot = ballPivot.Get();
  if (pivot == nullptr) return false;
  const engine::Vector3 at = pivot->position();
  return engine::Vector3::Distance(touch.ScreenPositionAtZ(at.z), at) <= grabRadius;
}

void TopFloorTeaMachineBouncryBall::AddTouch(STTouch* touch) {
  // A finger is kept once at most, so a repeated call leaves a single entry for RemoveTouch to
  // clear.
  if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) _touches.push_back(touch);
}

// Removing a finger that is not in the list changes nothing.
void TopFloorTeaMachineBouncryBall::RemoveTouch(STTouch* touch) {
  _touches.erase(std::remove(_touches.begin(), _touches.end(), touch), _touches.end());
}

void TopFloorTeaMachineBouncryBall::Bounce(float magnitude, float) {
  // Three characters keep one decimal for magnitudes below ten: 0.6 prints as "0.6".
  engine::Debug::Log("topfloor: the tea machine's ball bounces " + std::to_string(magnitude).substr(0, 3));
}

}  // namespace zanthe
