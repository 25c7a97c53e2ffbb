/*
 * Puts two independent sub-components under one behaviour, each with its own curves, rest pose and
 * timers. Their visited fields are settings, while the private ones are run-time state that Setup
 * and Tick maintain. Impact requests enter through the two forwarding methods, also listed by name
 * in the method table, and end in ElevatorImpact, which decides whether to accept them.
 */
#pragma once
// The elevator car: it shakes with the lever's deflection and can be knocked sideways by an
// impact (bound in the scene, as are the random impacts while travelling down).
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_source.h"

namespace zanthe {

struct ElevatorShakingPart {
  engine::Handle<engine::Transform> transform;
  float magnitude = 0.0f;
  // Taken in Setup and written back with an offset each Tick, so a later move of the part by other
  // code is overwritten.
  engine::Vector3 origLocalPos;

  template <class V>
  void Visit(V& v) {
    v("transform", transform);
    v("magnitude", magnitude);
  }
};

class ElevatorShaking : public SubComponent {
 public:
  engine::AnimationCurve elevatorSpeedToIntensity;
  std::vector<ElevatorShakingPart> shakingParts;

  template <class V>
  void Visit(V& v) {
    v("elevatorSpeedToIntensity", elevatorSpeedToIntensity);
    v("shakingParts", shakingParts);
  }

  void Setup() override;
  void Tick() override;
  float currentIntensity() const { return _currentIntensity; }

 private:
  float _currentIntensity = 0.0f;
  float _targetIntensity = 0.0f;
  // Handed back to PlayLoop on each shaking frame and replaced by what it returns.
  SASourceHandle _shakingLoop;
};

class ElevatorImpact : public SubComponent {
 public:
  // Random is a request: ImpactElevator turns it into a side before storing it, as it has no sign
  // of its own.
  enum class Direction { Left = 0, Right = 1, Random = 2 };
  static constexpr float SHAKE_OFFSET_MAGNITUDE = 1.5f;
  static constexpr float SHAKE_ROTATION_MAGNITUDE = 2.0f;

  engine::Handle<engine::Transform> elevatorPivot;
  engine::AnimationCurve impactOffset;
  engine::AnimationCurve impactRotation;
  // Shortest and longest wait in seconds, drawn anew for each random try.
  engine::Vector2 _impactRandomTimeoutRange{0.5f, 2.0f};

  template <class V>
  void Visit(V& v) {
    v("elevatorPivot", elevatorPivot);
    v("impactOffset", impactOffset);
    v("impactRotation", impactRotation);
    v("_impactRandomTimeoutRange", _impactRandomTimeoutRange);
  }

  void Setup() override;
  void Tick() override;
  void ImpactElevator(Direction direction);
  void ImpactElevatorRandom();
  bool ImpactInProgress() const { return _impactTime >= 0.0f; }
  float _currentDirValue() const;

 private:
  Direction _currentDir = Direction::Random;
  engine::Vector3 _origPos;
  engine::Quaternion _origRotation;
  // Seconds into the impact; negative means idle, which is what ImpactInProgress tests.
  float _impactTime = -1.0f;
  float _impactRandomTime = 0.0f;
  float _impactRandomTimeout = 0.0f;
};

class Elevator : public MasterBehaviour {
  ENGINE_OBJECT(Elevator, MasterBehaviour)

 public:
  ElevatorShaking shaking;
  ElevatorImpact impact;

  template <class V>
  void Visit(V& v) {
    v("shaking", shaking);
    v("impact", impact);
  }

  void Init() override;
  void ImpactElevator() { impact.ImpactElevator(ElevatorImpact::Direction::Random); }
  void ImpactElevatorRandom() { impact.ImpactElevatorRandom(); }

  static void DeclareMethods(engine::MethodTable<Elevator>& t) {
    MasterBehaviour::DeclareMethods(t);
    // These strings are the names looked up by, so changing one breaks whatever binds to it, even
    // if the method stays.
    t.Add("ImpactElevator", &Elevator::ImpactElevator);
    t.Add("ImpactElevatorRandom", &Elevator::ImpactElevatorRandom);
  }
};

}  // namespace zanthe
