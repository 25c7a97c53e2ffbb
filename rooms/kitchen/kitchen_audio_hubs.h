#pragma once
// The sound banks of the kitchen and the kitchen corridor. The kitchen's bank also answers the
// voice of a node monster's voice type and the default sounds of a toy's collision type.
#include <cstdint>
#include <vector>

#include "kits/audio/audio_hub.h"
#include "rooms/frontend/kitchen_corridor_sounds.h"
#include "rooms/kitchen/kitchen_enums.h"

namespace zanthe {

// The default collision, pick-up and release sounds of toys of one collision type.
struct KitchenMonsterCollisionCharacteristic {
  KitchenMonsterCollisionType collisionType = KitchenMonsterCollisionType::None;
  engine::Handle<SAEffect> collisionEffect;
  engine::Handle<SAEffect> pickupEffect;
  engine::Handle<SAEffect> releaseEffect;

  template <class V>
  void Visit(V& v) {
    v("collisionType", collisionType);
    v("collisionEffect", collisionEffect);
    v("pickupEffect", pickupEffect);
    v("releaseEffect", releaseEffect);
  }
};

// One voice type and its voice effects. `characteristicID` is written by each lookup.
struct KitchenMonsterVoiceCharacteristic {
  KitchenMonsterVoiceType voiceType = KitchenMonsterVoiceType::None;
  engine::Handle<SAEffect> SlimeVoiceRandom;
  std::int32_t characteristicID = -1;

  template <class V>
  void Visit(V& v) {
    v("voiceType", voiceType);
    v("SlimeVoiceRandom", SlimeVoiceRandom);
  }
};

class KitchenAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(KitchenAudioHub, SceneAudioHub)

 public:
  engine::Handle<SALoop> vacuumHoseSuckingLoop;
  engine::Handle<SAEffect> vacuumHoseGrab, vacuumHoseRelease;
  std::vector<engine::Handle<SAEffect>> vacuumHoseAbsorb;
  engine::Handle<SALoop> birthHoseBlowLoop;
  std::vector<engine::Handle<SAEffect>> birthHoseShootOut;
  engine::Handle<SAEffect> birtHoseGrab, birthHoseRelease;
  engine::Handle<SAEffect> toyCollision;
  engine::Handle<SALoop> toyDispenserOpenLoop;
  engine::Handle<SAEffect> toyDispenserGrab, toyTapAndShotingDown, toyDispenserRelease, swooshEffect,
      toyDispenserOutOfToys;
  engine::Handle<SAEffect> slimeBabyPickup, slimeBabyRelease, slimeBabyArmAttach, slimeBabyArmDetach,
      slimeBabyImpactLight, slimeBabyImpactMedium, slimeBabyImpactHeavy, slimeBabyShapeChange;
  engine::Handle<SAEffect> bigMonsterBlurp;
  engine::Handle<SALoop> bigMonsterBodyNoiseLoop;
  engine::Handle<SAEffect> bigMonsterPoke, bigMonsterRelease, bigMonsterEyesPoke, bigMonsterEyesRelease,
      bigMonsterFlowStart, bigMonterFlowMagic;
  engine::Handle<SALoop> SlimeVoiceDraggedAppart, SlimeVoiceVacuumed;
  std::vector<KitchenMonsterVoiceCharacteristic> monsterVoices;
  engine::Handle<SAEffect> toySodaOpenEffect, toySodaResetEffect;
  engine::Handle<SALoop> toySodaSprayLoop;
  engine::Handle<SAEffect> toyCrackerExplodeEffect;
  std::vector<KitchenMonsterCollisionCharacteristic> collisions;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("vacuumHoseSuckingLoop", vacuumHoseSuckingLoop);
    v("vacuumHoseGrab", vacuumHoseGrab);
    v("vacuumHoseRelease", vacuumHoseRelease);
    v("vacuumHoseAbsorb", vacuumHoseAbsorb);
    v("birthHoseBlowLoop", birthHoseBlowLoop);
    v("birthHoseShootOut", birthHoseShootOut);
    v("birtHoseGrab", birtHoseGrab);
    v("birthHoseRelease", birthHoseRelease);
    v("toyCollision", toyCollision);
    v("toyDispenserOpenLoop", toyDispenserOpenLoop);
    v("toyDispenserGrab", toyDispenserGrab);
    v("toyTapAndShotingDown", toyTapAndShotingDown);
    v("toyDispenserRelease", toyDispenserRelease);
    v("swooshEffect", swooshEffect);
    v("toyDispenserOutOfToys", toyDispenserOutOfToys);
    v("slimeBabyPickup", slimeBabyPickup);
    v("slimeBabyRelease", slimeBabyRelease);
    v("slimeBabyArmAttach", slimeBabyArmAttach);
    v("slimeBabyArmDetach", slimeBabyArmDetach);
    v("slimeBabyImpactLight", slimeBabyImpactLight);
    v("slimeBabyImpactMedium", slimeBabyImpactMedium);
    v("slimeBabyImpactHeavy", slimeBabyImpactHeavy);
    v("slimeBabyShapeChange", slimeBabyShapeChange);
    v("bigMonsterBlurp", bigMonsterBlurp);
    v("bigMonsterBodyNoiseLoop", bigMonsterBodyNoiseLoop);
    v("bigMonsterPoke", bigMonsterPoke);
    v("bigMonsterRelease", bigMonsterRelease);
    v("bigMonsterEyesPoke", bigMonsterEyesPoke);
    v("bigMonsterEyesRelease", bigMonsterEyesRelease);
    v("bigMonsterFlowStart", bigMonsterFlowStart);
    v("bigMonterFlowMagic", bigMonterFlowMagic);
    v("SlimeVoiceDraggedAppart", SlimeVoiceDraggedAppart);
    v("SlimeVoiceVacuumed", SlimeVoiceVacuumed);
    v("monsterVoices", monsterVoices);
    v("toySodaOpenEffect", toySodaOpenEffect);
    v("toySodaResetEffect", toySodaResetEffect);
    v("toySodaSprayLoop", toySodaSprayLoop);
    v("toyCrackerExplodeEffect", toyCrackerExplodeEffect);
    v("collisions", collisions);
  }

  // The first voice entry of the type, or none. For Regular, Floaty and Heavy the entry's
  // `characteristicID` becomes that type's lookup count in this bank; other types get -1.
  KitchenMonsterVoiceCharacteristic* GetVoiceOfType(KitchenMonsterVoiceType voiceType);
  // The first entry of the type, else the first entry; none when the list is empty.
  const KitchenMonsterCollisionCharacteristic* GetCollisionCharacteristic(KitchenMonsterCollisionType type) const;
  void ResetVoiceCounts() { _regularCount = _floatyCount = _heavyCount = 0; }

 private:
  std::int32_t _regularCount = 0, _floatyCount = 0, _heavyCount = 0;
};

// The corridor's ambience loops, the fridge door's sounds and the hanging utensils' clatter.
class KitchenCorridorAudioHub : public SceneAudioHub, public KitchenCorridorSounds {
  ENGINE_OBJECT(KitchenCorridorAudioHub, SceneAudioHub)

 public:
  engine::Handle<SALoop> ambienceEnvironmentLoop, lowerAmbienceEnvironmentLoop, lavaLampFloaty, lavalampRegular;
  engine::Handle<SAEffect> fridgeOpen;
  engine::Handle<SAEffect> fridgeClose;
  engine::Handle<SAEffect> cuttleryEffect;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("ambienceEnvironmentLoop", ambienceEnvironmentLoop);
    v("lowerAmbienceEnvironmentLoop", lowerAmbienceEnvironmentLoop);
    v("lavaLampFloaty", lavaLampFloaty);
    v("lavalampRegular", lavalampRegular);
    v("fridgeOpen", fridgeOpen);
    v("fridgeClose", fridgeClose);
    v("cuttleryEffect", cuttleryEffect);
  }

  SAEffect* FridgeOpen() const override { return fridgeOpen.Get(); }
  SAEffect* FridgeClose() const override { return fridgeClose.Get(); }
  SAEffect* CuttleryEffect() const override { return cuttleryEffect.Get(); }
};

}  // namespace zanthe
