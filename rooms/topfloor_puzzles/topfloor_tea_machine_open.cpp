/*
 * Turns the height of a held finger into an opening distance and moves the two half shells to
 * match. Setup measures the travel from the scene pose, and the other methods divide by it, so it
 * has to come first. On each Tick the limits are read, Target picks a goal, Spring moves the
 * distance within the limits, PopTick walks through the sections, and CompressionTick writes the
 * transforms and the compression. Touch handlers only edit the list of fingers that Target reads.
 * The pumping step reuses the same spring by changing its public settings, which
 * OnResetMagicObject puts back.
 */
#include "rooms/topfloor_puzzles/topfloor_tea_machine_open.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "framework/util/utils.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine.h"

namespace zanthe {

using engine::Mathf;

// The scene holds the top half in its open pose. This has to measure that height before
// SetClosePosition lowers the part, because a second run on a closed machine would find a travel
// of zero. Without a top half it returns early and leaves _insides null, which makes Tick do
// nothing.
void TopFloorTeaMachineOpen::Setup() {
  TopFloorTeaMachine* machine = teaMachine.Get();
  engine::Transform* top = machine != nullptr ? machine->topSemisphereTransform.Get() : nullptr;
  if (top == nullptr) return;
  const engine::Transform* parent = top->parent();
  const engine::Vector3 own = machine->transform()->position();
  _minHeight = parent != nullptr ? parent->InverseTransformPoint(own).y : own.y;
  _maxDistance = top->localPosition().y - _minHeight;
  if (engine::Transform* bottom = machine->bottomSemisphereTransform.Get()) {
    _bottomPartOriginalLocalPosition = bottom->localPosition();
  }
  _currentSection = 0;
  // Kept because the pumping step overwrites both spring settings; the reset restores them from
  // here.
  _originalToTarget = openToTarget;
  _originalDamping = openDamping;
  openCurve = openDefaultCurve;
  _isSectionPopingEnabled = true;
  _insides = &machine->insides;
  _insides->Show(true);
  _currentDistanceY = _minHeight;
  _touches.clear();
  SetClosePosition();
}

void TopFloorTeaMachineOpen::SetClosePosition() {
  TopFloorTeaMachine* machine = teaMachine.Get();
  engine::Transform* top = machine != nullptr ? machine->topSemisphereTransform.Get() : nullptr;
  if (top == nullptr) return;
  engine::Vector3 p = top->localPosition();
  p.y = _minHeight;
  top->SetLocalPosition(p);
}

void TopFloorTeaMachineOpen::OnActivated() { SetEnablePoping(true); }

// Popping and showing are opposites: with popping on, the sections slide into hiding so that they
// can come out one at a time, and with it off they all show at once and the rims stop limiting the
// spring.
void TopFloorTeaMachineOpen::SetEnablePoping(bool enabled) {
  _isSectionPopingEnabled = enabled;
  if (_insides != nullptr) _insides->Show(!enabled);
}

void TopFloorTeaMachineOpen::CloseTeaMachineCompletely() {
  SetEnablePoping(true);
  // From here new touches are ignored, Target returns the rest distance even for a finger still
  // held, and sections no longer pop up. The flag holds until OnResetMagicObject clears it.
  _isCompletelyClosed = true;
  PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::pouring_hideMachineEffect, "pouring_hideMachineEffect");
}

bool TopFloorTeaMachineOpen::IsInterestedInTouch(const STTouch& touch) const {
  TopFloorTeaMachine* machine = teaMachine.Get();
  const engine::Transform* top = machine != nullptr ? machine->topSemisphereTransform.Get() : nullptr;
  if (top == nullptr) return false;
  const engine::Vector3 at = top->position();
  return engine::Vector3::Distance(touch.ScreenPositionAtZ(at.z), at) <= GRAB_DISTANCE;
}

float TopFloorTeaMachineOpen::GetTouchHeight(const STTouch& touch) const {
  TopFloorTeaMachine* machine = teaMachine.Get();
  const engine::Transform* top = machine != nullptr ? machine->topSemisphereTransform.Get() : nullptr;
  if (top == nullptr) return 0.0f;
  engine::Vector3 p = touch.ScreenPositionAtZ(top->position().z);
  // The offset is in world units, so it has to be added before the point is converted to the floor
  // pivot's space.
  if (_touchOffsetTimer > 0.0f) p.y += _touchOffset.y;
  if (const engine::Transform* floor = machine->floorPivotTransform.Get()) p = floor->InverseTransformPoint(p);
  // Half the ball's base height is taken off so that the result is measured from lower on the
  // ball. With a base height of 0.6, a finger at 2.0 gives 1.7, and one at 0.2 gives 0 instead of
  // a negative height.
  return std::max(0.0f, p.y - 0.5f * machine->bouncyBall.baseHeightFromFloorPivot);
}

float TopFloorTeaMachineOpen::GetOpenAmmount() const { return _currentDistanceY / _maxDistance; }

float TopFloorTeaMachineOpen::GetStretchAmmount() const {
  // The divisor is EXTRA_MAX_DITANCE minus one, so the result runs from 0 at full opening to 1 at
  // the end of the extra travel. The two constants must change together.
  return _aboveTop ? (_currentDistanceY / _maxDistance - 1.0f) / 0.0375f : 0.0f;
}

TopFloorTeaMachineSection* TopFloorTeaMachineOpen::Section(int i) const {
  // An index equal to the count is a normal input here: PopTick passes it once the last section is
  // out, and relies on getting null.
  if (_insides == nullptr || i < 0 || i >= _insides->Count()) return nullptr;
  return &_insides->insideSections[static_cast<std::size_t>(i)];
}

// The opening distance at which section i sits at the rim of the bottom half.
float TopFloorTeaMachineOpen::Rim(int i) const {
  const TopFloorTeaMachineSection* s = Section(i);
  const engine::Transform* pivot = s != nullptr ? s->mainPivot.Get() : nullptr;
  // Pivots lie below the top half, so their local y is negative. A pivot at -0.9 gives 0.9 - 0.2 =
  // 0.7, which means the section catches slightly before the opening reaches its full depth.
  return -STUCK_OFFSET - (pivot != nullptr ? pivot->localPosition().y : 0.0f);
}

// Finds the section from the present distance alone, without the stuck offset or the popping
// progress, so it can differ from _currentSection. It takes the first match in list order and
// returns -1 when the opening is past them all.
int TopFloorTeaMachineOpen::GetCurrentSection() const {
  for (int i = 0; _insides != nullptr && i < _insides->Count(); ++i) {
    const engine::Transform* pivot = Section(i)->mainPivot.Get();
    if (pivot != nullptr && -pivot->localPosition().y >= _currentDistanceY) return i;
  }
  return -1;
}

float TopFloorTeaMachineOpen::GetOpenPosition(const TopFloorTeaMachineSection& section) const {
  TopFloorTeaMachine* machine = teaMachine.Get();
  const engine::Transform* pivot = section.mainPivot.Get();
  const engine::Transform* floor = machine != nullptr ? machine->floorPivotTransform.Get() : nullptr;
  if (pivot == nullptr || floor == nullptr) return 0.0f;
  return floor->InverseTransformPoint(pivot->position()).y / _maxDistance;
}

// A new offset replaces the old one, and Tick counts the timer down. Only the y part is used by
// GetTouchHeight.
void TopFloorTeaMachineOpen::AddTouchOffset(const engine::Vector3& offset, float timer) {
  _touchOffset = offset;
  _touchOffsetTimer = timer;
}

TeaMachineSound TopFloorTeaMachineOpen::GetTouchPressEffect() const {
  TopFloorTeaMachine* machine = teaMachine.Get();
  // This class goes on handling the fingers during the pumping step, so the sound has to follow
  // the step that is active.
  if (machine != nullptr && machine->pumpingSequence.IsActive()) return TEA_SOUND(pumping_touchPressEffect);
  return TEA_SOUND(opening_touchPressEffect);
}

TeaMachineSound TopFloorTeaMachineOpen::GetTouchReleaseEffect() const {
  TopFloorTeaMachine* machine = teaMachine.Get();
  if (machine != nullptr && machine->pumpingSequence.IsActive()) return TEA_SOUND(pumping_touchReleaseEffect);
  return TEA_SOUND(opening_touchReleaseEffect);
}

void TopFloorTeaMachineOpen::OnTouchStart(STTouch& touch) {
  TopFloorTeaMachine* machine = teaMachine.Get();
  if (_isCompletelyClosed || machine == nullptr) return;
  if (IsInterestedInTouch(touch) || machine->bouncyBall.IsInterestedInTouch(touch)) {
    if (std::find(_touches.begin(), _touches.end(), &touch) != _touches.end()) return;
    // Only the first finger makes a sound; further ones join silently.
    if (_touches.empty()) {
      const TeaMachineSound s = GetTouchPressEffect();
      PlayTeaMachineEffect(s.slot, s.name);
    }
    _touches.push_back(&touch);
    machine->bouncyBall.AddTouch(&touch);
  } else if (_currentDistanceY <= 0.0f) {
    // A touch that misses both the top half and the ball makes the ball bounce, but only while the
    // machine is shut.
    machine->bouncyBall.Bounce(0.6f, 1.0f);
  }
}

void TopFloorTeaMachineOpen::OnTouchEnd(STTouch& touch) {
  auto it = std::find(_touches.begin(), _touches.end(), &touch);
  // Fingers that never took hold are not in the list and must not cause a release sound.
  if (it == _touches.end()) return;
  _touches.erase(it);
  if (TopFloorTeaMachine* machine = teaMachine.Get()) machine->bouncyBall.RemoveTouch(&touch);
  if (_touches.empty()) {
    const TeaMachineSound s = GetTouchReleaseEffect();
    PlayTeaMachineEffect(s.slot, s.name);
  }
}

// Each call to OnTouchEnd removes the finger it is given, so the loop ends, the ball's list stays
// in step and the release sound plays once, after the last finger.
void TopFloorTeaMachineOpen::ReleaseTouches() {
  while (!_touches.empty()) OnTouchEnd(*_touches.back());
}

// Gives the stop the spring may press against. With three sections, a travel of 2.0 and a first
// pivot at -0.9, the stop is 0.7 for section 0, then 2.0 once all three are out, and 2.075 after
// the top itself has given way or while popping is off.
float TopFloorTeaMachineOpen::UpperLimit() const {
  const int n = _insides != nullptr ? _insides->Count() : 0;
  const int s = _currentSection;
  if (s != -1 && s < n && _isSectionPopingEnabled) return Rim(s);
  if (!_aboveTop && s == n && _isSectionPopingEnabled) return _maxDistance;
  return EXTRA_MAX_DITANCE * _maxDistance;
}

float TopFloorTeaMachineOpen::LowerLimit() const {
  const int n = _insides != nullptr ? _insides->Count() : 0;
  const int s = _currentSection;
  // This is the rim already passed. It does not hold the spring back; PopTick uses it to notice
  // that the opening has dropped below it.
  if (s >= 1 && s <= n && _isSectionPopingEnabled) return Rim(s - 1);
  return 0.0f;
}

float TopFloorTeaMachineOpen::Target() const {
  TopFloorTeaMachine* machine = teaMachine.Get();
  if (_touches.empty() || machine == nullptr || !machine->CanOpenTeaMachine() || _isCompletelyClosed) {
    return openNonInteractedTarget;
  }
  const float h = GetTouchHeight(*_touches.front());
  // The part of the travel that compression cannot reach is removed first. With a travel of 2.0
  // and a maximum compression of 0.45 that part is 1.1, so a height of 2.1 gives t = 0.5.
  const float t = std::max(0.0f, (h - (1.0f - _maxNormalizedCompression) * _maxDistance) / _maxDistance);
  // The curve's result is a fraction of the travel, whereas the rest target above is returned as a
  // distance. The lower bound keeps a held machine slightly open.
  return std::max(MIN_GAP, openCurve.Evaluate(t)) * _maxDistance;
}

void TopFloorTeaMachineOpen::Spring(float target, float upper, float dt) {
  const float old = _currentDistanceY;
  // The factor is capped at one so that a long frame can stop the motion but not reverse it.
  _springVelocity -= _springVelocity * std::min(1.0f, openDamping * dt);
  _springVelocity += (target - _currentDistanceY) * openToTarget * dt;
  _currentDistanceY = Mathf::Clamp(_currentDistanceY + _springVelocity * dt, 0.0f,
                                   std::min(upper, EXTRA_MAX_DITANCE * _maxDistance));
  // The speed is recomputed from the distance really covered, so a stop absorbs it. With a frame
  // of 0.02 s, a speed of 2 would move 0.04, but a stop 0.03 away leaves a speed of 1.5, and the
  // next frame against it leaves 0.
  _springVelocity = (_currentDistanceY - old) / dt;
}

void TopFloorTeaMachineOpen::PopTick(float upper, float lower) {
  const int n = _insides->Count();
  int& s = _currentSection;
  // Spring clamps to this same limit, so reaching it means pressing against the stop. While below
  // it the clock is refreshed, which makes _stuckTime the last moment before contact.
  if (_currentDistanceY < upper) {
    _stuckTime = engine::Time::time();
    if (_stuck) {
      if (TopFloorTeaMachineSection* section = Section(s)) section->Hide();
    }
    _stuck = false;
  } else {
    if (!_stuck) {
      if (TopFloorTeaMachineSection* section = Section(s)) section->Stuck();
      _stuck = true;
    }
    const float wait = s == n ? 0.3f : stuckTime;
    // The pull must be held against the stop for longer than the wait. The section then pops and
    // the next rim becomes the stop; at the last stage there is no section left, so _aboveTop
    // opens the extra travel instead.
    if (engine::Time::time() - _stuckTime > wait) {
      if (TopFloorTeaMachineSection* section = Section(s); section != nullptr && !_isCompletelyClosed) section->PopUp();
      if (s == n) _aboveTop = true;
      s = std::clamp(s + 1, 0, n);
    }
  }
  // Falling back under the passed rim undoes one stage per frame and hides that section again, so
  // it has to be pulled out anew.
  if (_currentDistanceY < lower && s > 0) {
    s -= 1;
    if (TopFloorTeaMachineSection* section = Section(s)) section->Hide();
  }
  // A fast drop can pass several rims in one frame, so sections beyond the opening are hidden
  // without a slide. With rims at 0.7 and 1.2, section 1 is forced in at 0.7 or below, and section
  // 0 only at 0.
  for (int i = 0; i < n; ++i) {
    const float c = i == 0 ? 0.0f : Rim(i - 1);
    if (_currentDistanceY <= c) Section(i)->ForceInHiding();
  }
}

void TopFloorTeaMachineOpen::CompressionTick(float dt) {
  TopFloorTeaMachine* machine = teaMachine.Get();
  const float lo = _minHeight + _maxDistance * (1.0f - _maxNormalizedCompression);
  const TopFloorTeaMachineSection* first = Section(0);
  const engine::Vector2 a = first != nullptr ? first->GetFullyAlignedScale(0.0f) : engine::Vector2();
  const float y = Utils::SoftClampPositional(_minHeight + _currentDistanceY + a.y,
                                             engine::Vector2(lo, _maxDistance + 2.0f * _minHeight), openDampingDistance);
  // Compression is 1 at the lowest allowed height and 0 at full travel. With a minimum height of
  // 0, a travel of 2.0 and a limit of 0.45, the lowest height is 1.1, and y = 1.55 gives 0.5.
  normalizedCompression = 1.0f - (y - lo) / (_maxDistance * _maxNormalizedCompression);
  // Near the end of a pumping stroke the top half sinks a little further, up to 0.3. At
  // compression 0.9 with full weight it sinks 0.15. This comes after the compression is computed,
  // so the count of strokes does not see it.
  const float sink = Mathf::Clamp01((normalizedCompression - 0.8f) / 0.2f * machine->pumpingSequence.pumpingWeight);
  engine::Transform* top = machine->topSemisphereTransform.Get();
  engine::Vector3 p = top->localPosition();
  p.y = y + Mathf::Lerp(0.0f, -0.3f, sink);
  top->SetLocalPosition(p);
  if (engine::Transform* bottom = machine->bottomSemisphereTransform.Get()) {
    engine::Vector3 b = bottom->localPosition();
    const float setupY = _bottomPartOriginalLocalPosition.y;
    b.x = _bottomPartOriginalLocalPosition.x;
    b.z = _bottomPartOriginalLocalPosition.z;
    if (machine->legs.areLegsUnfolded) {
      // On unfolded legs the bottom half dips during the last tenth of the compression: at 0.95 it
      // sits 0.1 below its scene height.
      b.y = setupY - 0.2f * Mathf::Clamp01((normalizedCompression - 0.9f) / 0.1f);
    } else {
      b.y = Mathf::Lerp(b.y, setupY, 5.0f * dt);
    }
    bottom->SetLocalPosition(b);
  }
}

void TopFloorTeaMachineOpen::Tick() {
  TopFloorTeaMachine* machine = teaMachine.Get();
  if (machine == nullptr || machine->topSemisphereTransform.Get() == nullptr || _insides == nullptr) return;
  // This leaves early only before the step has started. After completion the spring keeps running,
  // because the pumping step reads its compression.
  if (state() == TopFloorSequenceState::None) {
    _targetDistanceY = 0.0f;
    _currentDistanceY = 0.0f;
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;  // the achieved speed divides by the frame time
  if (_touchOffsetTimer > 0.0f) _touchOffsetTimer -= dt;
  // Must come before the limits are read, since UpperLimit depends on this flag: once the top
  // drops back under full travel, it has to be broken through again.
  if (_currentDistanceY < _maxDistance) _aboveTop = false;
  const float upper = UpperLimit();
  const float lower = LowerLimit();
  _targetDistanceY = Target();
  Spring(_targetDistanceY, upper, dt);
  if (_isSectionPopingEnabled) PopTick(upper, lower);
  CompressionTick(dt);
  if (_currentDistanceY / _maxDistance > 0.7f) SetState(TopFloorSequenceState::Completed);
}

// Undoes the spring settings that the pumping step installed as well as this step's own progress.
// The fingers are dropped directly, so no release sound plays.
void TopFloorTeaMachineOpen::OnResetMagicObject() {
  _stuck = false;
  _currentSection = 0;
  _targetDistanceY = 0.0f;
  _currentDistanceY = 0.0f;
  _isSectionPopingEnabled = true;
  _isCompletelyClosed = false;
  openCurve = openDefaultCurve;
  openToTarget = _originalToTarget;
  openDamping = _originalDamping;
  openNonInteractedTarget = 0.0f;
  openDampingDistance = 0.0f;
  _touches.clear();
  SetClosePosition();
}

}  // namespace zanthe
