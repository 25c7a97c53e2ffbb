/*
 * Declares the laboratory's sound slots as handles, with the type separating SALoop entries from
 * SAEffect ones. Nothing is played here: LabAudioController hands labAmbience to
 * AudioManager::PlayLoop, and Flask names its effects to PlayLabEffect by member pointer. Visit
 * ties every member to a string key, so a new sound needs both a member and a line in Visit.
 */
#pragma once
// The laboratory's sound bank: its loops and effects, filled in its bank file and read by the
// laboratory's parts as AudioHub::lab.
#include "kits/audio/audio_hub.h"

namespace zanthe {

// The members are public because other classes read them directly, and Flask also forms pointers
// to them, such as &LabAudioHub::vialPour.
class LabAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(LabAudioHub, SceneAudioHub)

 public:
  // Read on every tick by LabAudioController, which skips the ambience when this handle is empty.
  // Its volume is 1 near the first screen target and 0.5 elsewhere.
  engine::Handle<SALoop> labAmbience;
  // An SALoop like its neighbours, although its name does not end in Loop; the declared type
  // decides how it can be played, not the name.
  engine::Handle<SALoop> mixFlaskEmptyingLook;
  engine::Handle<SALoop> mixDeletedLoop;
  engine::Handle<SALoop> balloonInflatingLoop;
  engine::Handle<SALoop> balloonDeflatingLoop;
  engine::Handle<SALoop> balloonRollingLoop;
  engine::Handle<SALoop> balloonMovingLoop;
  // From here on the members are SAEffect handles. An entry moved between the two kinds needs its
  // declared type changed, while its line in Visit can stay as it is.
  engine::Handle<SAEffect> buttonStart;
  engine::Handle<SAEffect> buttonStop;
  engine::Handle<SAEffect> buttonEmptyFlaskLidOpen;
  engine::Handle<SAEffect> buttonEmptyFlaskLidClose;
  engine::Handle<SAEffect> buttonMixerPress;
  engine::Handle<SAEffect> buttonMixerRelease;
  engine::Handle<SAEffect> buttonEmptyMixerPress;
  engine::Handle<SAEffect> ingredientBounce;
  engine::Handle<SAEffect> ingredientFlowerShot;
  engine::Handle<SAEffect> ingredientFlowerCollide;
  engine::Handle<SAEffect> ingredientFlowerThrow;
  // Played by Flask::MixItem for an item of type Flower.
  engine::Handle<SAEffect> ingredientFlowerPutInMixingFlask;
  engine::Handle<SAEffect> ingredientJarEyesShot;
  engine::Handle<SAEffect> ingredientJarEyesCollide;
  engine::Handle<SAEffect> ingredientJarEyesDrag;
  engine::Handle<SAEffect> ingredientJarEyesThrow;
  // Played by Flask::MixItem for an item of type Eye.
  engine::Handle<SAEffect> ingredientJarEyesPutInMixingFlask;
  engine::Handle<SAEffect> ingredientSkullSaltShot;
  engine::Handle<SAEffect> ingredientSkullSaltDrag;
  engine::Handle<SAEffect> ingredientSkullSaltThrow;
  engine::Handle<SAEffect> ingredientSkullSaltCollide;
  // Played by Flask::MixItem for an item of type Salt. The word order differs from the Flower and
  // Eye members, PutMixInFlask against PutInMixingFlask, so copy the name exactly.
  engine::Handle<SAEffect> ingredientSkullSaltPutMixInFlask;
  // The fallback in Flask::MixItem for item types other than Salt, Flower and Eye.
  engine::Handle<SAEffect> ingredientPutDefaultInFlask;
  // Played on top of another sound: after the type's own sound when an item falls in, and after
  // vialPour when a vial pours in.
  engine::Handle<SAEffect> ingredientPutSmokeEffect;
  engine::Handle<SAEffect> mixFlaskTapped;
  // The spelling is repeated in the key in Visit, so a change here alone would leave member and
  // key different.
  engine::Handle<SAEffect> mixFlaskWobbelingeffect;
  engine::Handle<SAEffect> vialDragFromContainer;
  engine::Handle<SAEffect> vialCollide;
  engine::Handle<SAEffect> vialBreak;
  // Flask passes this name twice, as a member pointer and as a string. The compiler checks only
  // the pointer, so a rename must change the string by hand.
  engine::Handle<SAEffect> vialPour;
  engine::Handle<SAEffect> vialThrow;
  engine::Handle<SAEffect> balloonInflating;
  engine::Handle<SAEffect> balloonCompleted;
  engine::Handle<SAEffect> balloonPickUp;
  engine::Handle<SAEffect> balloonThrow;
  engine::Handle<SAEffect> balloonHitMonster;
  // This member and the next are spelled ballon, unlike the balloon members above, and their keys
  // match that spelling.
  engine::Handle<SAEffect> ballonRail;
  engine::Handle<SAEffect> ballonRailEnd;
  // The capital M is part of both the member and its key, unlike the monster members that follow.
  engine::Handle<SAEffect> MonsterTransformation;
  engine::Handle<SAEffect> monsterPokeA;
  engine::Handle<SAEffect> monsterPokeB;
  engine::Handle<SAEffect> monsterPokeFightOff;
  engine::Handle<SAEffect> monsterWalkStopRight;
  engine::Handle<SAEffect> monsterrRunStopLeft;
  engine::Handle<SAEffect> monsterPopdown;
  engine::Handle<SAEffect> monsterPopup;
  engine::Handle<SAEffect> monsterHappy;
  engine::Handle<SAEffect> monsterSurprised;
  engine::Handle<SAEffect> monsterHitGroundFall;
  // Declared as SAEffect in spite of the Loop ending, as are the other monsterIdle members, so
  // these cannot be handed over where an SALoop is expected.
  engine::Handle<SAEffect> monsterIdleALoop;
  engine::Handle<SAEffect> monsterIdleBLoop;
  engine::Handle<SAEffect> monsterIdleAngryLoop;
  engine::Handle<SAEffect> monsterIdleBallsDownLoop;
  engine::Handle<SAEffect> monsterIdleBrakerBallDown;
  engine::Handle<SAEffect> monsterIdleHappyLoop;
  engine::Handle<SAEffect> monsterThrowJumpCatch;
  engine::Handle<SAEffect> monsterFallingOverAndGettingUp;
  engine::Handle<SAEffect> monsterPoorEffect;
  engine::Handle<SAEffect> monsterTransformGenA;
  engine::Handle<SAEffect> monsterTransformGenB;
  engine::Handle<SAEffect> monsterTransformGenC;
  engine::Handle<SAEffect> monsterTransformArmGrow;
  engine::Handle<SAEffect> monsterReactionGenHappy;
  engine::Handle<SAEffect> monsterReactionArmHappy;
  engine::Handle<SAEffect> monsterReactionGenAngry;
  engine::Handle<SAEffect> monsterReactionGenIndifferent;

  // Works with any visitor that can be called with a key and a member reference. The member is
  // passed by name, so the visitor may read it or assign to it.
  template <class V>
  void Visit(V& v) {
    // The base class's entries are visited first, then the laboratory's own in the order of
    // declaration.
    SceneAudioHub::Visit(v);
    // Key and member are written out separately and nothing checks that they agree. A line copied
    // without changing both halves would tie one member to another's key.
    v("labAmbience", labAmbience);
    v("mixFlaskEmptyingLook", mixFlaskEmptyingLook);
    v("mixDeletedLoop", mixDeletedLoop);
    v("balloonInflatingLoop", balloonInflatingLoop);
    v("balloonDeflatingLoop", balloonDeflatingLoop);
    v("balloonRollingLoop", balloonRollingLoop);
    v("balloonMovingLoop", balloonMovingLoop);
    v("buttonStart", buttonStart);
    v("buttonStop", buttonStop);
    v("buttonEmptyFlaskLidOpen", buttonEmptyFlaskLidOpen);
    v("buttonEmptyFlaskLidClose", buttonEmptyFlaskLidClose);
    v("buttonMixerPress", buttonMixerPress);
    v("buttonMixerRelease", buttonMixerRelease);
    v("buttonEmptyMixerPress", buttonEmptyMixerPress);
    v("ingredientBounce", ingredientBounce);
    v("ingredientFlowerShot", ingredientFlowerShot);
    v("ingredientFlowerCollide", ingredientFlowerCollide);
    v("ingredientFlowerThrow", ingredientFlowerThrow);
    v("ingredientFlowerPutInMixingFlask", ingredientFlowerPutInMixingFlask);
    v("ingredientJarEyesShot", ingredientJarEyesShot);
    v("ingredientJarEyesCollide", ingredientJarEyesCollide);
    v("ingredientJarEyesDrag", ingredientJarEyesDrag);
    v("ingredientJarEyesThrow", ingredientJarEyesThrow);
    v("ingredientJarEyesPutInMixingFlask", ingredientJarEyesPutInMixingFlask);
    v("ingredientSkullSaltShot", ingredientSkullSaltShot);
    v("ingredientSkullSaltDrag", ingredientSkullSaltDrag);
    v("ingredientSkullSaltThrow", ingredientSkullSaltThrow);
    v("ingredientSkullSaltCollide", ingredientSkullSaltCollide);
    v("ingredientSkullSaltPutMixInFlask", ingredientSkullSaltPutMixInFlask);
    v("ingredientPutDefaultInFlask", ingredientPutDefaultInFlask);
    v("ingredientPutSmokeEffect", ingredientPutSmokeEffect);
    v("mixFlaskTapped", mixFlaskTapped);
    v("mixFlaskWobbelingeffect", mixFlaskWobbelingeffect);
    v("vialDragFromContainer", vialDragFromContainer);
    v("vialCollide", vialCollide);
    v("vialBreak", vialBreak);
    v("vialPour", vialPour);
    v("vialThrow", vialThrow);
    v("balloonInflating", balloonInflating);
    v("balloonCompleted", balloonCompleted);
    v("balloonPickUp", balloonPickUp);
    v("balloonThrow", balloonThrow);
    v("balloonHitMonster", balloonHitMonster);
    // The key keeps the member's spelling; correcting only the string would stop it matching data
    // stored under the present key.
    v("ballonRail", ballonRail);
    v("ballonRailEnd", ballonRailEnd);
    v("MonsterTransformation", MonsterTransformation);
    v("monsterPokeA", monsterPokeA);
    v("monsterPokeB", monsterPokeB);
    v("monsterPokeFightOff", monsterPokeFightOff);
    v("monsterWalkStopRight", monsterWalkStopRight);
    v("monsterrRunStopLeft", monsterrRunStopLeft);
    v("monsterPopdown", monsterPopdown);
    v("monsterPopup", monsterPopup);
    v("monsterHappy", monsterHappy);
    v("monsterSurprised", monsterSurprised);
    v("monsterHitGroundFall", monsterHitGroundFall);
    v("monsterIdleALoop", monsterIdleALoop);
    v("monsterIdleBLoop", monsterIdleBLoop);
    v("monsterIdleAngryLoop", monsterIdleAngryLoop);
    v("monsterIdleBallsDownLoop", monsterIdleBallsDownLoop);
    v("monsterIdleBrakerBallDown", monsterIdleBrakerBallDown);
    v("monsterIdleHappyLoop", monsterIdleHappyLoop);
    v("monsterThrowJumpCatch", monsterThrowJumpCatch);
    v("monsterFallingOverAndGettingUp", monsterFallingOverAndGettingUp);
    v("monsterPoorEffect", monsterPoorEffect);
    v("monsterTransformGenA", monsterTransformGenA);
    v("monsterTransformGenB", monsterTransformGenB);
    v("monsterTransformGenC", monsterTransformGenC);
    v("monsterTransformArmGrow", monsterTransformArmGrow);
    v("monsterReactionGenHappy", monsterReactionGenHappy);
    v("monsterReactionArmHappy", monsterReactionArmHappy);
    v("monsterReactionGenAngry", monsterReactionGenAngry);
    // A member added to the class but not listed here is never shown to the visitor, and its
    // handle keeps its default value.
    v("monsterReactionGenIndifferent", monsterReactionGenIndifferent);
  }
};

}  // namespace zanthe
