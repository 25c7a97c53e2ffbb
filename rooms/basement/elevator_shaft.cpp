/*
 * Moves the shaft's pivot past a standing car and turns that motion into sounds, camera shake,
 * debris and range events. Tick hands the lever's deflection to Step, which builds speed into a
 * target height, stops it at the ends and lets a spring pull the shown height after it; the
 * returned report then drives the effects. Raw heights run downward: the top is the smaller number
 * and the bottom the larger, while the normalised height is 0 at the bottom and 1 at the top.
 */
#include "rooms/basement/elevator_shaft.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/camera/camera_controller.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/elevator_controll_box.h"

namespace zanthe {

using engine::Mathf;

namespace {

// -1 below the range, 0 inside [x, y), +1 at or above y.
int Side(const engine::Vector2& range, float value) {
  if (value < range.x) return -1;
  return value < range.y ? 0 : 1;
}


}  // namespace

// Compares the sides of both heights. For [0.4, 0.6), 0.3 to 0.5 starts, 0.5 to 0.55 updates and
// 0.5 to 0.7 ends. A jump from 0.3 to 0.7 starts and ends in one step with no update. As the upper
// bound is excluded, a range up to 1 ends on reaching the top.
ElevatorShaftEvents::Crossing ElevatorShaftEvents::Classify(const engine::Vector2& range, float previous,
                                                            float current) {
  const int p = Side(range, previous);
  const int c = Side(range, current);
  Crossing crossing;
  crossing.start = (p < 0 && c >= 0) || (p >= 1 && c <= 0);
  crossing.update = !crossing.start && p == 0 && c == 0;
  crossing.end = (c >= 1 && p <= 0) || (c < 0 && p >= 0);
  return crossing;
}

// A master of another type leaves the handle null, and Tick then raises nothing.
void ElevatorShaftEvents::Init() { _shaft = engine::Handle<ElevatorShaft>(dynamic_cast<ElevatorShaft*>(master.Get())); }

void ElevatorShaftEvents::Tick() {
  const ElevatorShaft* shaft = _shaft.Get();
  if (shaft == nullptr) return;
  const float previous = shaft->GetPreviusNormalizedHeight();
  const float current = shaft->GetCurrentNormalizedHeight();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Crossing crossing = Classify(events[i].range, previous, current);
    // Re-indexed after every call: a bound call may reach back into the list.
    if (crossing.start && i < events.size()) events[i].start.Invoke(current);
    if (crossing.update && i < events.size()) events[i].update.Invoke(current);
    if (crossing.end && i < events.size()) events[i].end.Invoke(current);
  }
}

void ElevatorShaft::Init() { AddSubComponent(&events); }

void ElevatorShaft::Setup() {
  // Negated because the shaft moves, not the car: a mark at local y -200 comes level when the
  // pivot stands at +200.
  _topHeight = topPositionPivot ? -topPositionPivot->localPosition().y : 0.0f;
  _bottomHeight = bottomPositionPivot ? -bottomPositionPivot->localPosition().y : 0.0f;
  const float height = shaftPivot ? shaftPivot->localPosition().y : 0.0f;
  _targetHeight = _currentHeight = _previusHeight = height;
  _init = true;
  // Applies a status that SetStartPos stored before the end heights were known.
  SetPositionHelp(_status);
}

void ElevatorShaft::SetStartPos(ElevatorStatus status) {
  _status = status;
  if (_init) SetPositionHelp(status);
}

void ElevatorShaft::SetPositionHelp(ElevatorStatus status) {
  float height = shaftPivot ? shaftPivot->localPosition().y : _currentHeight;
  // In transit neither end applies, so the pivot keeps its present height. The previous height is
  // not touched here; Step replaces it before moving, so this jump is not part of the next step's
  // span.
  if (status == ElevatorStatus::atBottom) height = _bottomHeight;
  if (status == ElevatorStatus::atTop) height = _topHeight;
  _status = status;
  _currentVelocity = 0.0f;
  _springVelocity = 0.0f;
  _targetHeight = _currentHeight = height;
  if (shaftPivot) {
    engine::Vector3 p = shaftPivot->localPosition();
    p.y = height;
    shaftPivot->SetLocalPosition(p);
  }
}

float ElevatorShaft::Normalized(float height) const {
  const float span = _topHeight - _bottomHeight;
  // Both ends at one height: a shaft with nowhere to go reads as standing at the bottom.
  return span != 0.0f ? (height - _bottomHeight) / span : 0.0f;
}

ElevatorShaft::StepReport ElevatorShaft::Step(float dir, float dt, float t) {
  StepReport report;
  const float s = std::fabs(dir);
  const float a = boxToSpeed.Evaluate(s) * Mathf::Sign(dir);

  if (a != 0.0f) {
    // The curve value sets both the acceleration and the limit: at 0.5 the shaft gains 50 per
    // second up to 37.5, in 0.75 s from rest. Easing the lever back cuts a higher speed to the new
    // limit at once.
    _currentVelocity = Mathf::Clamp(_currentVelocity + a * dt * ACCELERATION, -std::fabs(a) * MAX_SPEED,
                                    std::fabs(a) * MAX_SPEED);
  } else if (_currentVelocity != 0.0f) {
    // Braking stops at zero instead of reversing; from full speed it takes 75 / 250 = 0.3 s.
    _currentVelocity = Mathf::Sign(_currentVelocity) * std::max(0.0f, std::fabs(_currentVelocity) - DECELERATION * dt);
  }
  _targetHeight += _currentVelocity * dt;

  // Standing exactly on an end also lands here on every step, so only a shaft still in transit
  // counts as arriving.
  if (_targetHeight <= _topHeight || _targetHeight >= _bottomHeight) {
    _targetHeight = Mathf::Clamp(_targetHeight, _topHeight, _bottomHeight);
    if (_status == ElevatorStatus::inTransit) {
      _status = _targetHeight > _topHeight ? ElevatorStatus::atBottom : ElevatorStatus::atTop;
      report.arrived = true;
      // Must be read before the velocity is zeroed below; 37.5 at the crash gives 0.5.
      report.impactSpeed = std::fabs(_currentVelocity) / MAX_SPEED;
      if (t - _dorrbellTimeStamp > DOOR_BELL_COOLDOWN) {
        report.bell = true;
        _dorrbellTimeStamp = t;
      }
    }
    _currentVelocity = 0.0f;
    _vibrationMagnitude = Mathf::MoveTowards(_vibrationMagnitude, VIBRATION_MAGNITUDE, 10.0f * dt);
  } else if (_targetHeight - _topHeight > 0.01f && _bottomHeight - _targetHeight > 0.01f) {
    _status = ElevatorStatus::inTransit;
    _vibrationMagnitude = Mathf::MoveTowards(_vibrationMagnitude, VIBRATION_MAGNITUDE, 10.0f * dt);
  }

  // The push time is still that of the previous step, which keeps the loops going one step after a
  // push is let go.
  report.engineLoops = (dir != 0.0f && _pushTime <= 0.0f) || _pushTime > 0.0f;

  const bool atEnd = _status == ElevatorStatus::atTop || _status == ElevatorStatus::atBottom;
  // Counts only while the shaft is at an end and the curve value is above 0.9; anything else drops
  // it straight back to zero.
  _pushTime = atEnd && std::fabs(a) > BOOST_PERCENTAGE ? _pushTime + dt : 0.0f;
  const float extra = extraHeightCurve.Evaluate(_pushTime);
  report.extra = extra;
  if (_pushTime > 0.0f) {
    report.straining = true;
    pushParticleTime += dt;
    if (pushParticleTime >= pushParticleSpawnInterval) {
      // Restarts from zero rather than carrying the remainder, so a long step still gives one
      // burst.
      pushParticleTime = 0.0f;
      report.pushBursts = 1;
    }
  } else {
    pushParticleTime = 0.0f;
  }

  const float p = _prevEngineSpeed;
  // Going from 0.2 to 0.3 plays the start, from 0.15 to 0.05 a stop. The boost stop needs a drop
  // from above 0.9 to below 0.1 within one step; passing through 0.5 on the way gives the plain
  // stop.
  if (s > 0.25f && p < 0.25f) {
    report.oneShot = EngineOneShot::Starting;
  } else if (s < 0.1f && p > 0.1f) {
    const bool fromBoost = p > 0.9f && !report.arrived &&
                           (_status == ElevatorStatus::inTransit || std::fabs(_targetHeight - _currentHeight) > 1.6f);
    report.oneShot = fromBoost ? EngineOneShot::StopingFromBoost : EngineOneShot::Stoping;
  }

  // Capped at 1 so that a long step can cancel the spring's velocity but not reverse it.
  const float k = std::min(1.0f, dt * springDamping);
  _springVelocity -= _springVelocity * k;
  // The strain shifts only the spring's goal, by up to 8 per unit of extra, while the target stays
  // clamped. The shown height can therefore pass an end, and the normalised height can leave 0..1.
  _springVelocity += springSpeed * dt * (extra * Mathf::Sign(a) * ELEVATOR_LEEWAY + _targetHeight - _currentHeight);
  // Saved just before the move, so the two heights span exactly this step for the range events.
  _previusHeight = _currentHeight;
  _currentHeight += Mathf::Clamp(_springVelocity * dt, -10.0f, 10.0f);

  if (shaftPivot) {
    engine::Vector3 pos = shaftPivot->localPosition();
    // The vibration goes to the pivot alone; the events and the indicator read the height without
    // it.
    pos.y = _currentHeight +
            std::fabs(a) * std::sin(2.0f * Mathf::PI * VIBRATION_FREQUENCY * t) * _vibrationMagnitude;
    shaftPivot->SetLocalPosition(pos);
  }
  _prevEngineSpeed = s;
  return report;
}

void ElevatorShaft::Tick() {
  const float dir = ElevatorLeverDeflection();
  // Taken before Step overwrites it, since the stopping sounds need the deflection the lever had.
  const float previousDeflection = _prevEngineSpeed;
  const StepReport report = Step(dir, engine::Time::deltaTime(), engine::Time::time());
  if (report.arrived) PlayArrival(report);
  for (int i = 0; i < report.pushBursts; ++i) PlayDebrisParticles();
  PlayStepSounds(report, std::fabs(dir), previousDeflection);
}

void ElevatorShaft::PlayArrival(const StepReport& report) {
  PlayDebrisParticles();
  BasementElevator* room = CurrentElevatorRoom();
  if (room != nullptr && room->cameraController) {
    room->cameraController->ScreenShake(0.5f, 100.0f, crashCameraShakeMagnitude.Evaluate(report.impactSpeed) * 0.15f);
  }
  if (BasementElevatorAudioHub* bank = AudioHub::basementElevator.Get()) {
    AudioManager::PlayEffect(bank->elevatorCrashOnFloor.Get(), 0.0f, crashEffectVolume.Evaluate(report.impactSpeed));
  }
  if (report.bell && AudioHub::generalHub) {
    AudioManager::PlayEffect(AudioHub::generalHub->elevatorDoorBellInElevator.Get(), 0.0f);
  }
}

void ElevatorShaft::PlayStepSounds(const StepReport& report, float s, float previousDeflection) {
  BasementElevatorAudioHub* bank = AudioHub::basementElevator.Get();
  if (bank == nullptr) return;
  if (report.engineLoops) {
    // The returned handle is kept and passed in again on the next step. Nothing here stops a loop;
    // it is just no longer asked for.
    _normalMoveLoop = AudioManager::PlayLoop(bank->elevatorMoving.Get(), _normalMoveLoop, 0.0f,
                                             normalEngineVolumeFromSpeed.Evaluate(s),
                                             normalEnginePitchFromSpeed.Evaluate(s));
    _boostMoveLoop = AudioManager::PlayLoop(bank->elevatorBoosting.Get(), _boostMoveLoop, 0.0f,
                                            boostEngineVolumeFromSpeed.Evaluate(s),
                                            boostEnginePitchFromSpeed.Evaluate(s));
  }
  if (report.straining) {
    _limitsLoop = AudioManager::PlayLoop(bank->elevatorPushingLimits.Get(), _limitsLoop, 0.0f,
                                         limitVolumeCurve.Evaluate(report.extra), limitPitchCurve.Evaluate(report.extra));
  }
  switch (report.oneShot) {
    case EngineOneShot::Starting:
      AudioManager::PlayEffect(bank->elevatorEngineStarting.Get(), 0.0f,
                               std::max(0.25f, normalEngineVolumeFromSpeed.Evaluate(s)));
      break;
    case EngineOneShot::StopingFromBoost:
      // The current deflection is already below 0.1 on a stop, so the volume comes from the
      // previous one. The floor of 0.25 is applied before the 0.8, giving at least 0.2.
      AudioManager::PlayEffect(bank->elevatorEngineStopingFromBoost.Get(), 0.0f,
                               std::max(0.25f, normalEngineVolumeFromSpeed.Evaluate(previousDeflection)) * 0.8f);
      break;
    case EngineOneShot::Stoping:
      AudioManager::PlayEffect(bank->elevatorEngineStoping.Get(), 0.0f,
                               std::max(0.25f, normalEngineVolumeFromSpeed.Evaluate(previousDeflection)));
      break;
    case EngineOneShot::None:
      break;
  }
}

void ElevatorShaft::PlayDebrisParticles() {
  if (pushParticlesSpawnTransforms.empty() || !debrisParticlesGroup) return;
  const int index = engine::Random::Range(0, static_cast<int>(pushParticlesSpawnTransforms.size()));
  const engine::Transform* spawn = pushParticlesSpawnTransforms[static_cast<std::size_t>(index)].Get();
  if (spawn == nullptr) return;
  debrisParticlesGroup->SetPositionAndRotation(spawn->position(), spawn->rotation());
  for (const auto& system : debrisDustParticles) {
    if (system) system->Play();
  }
}

void ElevatorShaft::CloseElevatorDoors() {
  BasementElevator* room = CurrentElevatorRoom();
  if (room == nullptr) return;
  // The doors are reached by their "Close" method, as the editor binds it: any door kind will do.
  for (engine::Component* door : {room->topElevatorDoor.Get(), room->bottomElevatorDoor.Get()}) {
    std::string error;
    // A failed call is logged for its own door and the other is still tried.
    if (door != nullptr && !engine::CallByName(door, "Close", engine::MessageArg{}, &error)) {
      engine::Debug::LogError("ElevatorShaft: " + error);
    }
  }
}

}  // namespace zanthe
