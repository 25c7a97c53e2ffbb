#pragma once
// The elevator shaft: the car stays put and the shaft moves around it. The lever's deflection
// accelerates it up to a speed limit, letting go brakes it, and at either end it crashes into the
// floor; pushing on against an end strains it past the end on a spring.
#include <vector>

#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/bound_event.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_source.h"
#include "rooms/basement/elevator_indicator_source.h"

namespace zanthe {

enum class ElevatorStatus : int { atTop = 0, atBottom = 1, inTransit = 2 };
ENGINE_ENUM_NAMES(ElevatorStatus, {ElevatorStatus::atTop, "atTop"}, {ElevatorStatus::atBottom, "atBottom"},
                  {ElevatorStatus::inTransit, "inTransit"})

class ElevatorShaft;

// One height range over the normalised height [range.x, range.y); each event carries it.
struct ElevatorEvent {
  engine::Color viewColor = engine::Color::White();
  engine::Vector2 range;
  engine::BoundEvent start;
  engine::BoundEvent update;
  engine::BoundEvent end;

  template <class V>
  void Visit(V& v) {
    v("viewColor", viewColor);
    v("range", range);
    v("start", start);
    v("update", update);
    v("end", end);
  }
};

// Fires the ranges' events after the shaft's own tick, from the heights of that tick's step.
class ElevatorShaftEvents : public SubComponent {
 public:
  std::vector<ElevatorEvent> events;

  template <class V>
  void Visit(V& v) {
    v("events", events);
  }

  void Init() override;
  void Tick() override;

  // Which of the three events a step from `previous` to `current` raises in one range.
  struct Crossing {
    bool start = false;
    bool update = false;
    bool end = false;
  };
  static Crossing Classify(const engine::Vector2& range, float previous, float current);

 private:
  engine::Handle<ElevatorShaft> _shaft;
};

class ElevatorShaft : public MasterBehaviour, public IElevatorIndicatorSource {
  ENGINE_OBJECT(ElevatorShaft, MasterBehaviour)

 public:
  using ElevatorStatus = zanthe::ElevatorStatus;

  static constexpr float MAX_SPEED = 75.0f;
  static constexpr float ACCELERATION = 100.0f;
  static constexpr float DECELERATION = 250.0f;
  static constexpr float VIBRATION_FREQUENCY = 5.0f;
  static constexpr float VIBRATION_MAGNITUDE = 0.1f;
  static constexpr float ELEVATOR_LEEWAY = 8.0f;
  static constexpr float BOOST_PERCENTAGE = 0.9f;
  static constexpr float DOOR_BELL_COOLDOWN = 2.0f;

  engine::Handle<engine::Transform> shaftPivot;
  engine::Handle<engine::Transform> topPositionPivot;
  engine::Handle<engine::Transform> bottomPositionPivot;
  float springSpeed = 100.0f;
  float springDamping = 20.0f;
  engine::AnimationCurve boxToSpeed;
  engine::AnimationCurve extraHeightCurve;
  engine::AnimationCurve crashCameraShakeMagnitude;
  engine::AnimationCurve crashEffectVolume;
  engine::AnimationCurve normalEngineVolumeFromSpeed;
  engine::AnimationCurve normalEnginePitchFromSpeed;
  engine::AnimationCurve boostEngineVolumeFromSpeed;
  engine::AnimationCurve boostEnginePitchFromSpeed;
  engine::AnimationCurve limitVolumeCurve;
  engine::AnimationCurve limitPitchCurve;
  engine::Handle<engine::Transform> debrisParticlesGroup;
  std::vector<engine::Handle<engine::ParticleSystem>> debrisDustParticles;
  float pushParticleSpawnInterval = 0.25f;
  std::vector<engine::Handle<engine::Transform>> pushParticlesSpawnTransforms;
  ElevatorShaftEvents events;

  template <class V>
  void Visit(V& v) {
    v("shaftPivot", shaftPivot);
    v("topPositionPivot", topPositionPivot);
    v("bottomPositionPivot", bottomPositionPivot);
    v("springSpeed", springSpeed);
    v("springDamping", springDamping);
    v("boxToSpeed", boxToSpeed);
    v("extraHeightCurve", extraHeightCurve);
    v("crashCameraShakeMagnitude", crashCameraShakeMagnitude);
    v("crashEffectVolume", crashEffectVolume);
    v("normalEngineVolumeFromSpeed", normalEngineVolumeFromSpeed);
    v("normalEnginePitchFromSpeed", normalEnginePitchFromSpeed);
    v("boostEngineVolumeFromSpeed", boostEngineVolumeFromSpeed);
    v("boostEnginePitchFromSpeed", boostEnginePitchFromSpeed);
    v("limitVolumeCurve", limitVolumeCurve);
    v("limitPitchCurve", limitPitchCurve);
    v("debrisParticlesGroup", debrisParticlesGroup);
    v("debrisDustParticles", debrisDustParticles);
    v("pushParticleSpawnInterval", pushParticleSpawnInterval);
    v("pushParticlesSpawnTransforms", pushParticlesSpawnTransforms);
    v("events", events);
  }

  // What one step did, for the sounds, the shake and the debris.
  enum class EngineOneShot { None, Starting, Stoping, StopingFromBoost };
  struct StepReport {
    bool arrived = false;      // reached an end while in transit
    bool bell = false;         // the arrival rang the bell (outside its cooldown)
    float impactSpeed = 0.0f;  // |velocity| / MAX_SPEED at the arrival
    bool engineLoops = false;  // the engine loops are kept alive
    bool straining = false;    // an end is being pushed
    float extra = 0.0f;        // extraHeightCurve(push time)
    int pushBursts = 0;        // debris bursts of the push
    EngineOneShot oneShot = EngineOneShot::None;
  };

  void Init() override;
  void Setup() override;
  void Tick() override;

  // One step of the shaft's motion for lever deflection `dir` (-1..1) over `dt` at clock `t`.
  StepReport Step(float dir, float dt, float t);

  void SetStartPos(ElevatorStatus status);
  void SetPositionHelp(ElevatorStatus status);
  float GetFloorIndicatorValue() const override { return GetCurrentNormalizedHeight(); }
  float GetCurrentNormalizedHeight() const { return Normalized(_currentHeight); }
  float GetPreviusNormalizedHeight() const { return Normalized(_previusHeight); }
  float GetCurrentHeight() const { return _currentHeight; }
  float GetPreviusHeight() const { return _previusHeight; }
  float GetCurrentVelocity() const { return _currentVelocity; }
  float GetCurrentVelocityNormalized() const { return _currentVelocity / MAX_SPEED; }
  float GetMaxHeight() const { return _topHeight - _bottomHeight; }
  float GetTargetHeight() const { return _targetHeight; }
  float GetTopHeight() const { return _topHeight; }
  float GetBottomHeight() const { return _bottomHeight; }
  ElevatorStatus GetStatus() const { return _status; }
  float GetPushTime() const { return _pushTime; }
  void CloseElevatorDoors();
  void PlayDebrisParticles();

  static void DeclareMethods(engine::MethodTable<ElevatorShaft>& t) {
    MasterBehaviour::DeclareMethods(t);
    t.Add("CloseElevatorDoors", &ElevatorShaft::CloseElevatorDoors);
    t.Add("PlayDebrisParticles", &ElevatorShaft::PlayDebrisParticles);
  }

 private:
  float Normalized(float height) const;
  void PlayStepSounds(const StepReport& report, float s, float previousDeflection);
  void PlayArrival(const StepReport& report);

  float _currentVelocity = 0.0f;
  float _springVelocity = 0.0f;
  float _targetHeight = 0.0f;
  float _currentHeight = 0.0f;
  float _previusHeight = 0.0f;
  float _topHeight = 0.0f;
  float _bottomHeight = 0.0f;
  float _vibrationMagnitude = 0.0f;
  ElevatorStatus _status = ElevatorStatus::inTransit;
  float _pushTime = 0.0f;
  float pushParticleTime = 0.0f;
  float _prevEngineSpeed = 0.0f;
  bool _init = false;
  SASourceHandle _normalMoveLoop;
  SASourceHandle _boostMoveLoop;
  SASourceHandle _limitsLoop;
  float _dorrbellTimeStamp = -10.0f;
};

}  // namespace zanthe
