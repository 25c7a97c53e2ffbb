#pragma once
// Where the laboratory monster stands: whenever the room camera changes between the table
// screen and the throwing screen it chooses a spot of that screen, sinks away from the old spot
// and rises at the new one, and avoids spots where it would hide the ingredient panel.
#include <cstdint>

#include "effects/monster.h"
#include "engine/base/text.h"
#include "rooms/laboratory/appear_locations.h"

namespace zanthe {

class LabMonster;

class LabMonsterMover : public MonsterSubComponent<LabMonster> {
 public:
  enum class AppearAnimationState : std::int32_t { None = 0, Disappearing = 1, Appearing = 2 };

  bool moverEnabled = true;

  template <class V>
  void Visit(V& v) {
    v("moverEnabled", moverEnabled);
  }

  void Setup() override;
  void Tick() override;

  bool IsInLocation(AppearLocations::AppearLocationEnum location) const;
  static LaboratoryLocation IndexToLabEnum(int index) {
    return index != 0 ? LaboratoryLocation::BalloonThrowing : LaboratoryLocation::Table;
  }

  AppearAnimationState appearAnimationState() const { return _appearAnimationState; }
  float animationTime() const { return _animationTime; }
  int cameraTarget() const { return _cameraTarget; }
  const AppearLocations::AppearLocation* targetLocation() const { return Live(_targetLocation); }
  const AppearLocations::AppearLocation* previousLocation() const { return Live(_previousLocation); }

 private:
  // Places live inside the room's AppearLocations; none once it is gone.
  AppearLocations::AppearLocation* Live(AppearLocations::AppearLocation* place) const {
    return _appearLocations ? place : nullptr;
  }
  AppearLocations::AppearLocation* Pick(LaboratoryLocation screen, bool onlyNonCovering) const;
  bool Introducing() const;
  void LeaveMiddleEarly();
  void ChooseSpot(int cameraTarget);
  void ComputePosition(AppearLocations::AppearLocation& target) const;
  bool CoversPanel(const AppearLocations::AppearLocation& target, float headHeight) const;
  void Animate(float dt);
  engine::Vector3 PositionAt(const AppearLocations::AppearLocation& place, const engine::AnimationCurve& curve,
                             float time) const;

  engine::Handle<AppearLocations> _appearLocations;
  std::int32_t _cameraTarget = -1;
  AppearLocations::AppearLocation* _previousLocation = nullptr;
  AppearLocations::AppearLocation* _targetLocation = nullptr;
  float _animationTime = -1.0f;
  AppearAnimationState _appearAnimationState = AppearAnimationState::None;
};

ENGINE_ENUM_NAMES(LabMonsterMover::AppearAnimationState, {LabMonsterMover::AppearAnimationState::None, "None"},
                  {LabMonsterMover::AppearAnimationState::Disappearing, "Disappearing"},
                  {LabMonsterMover::AppearAnimationState::Appearing, "Appearing"})

}  // namespace zanthe
