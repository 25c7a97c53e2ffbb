/*
 * Plays out the eating of one item, either by the player's taps or by a traveller on a timer.
 * StartConsumptionRitual records where the item stands, and LateTick then advances the clocks,
 * moves the item to the eating pivot, poses its graphics from curves and swaps in bitten meshes.
 * StopConsumptionRitual shrinks it away after a short random delay, and Reset restores the rest
 * pose so the item can be used again. A negative clock means that phase has not begun. OnTouch
 * only records taps; the bites they cause are worked out in LateTick.
 */
#include "rooms/topfloor/topfloor_consumable.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/collider.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {

void TopFloorConsumableEndSequence::Setup() {
  // The rest pose is the base that Pose adds its curves to and that Reset restores, so it must be
  // read before either has changed the graphics.
  if (engine::Transform* g = graphicsPivot.Get()) {
    _restPosition = g->localPosition();
    _restRotation = g->localRotation();
    _restScale = g->localScale();
  }
  if (engine::MeshFilter* eating = eatingMeshFilter.Get()) {
    // A separate eating mesh stays hidden until the first bite; when one mesh filter serves as
    // both, it must stay visible.
    if (SeparateEatingMesh()) eating->gameObject()->SetActive(false);
    _originalEatingMesh = eating->sharedMesh();
  }
  if (engine::Transform* e = eyesPivot.Get()) _eyesRestPosition = e->localPosition();
  // Drawn once per item, so travellers who start together do not chew in step.
  _eatingRandomDelay = engine::Random::Range(0.0f, 0.1f);
  _eatingSpeed = engine::Random::Range(0.85f, 1.15f);
}

void TopFloorConsumableEndSequence::Unsetup() { touchRegistration_.Leave(); }

float TopFloorConsumableEndSequence::RaiseDuration() const { return AnimationCurveExtensions::Duration(raiseUpCurve); }

void TopFloorConsumableEndSequence::Log(const std::string& what) const {
  const MasterBehaviour* owner = master.Get();
  engine::Debug::Log("topfloor: " + (owner != nullptr ? owner->gameObject()->name() : std::string("item")) + " " + what);
}

// Needs master to be set. The idling, eating and disappearing clocks are not touched here; Reset
// is what returns them to -1, so an item that has been used needs Reset before it starts again.
void TopFloorConsumableEndSequence::StartConsumptionRitual(engine::Transform* eatingPivot, bool autoConsume) {
  _eatingPivot = eatingPivot;
  _state = State::GoingUp;
  _raiseAnimationTime = 0.0f;
  _eatingMeshChangeIndex = 0;
  _currentEatingStep = -1;
  _isInteractiveEating = !autoConsume;
  const engine::Transform* item = master->transform();
  _startPosition = item->position();
  _startRotation = item->rotation();
  _startScale = item->localScale();
  if (engine::Transform* e = eyesPivot.Get()) e->SetLocalPosition(_eyesRestPosition);
  if (_isInteractiveEating) touchRegistration_.Join(touchListener, STTouchPriority::PLAYER + 10);
  Log(autoConsume ? "rises to its eater" : "rises to the player");
}

void TopFloorConsumableEndSequence::StopConsumptionRitual() {
  if (_state == State::None) return;
  // The state alone hides nothing: the shrinking begins when TickTimers has run the delay down.
  // The state then stays Disappearing until Reset.
  _state = State::Disappearing;
  _startDisappearDelay = engine::Random::Range(0.0f, 0.2f);
  _disappearSpeed = engine::Random::Range(0.9f, 1.1f);
}

void TopFloorConsumableEndSequence::Reset() {
  _state = State::None;
  _raiseAnimationTime = _idlingAnimationTime = _eatingAnimationTime = _disappearAnimationTime = -1.0f;
  _startDisappearDelay = -1.0f;
  _playerDrivenEatingTime = 0.0f;
  _isReactingToTap = false;
  _hasEaten = false;
  if (engine::Transform* g = graphicsPivot.Get()) {
    g->SetLocalPosition(_restPosition);
    g->SetLocalRotation(_restRotation);
    g->SetLocalScale(_restScale);
    g->gameObject()->SetActive(true);
  }
  if (engine::MeshFilter* eating = eatingMeshFilter.Get()) {
    eating->SetSharedMesh(_originalEatingMesh.Get());
    eating->gameObject()->SetActive(!SeparateEatingMesh());
    if (engine::MeshFilter* full = fullPieceMeshFilter.Get(); full != nullptr && SeparateEatingMesh()) full->gameObject()->SetActive(true);
  }
  // Relies on the flag from the last start still being set, since only an interactive item joined
  // the touch list.
  if (_isInteractiveEating) touchRegistration_.Leave();
  _touch = nullptr;
}

// Reports whether a tap was accepted since the last call and clears the flag, so a second caller
// gets false. It tells of taps, not of finished bites.
bool TopFloorConsumableEndSequence::IsEating() {
  const bool bite = _hasEaten;
  _hasEaten = false;
  return bite;
}

void TopFloorConsumableEndSequence::LateTick() {
  if (_state == State::None) return;
  const float dt = engine::Time::deltaTime();
  TickTimers(dt);
  const float raise = RaiseDuration();
  // For a traveller this is negative until the delay is over. With a raise of 1 s and a delay of
  // 0.5 s, idling starts after 0.7 s and eating after 1.5 s. The player's item never enters
  // Eating; its bites run beside Idling.
  const float b = _isInteractiveEating ? _raiseAnimationTime : _raiseAnimationTime - travellersStartGoingUpDelay;
  if (_state == State::GoingUp && b > 0.2f * raise) {
    _state = State::Idling;
    _idlingAnimationTime = 0.0f;
  } else if (_state == State::Idling && !_isInteractiveEating && b > raise) {
    _state = State::Eating;
    _eatingAnimationTime = 0.0f;
    // Set one frame back so that the crossing of 0 is still seen by TravellerCues when there is no
    // delay at all.
    _prevEatingCurveTime = EatingCurveTime() - dt;
  }
  if (_isInteractiveEating && _raiseAnimationTime > 0.5f * raise) TickPlayerEating(dt);
  if (engine::Transform* pivot = _eatingPivot.Get()) {
    const float r = raiseUpCurve.Evaluate(b);
    // The pivot is read anew each frame, so the item follows a moving eater. Unclamped, so a curve
    // that rises above 1 carries the item past the pivot.
    master->transform()->SetPosition(engine::Vector3::LerpUnclamped(_startPosition, pivot->position(), r));
  }
  const float t = EatingCurveTime();
  if (!_isInteractiveEating && _state == State::Eating) TravellerCues(t);
  Pose(t);
  TakeBittenShapes(t);
}

bool TopFloorConsumableEndSequence::SeparateEatingMesh() const {
  const engine::MeshFilter* eating = eatingMeshFilter.Get();
  return eating != nullptr && eating != fullPieceMeshFilter.Get();
}

bool TopFloorConsumableEndSequence::UsesTravellerCurves() const {
  return !_isInteractiveEating && overrideEatingCurvesForTravellers.overrideTravellerEatingCurves;
}

void TopFloorConsumableEndSequence::TakeBittenShapes(float t) {
  if (eatingMeshFilter.Get() == nullptr || _eatingMeshChangeIndex < 0) return;
  const int count = static_cast<int>(eatingMeshChangeInfos.size());
  while (_eatingMeshChangeIndex < count) {
    const MeshChangeInfo& next = eatingMeshChangeInfos[static_cast<std::size_t>(_eatingMeshChangeIndex)];
    // The player's shapes follow the bites: after the first bite the step is 0, index 0 differs
    // from 1, and shape 0 is taken. A traveller's follow time: an entry at 0.5 is due once t
    // passes 2 s. Entries must be sorted by time, because a later one waits for those before it.
    const bool due = _isInteractiveEating ? _eatingMeshChangeIndex != _currentEatingStep + 1
                                          : next.normalizedEatingTime < t * 0.25f;
    if (!due) return;
    TakeBittenShape();
  }
}

void TopFloorConsumableEndSequence::TakeBittenShape() {
  const int count = static_cast<int>(eatingMeshChangeInfos.size());
  const int k = _eatingMeshChangeIndex++;
  engine::MeshFilter* eating = eatingMeshFilter.Get();
  Log("takes bitten shape " + std::to_string(k + 1));
  // The last entry's mesh is never shown. Returning here also keeps the division below from seeing
  // a count of 1.
  if (k == count - 1) {
    eating->gameObject()->SetActive(false);  // the last bite: nothing is left
    return;
  }
  eating->SetSharedMesh(eatingMeshChangeInfos[static_cast<std::size_t>(k)].mesh.Get());
  if (engine::Transform* e = eyesPivot.Get()) {
    // Measured from the rest position, so the drops do not add up: with five entries, k = 1 puts
    // the eyes 0.25 lower and k = 3 puts them 0.75 lower.
    e->SetLocalPosition(_eyesRestPosition - engine::Vector3(0.0f, static_cast<float>(k) / static_cast<float>(count - 1), 0.0f));
  }
  if (!SeparateEatingMesh()) return;
  if (engine::MeshFilter* full = fullPieceMeshFilter.Get()) full->gameObject()->SetActive(false);
  if (k == 0) eating->gameObject()->SetActive(true);
}

void TopFloorConsumableEndSequence::TickTimers(float dt) {
  _raiseAnimationTime += dt;
  if (_idlingAnimationTime >= 0.0f) _idlingAnimationTime += dt;
  if (_eatingAnimationTime >= 0.0f) _eatingAnimationTime += dt * (_isInteractiveEating ? 1.0f : _eatingSpeed);
  // The delay goes back to -1 when it runs out, so the disappearing clock is started just once per
  // delay.
  if (_startDisappearDelay > 0.0f) {
    _startDisappearDelay -= dt;
    if (_startDisappearDelay <= 0.0f) {
      _startDisappearDelay = -1.0f;
      _disappearAnimationTime = 0.0f;
      if (_isInteractiveEating) {
        if (SAEffect* fx = disappearSoundFx.Get()) AudioManager::PlayEffect(fx, 0.0f, 1.0f);
        Log("disappears");
      }
    }
  }
  if (_disappearAnimationTime >= 0.0f) _disappearAnimationTime += dt * _disappearSpeed;
}

float TopFloorConsumableEndSequence::EatingCurveTime() const {
  if (_isInteractiveEating) return _eatingAnimationTime;
  // With delays of 0.5 s and 0.05 s, the curves start when the eating clock reaches 0.55 s. Until
  // then the result is negative, and Pose treats it as 0.
  return _eatingAnimationTime - (travellersStartEatingDelay + _eatingRandomDelay);
}

// The sound plays only at the start; later bites add a particle burst and a log line. With a
// period of 0.8, going from 0.79 to 0.81 is a bite. A long frame that spans two periods still
// counts as one.
void TopFloorConsumableEndSequence::TravellerCues(float t) {
  const float period = triggerEatingParticlesTime;
  if (triggerSoundAtStart && _prevEatingCurveTime < 0.0f && t >= 0.0f) PlayEatingSound();
  // Whole parts, truncated: the first crossing is at one period, not at 0.
  if (period > 0.0f && std::trunc(_prevEatingCurveTime / period) != std::trunc(t / period)) {
    ++_particleBursts;
    Log("bite " + std::to_string(++_travellerBites));
  }
  _prevEatingCurveTime = t;
}

void TopFloorConsumableEndSequence::TickPlayerEating(float dt) {
  if (_eatingAnimationTime < 0.0f) _eatingAnimationTime = 0.0f;
  const std::size_t steps = eatingSteps.size();
  const float base = _currentEatingStep >= 0 && steps > 0 ? eatingSteps[std::min<std::size_t>(static_cast<std::size_t>(_currentEatingStep), steps - 1)] : 0.0f;
  const bool reacting = _touch != nullptr || _isReactingToTap;
  // Without steps no bite can finish and clear the tap, so the timer ends the reaction instead.
  if (steps == 0 && _tapTimer > 0.0f) {
    _tapTimer -= dt;
    if (_tapTimer <= 0.0f) _isReactingToTap = false;
  }
  const float duration = AnimationCurveExtensions::Duration(playerDrivenEatingCurve);
  if (reacting) {
    _playerDrivenEatingTime = std::min(duration, _playerDrivenEatingTime + dt);
    _eatingAnimationTime = base + playerDrivenEatingCurve.Evaluate(_playerDrivenEatingTime);
    const std::size_t next = static_cast<std::size_t>(_currentEatingStep + 1);
    // With steps 1, 2 and 3 and one bite done, the base is 1 and a curve value above 1 finishes
    // the second bite. The curve must rise by more than the gap to the next step, or the tap stays
    // pending.
    if (next < steps && _eatingAnimationTime > eatingSteps[next]) {
      ++_currentEatingStep;
      // Must come before PlayEatingSound, which stays silent for the player unless this is 0. A
      // finger still held down goes straight on to the next bite.
      _playerDrivenEatingTime = 0.0f;
      _isReactingToTap = false;
      Log("bite " + std::to_string(_currentEatingStep + 1));
      PlayEatingSound();
    }
  } else {
    _playerDrivenEatingTime = 0.0f;
    // Eases back to the last finished bite. The cap makes a frame longer than 0.1 s land on it
    // rather than overshoot.
    _eatingAnimationTime += (base - _eatingAnimationTime) * std::min(1.0f, 10.0f * dt);
  }
}

void TopFloorConsumableEndSequence::Pose(float t) {
  engine::Transform* g = graphicsPivot.Get();
  if (g == nullptr) return;
  const float d = _disappearAnimationTime >= 0.0f ? disappearScaleCurve.Evaluate(_disappearAnimationTime) : 0.0f;
  const float e = std::max(t, 0.0f), idle = std::max(_idlingAnimationTime, 0.0f);
  const TravellerEatingOverride& o = overrideEatingCurvesForTravellers;
  // Only offset, rotation and growth have traveller versions; the idling, overall scale and
  // disappearing curves are shared with the player.
  const bool traveller = UsesTravellerCurves();
  const VectorCurve3D& offset = traveller ? o.eatingOffsetCurve : eatingOffsetCurve;
  const VectorCurve3D& rotation = traveller ? o.eatingRotationCurve : eatingRotationCurve;
  const VectorCurve3D& grow = traveller ? o.eatingScaleCurve : eatingScaleCurve;
  g->SetLocalPosition(_restPosition + idlingOffsetCurve.Evaluate(idle) + offset.Evaluate(e));
  g->SetLocalRotation(_restRotation *
                      (engine::Quaternion::Euler(idlingRotationCurve.Evaluate(idle)) * engine::Quaternion::Euler(rotation.Evaluate(e))));
  const float overall = eatingOverallScaleCurve.Evaluate(e);
  // The disappearing curve is added to the scale, so it must go negative to shrink the item: a
  // rest scale of 1 vanishes at -1.
  const engine::Vector3 scale = (_restScale + grow.Evaluate(e) + engine::Vector3(d, d, d)) * overall;
  g->SetLocalScale(engine::Vector3::Max(scale, engine::Vector3::Zero()));
  // Once hidden, the graphics stay off until Reset turns them on.
  if (scale.y < 0.01f && g->gameObject()->activeSelf()) {
    g->gameObject()->SetActive(false);
    Log("is gone");
  }
}

void TopFloorConsumableEndSequence::PlayEatingSound() {
  if (_state == State::None || _disappearAnimationTime >= 0.0f || _startDisappearDelay >= 0.0f) return;
  // A press during a running bite makes no sound and no burst.
  if (_isInteractiveEating && _playerDrivenEatingTime != 0.0f) return;
  SAEffect* fx = (_isInteractiveEating ? eatingPlayerSoundFx : eatingTravellerSoundFx).Get();
  if (fx != nullptr) AudioManager::PlayEffect(fx, 0.0f, _isInteractiveEating ? 1.0f : 0.5f);
  ++_particleBursts;
}

bool TopFloorConsumableEndSequence::TouchHitsItem(const STTouch& touch) const {
  const auto* collider = master->gameObject()->GetComponent<engine::Collider>();
  if (collider == nullptr || !collider->isActiveAndEnabled()) return false;
  const engine::Bounds bounds = collider->bounds();
  // The touch is taken at the depth of the item's centre and may miss its bounds by up to one
  // unit. Without an enabled collider the item cannot be touched.
  const engine::Vector3 point = touch.ScreenPositionAtPosition(bounds.center, nullptr);
  return engine::Vector3::Distance(point, bounds.ClosestPoint(point)) <= 1.0f;
}

void TopFloorConsumableEndSequence::OnTouch(SimplyTouch::TouchList& touches) {
  if (_touch == nullptr) {
    for (STTouch* t : touches) {
      // Presses already claimed elsewhere are skipped, and an accepted one is marked as used in
      // turn.
      if (t->State != STTouchState::Press || t->Used || !TouchHitsItem(*t)) continue;
      t->Used = true;
      PlayEatingSound();
      if (!_isReactingToTap) {
        // The press counts as the tap at once, without waiting for the release.
        _isReactingToTap = _hasEaten = true;
        _tapTimer = 1.0f;
        Log("is tapped");
      }
      _touch = t;
    }
    return;
  }
  if (_touch->State == STTouchState::Release) {
    // Counts only if the reaction begun by the press is already over; otherwise one tap would be
    // taken twice.
    if (_touch->Tapped() && !_isReactingToTap) {
      _isReactingToTap = _hasEaten = true;
      _tapTimer = 1.0f;
    }
    _touch = nullptr;
  }
}

}  // namespace zanthe
