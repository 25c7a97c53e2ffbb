/*
 * Holds the handles of the cube's sounds in one data asset and declares the functions that play
 * them. A caller names a sound by pointer to member, and the play function applies that pointer to
 * the bank it finds at that moment, so a puzzle needs no bank pointer of its own. A one-shot is
 * started by a single call, while a loop has to be asked for again each frame with the same source
 * handle.
 */
#pragma once
// The cube's sounds, one slot per sound, reached through the room's bank. Every one-shot is
// also written to the log by name, so that a run can be followed from its journal.
#include "engine/scene/data_asset.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"

namespace zanthe {

// The slots are public members of just two handle types, so each fits one of the two
// pointer-to-member aliases below and a new sound needs no play function of its own.
class TopFloorCubeAudioHub : public engine::DataAsset {
  ENGINE_OBJECT(TopFloorCubeAudioHub, engine::DataAsset)

 public:
  using Effect = engine::Handle<SAEffect>;
  using Loop = engine::Handle<SALoop>;

  // The inflate cube starts this and the grab sound together on each accepted tap, both at the
  // pitch of the level just reached.
  Effect inflateCube_inflateEffect;
  // Asked for during deflation while the deflate curve still runs; once the curve has ended, the
  // requests stop although the tick goes on.
  Loop inflateCube_deflateLoop;
  Effect inflateCube_grabEffect;
  // Asked for just in frames where the dragged point still trails the finger, so a finger held
  // still makes no squeak.
  Loop inflateCube_squeekLoop;
  // Started once per burst, because the inflate cube refuses a second explosion until it is
  // activated again.
  Effect inflateCube_explodeEffect;
  Effect unfoldCube_movementEffect, unfoldCube_endingStartEffect, unfoldCube_endingCancelEffect;
  // A loop slot among one-shots: PlayCubeEffect does not compile with it, since the two slot
  // aliases are different pointer types.
  Loop unfoldCube_endingLoop;
  Effect unfoldCube_spitOutBallEffect, unfoldCube_spitOutBallSwooshEffect;
  Effect rythmCube_pickUpPhoneToneEffect, rythmCube_beepEffect, rythmCube_touchPressEffect;
  Effect rythmCube_touchPressReleaseEffect, rythmCube_callNotAnsweredBeepEffect, rythmCube_cancelledCallBeepEffect;
  Effect rythmCube_insideBallJumpEffect, rythmCube_insideBallCancelCallEffect, rythmCube_cubeAppearEffect;
  Effect rythmCube_prepareEndingEffect, rythmCube_endingMoveEffect;
  Loop rythmCube_modemLoop;
  Loop knockCube_receivingMessageLoop;
  Effect knockCube_receivingMessageCancelEffect, knockCube_newMessageNotificationEffect;
  Effect knockCube_messagePlaybackStartEffect;
  Loop knockCube_staticNoiseLoop;
  Effect knockCube_messagePlaybackEndEffect, knockCube_messageBeepEffect, knockCube_playerKnockEffect;
  Effect knockCube_antennaGoingUpEffect;
  Loop knockCube_processingPlayerPatternLoop;
  Effect knockCube_correctPatternEffect, knockCube_incorrectPatternEffect;
  Effect endingSequenceEffect, endingSequence_cakePressEffect, eating_playerEffect, eating_travellerEffect;

  // Hands each slot to the visitor under a key equal to its member name. A new slot needs its line
  // here too; without it a visitor that fills the bank never meets the slot, and an empty slot
  // plays as silence.
  template <class V>
  void Visit(V& v) {
    // The inflate cube passes this same text as the log name when it plays the slot, so the log
    // and the asset keys can be matched by a plain search.
    v("inflateCube_inflateEffect", inflateCube_inflateEffect);
    v("inflateCube_deflateLoop", inflateCube_deflateLoop);
    v("inflateCube_grabEffect", inflateCube_grabEffect);
    // Keys keep the members' spelling, "squeek" here and "rythm" below. Correcting a key alone
    // changes the name under which the visitor knows the slot.
    v("inflateCube_squeekLoop", inflateCube_squeekLoop);
    v("inflateCube_explodeEffect", inflateCube_explodeEffect);
    v("unfoldCube_movementEffect", unfoldCube_movementEffect);
    v("unfoldCube_endingStartEffect", unfoldCube_endingStartEffect);
    v("unfoldCube_endingCancelEffect", unfoldCube_endingCancelEffect);
    v("unfoldCube_endingLoop", unfoldCube_endingLoop);
    v("unfoldCube_spitOutBallEffect", unfoldCube_spitOutBallEffect);
    v("unfoldCube_spitOutBallSwooshEffect", unfoldCube_spitOutBallSwooshEffect);
    v("rythmCube_pickUpPhoneToneEffect", rythmCube_pickUpPhoneToneEffect);
    v("rythmCube_beepEffect", rythmCube_beepEffect);
    v("rythmCube_touchPressEffect", rythmCube_touchPressEffect);
    v("rythmCube_touchPressReleaseEffect", rythmCube_touchPressReleaseEffect);
    v("rythmCube_callNotAnsweredBeepEffect", rythmCube_callNotAnsweredBeepEffect);
    v("rythmCube_cancelledCallBeepEffect", rythmCube_cancelledCallBeepEffect);
    v("rythmCube_insideBallJumpEffect", rythmCube_insideBallJumpEffect);
    v("rythmCube_insideBallCancelCallEffect", rythmCube_insideBallCancelCallEffect);
    v("rythmCube_cubeAppearEffect", rythmCube_cubeAppearEffect);
    v("rythmCube_prepareEndingEffect", rythmCube_prepareEndingEffect);
    v("rythmCube_endingMoveEffect", rythmCube_endingMoveEffect);
    v("rythmCube_modemLoop", rythmCube_modemLoop);
    v("knockCube_receivingMessageLoop", knockCube_receivingMessageLoop);
    v("knockCube_receivingMessageCancelEffect", knockCube_receivingMessageCancelEffect);
    v("knockCube_newMessageNotificationEffect", knockCube_newMessageNotificationEffect);
    v("knockCube_messagePlaybackStartEffect", knockCube_messagePlaybackStartEffect);
    v("knockCube_staticNoiseLoop", knockCube_staticNoiseLoop);
    v("knockCube_messagePlaybackEndEffect", knockCube_messagePlaybackEndEffect);
    v("knockCube_messageBeepEffect", knockCube_messageBeepEffect);
    v("knockCube_playerKnockEffect", knockCube_playerKnockEffect);
    v("knockCube_antennaGoingUpEffect", knockCube_antennaGoingUpEffect);
    v("knockCube_processingPlayerPatternLoop", knockCube_processingPlayerPatternLoop);
    v("knockCube_correctPatternEffect", knockCube_correctPatternEffect);
    v("knockCube_incorrectPatternEffect", knockCube_incorrectPatternEffect);
    v("endingSequenceEffect", endingSequenceEffect);
    v("endingSequence_cakePressEffect", endingSequence_cakePressEffect);
    v("eating_playerEffect", eating_playerEffect);
    v("eating_travellerEffect", eating_travellerEffect);
  }
};

using CubeEffectSlot = engine::Handle<SAEffect> TopFloorCubeAudioHub::*;
using CubeLoopSlot = engine::Handle<SALoop> TopFloorCubeAudioHub::*;

// The cube's bank: the room bank's `cubeAudioHub`; none outside the top floor.
TopFloorCubeAudioHub* CubeAudioHub();
// At the sound's own volume and pitch unless given.
void PlayCubeEffect(CubeEffectSlot slot, const char* name, float pan = 0.0f,
                    float volume = AudioManager::kDefaultVolume, float pitch = AudioManager::kAssetPitch);
// Any effect, written to the log by name first.
void PlayNamedEffect(SAEffect* effect, const char* name, float pan = 0.0f, float volume = AudioManager::kDefaultVolume,
                     float pitch = AudioManager::kAssetPitch);
// Keeps a loop alive for this frame; `source` carries the handle from frame to frame.
void PlayCubeLoop(CubeLoopSlot slot, SASourceHandle& source, float volume = 1.0f,
                  float pitch = AudioManager::kLoopOwnPitch);

}  // namespace zanthe
