#pragma once
// What the basement's song, background and camera ask of the singing head. The head itself is
// a scene object of its own; whatever plays it implements this and sits in the room's
// `basementMonster` slot. Without one the head counts as asleep.
namespace zanthe {

enum class BaseAnimationState : int { IdleStart = 0, IdleBounceSmall = 1, IdleBounceMedium = 2, IdleBounceLarge = 3 };

class IBasementHead {
 public:
  virtual ~IBasementHead() = default;
  // The head has woken: its instruments take touches.
  virtual bool InstrumentsAreActive() const = 0;
  virtual void SetBaseAnimationState(BaseAnimationState state) = 0;
  // The head reacts to the brain's spin and bounces on in `state`; a head with no reaction of
  // its own only takes the state.
  virtual void SpinBrainReaction(BaseAnimationState state) { SetBaseAnimationState(state); }
  // Every instrument lets go of what the brain's spin interrupts.
  virtual void BrainReset() = 0;
  virtual void SetSkinTintTarget(float targetAmount, float targetTime) = 0;
  // The shadow's share of the background's light.
  virtual void SetMonsterShadowMaterial(float hueOffset, float lightValue) = 0;
};

}  // namespace zanthe

namespace zanthe {

// An ear of the head: how far past its rest it is pulled, 0 at rest.
class IOverStretch {
 public:
  virtual ~IOverStretch() = default;
  virtual float OverStretchAmount() const = 0;
};

}  // namespace zanthe
