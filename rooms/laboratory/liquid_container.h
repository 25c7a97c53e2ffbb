#pragma once
// Everything in the laboratory that holds liquid: a capacity, a level, a liquid and a potion mix.
// Every change of the level goes through ResolveDeltaLiquid.
#include "core/save/lab_mix.h"
#include "engine/math/color.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

struct Liquid : LabMixItem {
  engine::Color color = engine::Color::White();

  // Colour moves towards the other's by amount x 10, clamped.
  void Combine(const Liquid& other, float amount);

  template <class V>
  void Visit(V& v) {
    LabMixItem::Visit(v);
    v("color", color);
  }
};

class LiquidContainer : public MasterBehaviour {
  ENGINE_OBJECT(LiquidContainer, MasterBehaviour)

 public:
  using DisappearDirectionEnum = zanthe::DisappearDirectionEnum;

  float liquidCapacity = 1.0f;
  float startingLiquid = 0.0f;  // share of the capacity at setup
  Liquid liquid;
  LabMix labMix;

  template <class V>
  void Visit(V& v) {
    v("liquidCapacity", liquidCapacity);
    v("startingLiquid", startingLiquid);
    v("liquid", liquid);
  }

  // The level starts at capacity x startingLiquid before the setup hooks run.
  void _Setup() override;
  void Tick() override;

  // A given mix is copied in. Returns the amount the level actually changed.
  float Fill(float liquidAmount, const Liquid* fillLiquid, const LabMix* mix);
  // Returns the amount actually removed.
  float Empty(float liquidAmount, DisappearDirectionEnum disappearDirection);
  // Queues liquid to flow in at 2 units a second, never more than the free space.
  void AnimatedFill(float liquidAmount, const Liquid& fillLiquid);

  virtual void MixItem(const LabMixItem& item);
  virtual void MixItem(LiquidContainer& other);
  virtual void OnEmptyContainer() {}
  virtual void OnLiquidAmountChanged(float /*deltaLiquidChange*/) {}

  bool IsEmpty() const { return _liquidLevel <= 0.0f; }
  bool IsFull() const { return _liquidLevel >= liquidCapacity; }
  float GetNormalizedLiquidLevel() const { return liquidCapacity > 0.0f ? _liquidLevel / liquidCapacity : 0.0f; }
  bool HasCombinedLiquid() const { return _hasCombinedLiquid; }
  float liquidLevel() const { return _liquidLevel; }
  float queuedLiquid() const { return _animatedLiquidLevel; }
  DisappearDirectionEnum emptyingDirection() const { return _emptyingDirection; }
  void SetEmptyingDirection(DisappearDirectionEnum direction) { _emptyingDirection = direction; }

 protected:
  float ResolveDeltaLiquid(float amount, const Liquid* deltaLiquid);
  void SetLevel(float level) { _liquidLevel = level; }

  DisappearDirectionEnum _emptyingDirection = DisappearDirectionEnum::None;

 private:
  bool _hasCombinedLiquid = false;
  float _animatedLiquidLevel = 0.0f;
  Liquid _animatedLiquid;
  float _liquidLevel = 0.0f;
};

}  // namespace zanthe
