#pragma once
// The singing head as the room sees it: asleep and dark-tinted until poked awake, then bouncing
// to the song while its parts are played. It answers the song, background and camera.
#include <vector>

#include "engine/render/material.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/basement/basement_head_link.h"

namespace zanthe {

class BasementMonsterBoneHookup;
class BasementMonsterAnimation;
class BasementMonsterInteraction;

class BasementMonster : public MasterBehaviour, public IBasementHead {
  ENGINE_OBJECT(BasementMonster, MasterBehaviour)

 public:
  engine::Handle<BasementMonsterBoneHookup> monsterBoneHookup;  // the rig's bones by node
  engine::Handle<BasementMonsterInteraction> monsterInteraction;
  engine::Handle<BasementMonsterAnimation> monsterAnimation;
  // The skin materials whose "_Progress" is the tint: 1 asleep, 0 awake.
  std::vector<engine::Handle<engine::Material>> skinMaterials;

  template <class V>
  void Visit(V& v) {
    v("monsterBoneHookup", monsterBoneHookup);
    v("monsterInteraction", monsterInteraction);
    v("monsterAnimation", monsterAnimation);
    v("skinMaterials", skinMaterials);
  }

  void Setup() override;
  void Tick() override;
  void Unsetup() override;

  bool InstrumentsAreActive() const override;
  void SetBaseAnimationState(BaseAnimationState state) override;
  void SpinBrainReaction(BaseAnimationState state) override;
  void BrainReset() override;
  void SetSkinTintTarget(float targetAmount, float targetTime) override;
  void SetMonsterShadowMaterial(float hueOffset, float lightValue) override;

  // A poke that leaves it asleep grunts.
  void Poke();
  // The last poke: the camera moves in, the tint fades, it screams and starts to bounce.
  void WakeUp();

  // A note started on the teeth: the head reacts for a while.
  void PlayTeethReaction();
  bool IsPlayingTeethReaction() const;

  BaseAnimationState GetBaseAnimationState() const { return _baseAnimationState; }
  float CurrentSkinTint() const { return _currentSkinTintAmount; }

 private:
  void WriteTint(float amount);

  BaseAnimationState _baseAnimationState = BaseAnimationState::IdleStart;
  float _currentSkinTintAmount = 1.0f;
  float _skinTintAmountTarget = 1.0f;
  float _skinTintTargetTime = 0.0f;
  float _shadowHueOffset = 0.0f;
  float _shadowLightValue = 0.0f;
};

}  // namespace zanthe
