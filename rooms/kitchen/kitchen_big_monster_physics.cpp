/*
 * Runs one countdown for suction and one for blowing: a running vacuum or an override refills it,
 * and otherwise Tick drains it by the frame time.
 */
#include "rooms/kitchen/kitchen_big_monster_physics.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "rooms/kitchen/kitchen_all.h"

namespace zanthe {

void KitchenBigMonsterPhysics::CreateInsideFlow(bool clockWise) {
  _suctionActiveOverride = clockWise;
  _blowActiveOverride = !clockWise;
  _lastRotationOverrideTime = engine::Time::time();
}

float KitchenBigMonsterPhysics::GetCirculationSpeed() const {
  // Drained timers go below zero, hence the 0 in the maximum. A blow time of 2.5 and a suction
  // time of -1 give a speed of 0.5.
  return engine::Mathf::Clamp01(
      std::max({0.0f, _blowTime / CIRCULATION_AFTERTIME, _suctionTime / CIRCULATION_AFTERTIME}));
}

void KitchenBigMonsterPhysics::Tick() {
  const float dt = engine::Time::deltaTime();
  const KitchenVacuum* suck = SuctionVauum.Get();
  const KitchenVacuum* blow = BlowVacuum.Get();
  _suctionTime = (suck != nullptr && suck->IsVacuumOn()) || _suctionActiveOverride ? CIRCULATION_AFTERTIME
                                                                                   : _suctionTime - dt;
  _blowTime = (blow != nullptr && blow->IsVacuumOn()) || _blowActiveOverride ? CIRCULATION_AFTERTIME : _blowTime - dt;
  if (engine::Time::time() - _lastRotationOverrideTime > 0.2f) {
    _suctionActiveOverride = _blowActiveOverride = false;
    // The largest float makes the elapsed time hugely negative, so this branch rests until
    // CreateInsideFlow stamps a real time again.
    _lastRotationOverrideTime = std::numeric_limits<float>::max();
  }
}

}  // namespace zanthe
