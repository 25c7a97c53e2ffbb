/*
 * Moves the car's parts in two separate ways, both by writing a rest pose plus an offset. Shaking
 * eases an intensity towards a curve of the lever's deflection and scatters each part around its
 * rest position. An impact plays two curves on the pivot over time and turns down further impacts
 * until it is over. Setup must record the rest poses before the first Tick, since the offsets are
 * added to them.
 */
#include "rooms/basement/elevator.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/elevator_controll_box.h"

namespace zanthe {

void Elevator::Init() {
  AddSubComponent(&shaking);
  AddSubComponent(&impact);
}

void ElevatorShaking::Setup() {
  for (ElevatorShakingPart& part : shakingParts) {
    if (part.transform) part.origLocalPos = part.transform->localPosition();
  }
}

void ElevatorShaking::Tick() {
  const float dt = engine::Time::deltaTime();
  // The sign is dropped, so both lever directions shake alike.
  _targetIntensity = elevatorSpeedToIntensity.Evaluate(std::fabs(ElevatorLeverDeflection()));
  // Changes by at most 10 per second, so going from 0 to 1 takes a tenth of a second.
  _currentIntensity = engine::Mathf::MoveTowards(_currentIntensity, _targetIntensity, 10.0f * dt);
  const bool shakes = _currentIntensity > 0.0f;
  for (ElevatorShakingPart& part : shakingParts) {
    if (!part.transform) continue;
    const engine::Vector3 offset =
        shakes ? engine::Random::insideUnitSphere() * (_currentIntensity * part.magnitude) : engine::Vector3::Zero();
    // Starting from the rest position each frame keeps random offsets from adding up, and a zero
    // offset puts the part back exactly.
    part.transform->SetLocalPosition(part.origLocalPos + offset);
  }
  if (!shakes) return;
  if (BasementElevatorAudioHub* bank = AudioHub::basementElevator.Get()) {
    _shakingLoop = AudioManager::PlayLoop(bank->elevatorShaking.Get(), _shakingLoop, 0.0f, _currentIntensity,
                                          AudioManager::kLoopOwnPitch);
  }
}

void ElevatorImpact::Setup() {
  if (!elevatorPivot) return;
  _origPos = elevatorPivot->position();
  _origRotation = elevatorPivot->rotation();
}

float ElevatorImpact::_currentDirValue() const {
  if (_currentDir == Direction::Left) return -1.0f;
  return _currentDir == Direction::Right ? 1.0f : 0.0f;
}

void ElevatorImpact::ImpactElevator(Direction direction) {
  // A running impact keeps its direction and time; restarting would make the car jump.
  if (ImpactInProgress()) return;
  if (direction == Direction::Random) direction = engine::Random::value() >= 0.5f ? Direction::Left : Direction::Right;
  _currentDir = direction;
  _impactTime = 0.0f;
  if (BasementElevatorAudioHub* bank = AudioHub::basementElevator.Get()) {
    AudioManager::PlayEffect(bank->elevatorHitObjectMidMovement.Get(), 0.0f);
  }
}

void ElevatorImpact::ImpactElevatorRandom() {
  if (ImpactInProgress()) return;
  BasementElevator* room = CurrentElevatorRoom();
  const float velocity = room != nullptr && room->shaft ? room->shaft->GetCurrentVelocityNormalized() : 0.0f;
  const float now = engine::Time::time();
  // With the last try at 10 s and a timeout of 1.5 s, the next one can pass after 11.5 s, given a
  // velocity above 0.1. Without a room or shaft the velocity is 0, so nothing happens.
  if (now - _impactRandomTime <= _impactRandomTimeout || velocity <= 0.1f) return;
  _impactRandomTime = now;
  // Set before the coin toss, so a failed toss also waits; a hit replaces it with five seconds.
  _impactRandomTimeout = engine::Random::Range(_impactRandomTimeoutRange.x, _impactRandomTimeoutRange.y);
  if (engine::Random::value() >= 0.5f) {
    ImpactElevator(Direction::Random);
    _impactRandomTimeout = 5.0f;
  }
}

void ElevatorImpact::Tick() {
  const float duration = AnimationCurveExtensions::Duration(impactOffset);
  if (_impactTime < 0.0f || _impactTime >= duration || !elevatorPivot) return;
  _impactTime += engine::Time::deltaTime();
  const float k = _currentDirValue();
  // A left impact with a curve value of 0.4 gives -1 * 0.4 * 1.5, or 0.6 to the left.
  elevatorPivot->SetPosition(_origPos + engine::Vector3::Right() * (k * impactOffset.Evaluate(_impactTime) *
                                                                     SHAKE_OFFSET_MAGNITUDE));
  elevatorPivot->SetRotation(_origRotation * engine::Quaternion::AngleAxis(
                                                 k * impactRotation.Evaluate(_impactTime) * SHAKE_ROTATION_MAGNITUDE,
                                                 engine::Vector3::Forward()));
  if (_impactTime >= duration) {
    _impactTime = -1.0f;
    elevatorPivot->SetPosition(_origPos);
  }
}

}  // namespace zanthe
