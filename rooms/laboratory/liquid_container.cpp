/*
 * Keeps a level between zero and the capacity and blends in the colour of what is poured. Fill,
 * Empty and the queued flow in Tick each set the emptying direction first, then change the level
 * by a signed amount. The hooks run after the new level is stored, so an override can read it.
 */
#include "rooms/laboratory/liquid_container.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {

void Liquid::Combine(const Liquid& other, float amount) {
  // An inflow of 0.02 of the capacity moves the colour by a fifth; a tenth or more replaces it.
  color = engine::Color::Lerp(color, other.color, amount * 10.0f);
}

void LiquidContainer::_Setup() {
  // The inner max keeps the clamp's bounds in order if the capacity is negative.
  _liquidLevel = std::clamp(liquidCapacity * startingLiquid, 0.0f, std::max(liquidCapacity, 0.0f));
  MasterBehaviour::_Setup();
}

void LiquidContainer::Tick() {
  if (_animatedLiquidLevel <= 0.0f) return;
  const float step = std::min(2.0f * engine::Time::deltaTime(), _animatedLiquidLevel);
  _emptyingDirection = DisappearDirectionEnum::None;
  _animatedLiquidLevel -= step;
  ResolveDeltaLiquid(step, &_animatedLiquid);
}

float LiquidContainer::Fill(float liquidAmount, const Liquid* fillLiquid, const LabMix* mix) {
  if (mix != nullptr) labMix.Set(*mix);
  _emptyingDirection = DisappearDirectionEnum::None;
  return ResolveDeltaLiquid(liquidAmount, fillLiquid);
}

float LiquidContainer::Empty(float liquidAmount, DisappearDirectionEnum disappearDirection) {
  _emptyingDirection = disappearDirection;
  return ResolveDeltaLiquid(-liquidAmount, nullptr);
}

void LiquidContainer::AnimatedFill(float liquidAmount, const Liquid& fillLiquid) {
  // The queue is cut to the free space, but the latest liquid colours all that is still waiting.
  _animatedLiquidLevel = std::min(_animatedLiquidLevel + liquidAmount, liquidCapacity - _liquidLevel);
  _animatedLiquid = fillLiquid;
}

void LiquidContainer::MixItem(const LabMixItem& item) { labMix.Add(item); }

void LiquidContainer::MixItem(LiquidContainer& other) { labMix.Add(static_cast<const LabMixItem&>(other.liquid)); }

float LiquidContainer::ResolveDeltaLiquid(float amount, const Liquid* deltaLiquid) {
  const float old = _liquidLevel;
  _liquidLevel = std::clamp(old + amount, 0.0f, std::max(liquidCapacity, 0.0f));
  if (deltaLiquid != nullptr) {
    _hasCombinedLiquid = true;
    // Uses the requested amount, so pouring into a full container still shifts the colour.
    liquid.Combine(*deltaLiquid, liquidCapacity > 0.0f ? amount / liquidCapacity : 0.0f);
  }
  // A zero amount takes this branch too.
  if (amount <= 0.0f) {
    // The first removal after liquid was combined in, whether or not the container ends empty.
    if (_hasCombinedLiquid) OnEmptyContainer();
    _hasCombinedLiquid = false;
  }
  OnLiquidAmountChanged(amount);
  return std::fabs(_liquidLevel - old);
}

}  // namespace zanthe
