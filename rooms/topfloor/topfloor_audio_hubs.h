/*
 * Holds the sounds of two scenes as plain data: nothing here plays anything. Each class keeps its
 * sounds as public handles and passes them one by one, with their names, to whatever visitor calls
 * Visit. The room's bank does not hold the tea machine's sounds itself but points to a separate
 * asset that does, and to another for the cube. Both scene banks let SceneAudioHub visit its part
 * before their own. A new sound needs both a field and a line in Visit, since a visitor learns of
 * these fields only through those calls.
 */
#pragma once
// The sound banks of the top floor and the top-floor corridor.
#include "kits/audio/audio_hub.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"

namespace zanthe {

// The tea machine's sounds in the room's bank. The glasses' come first; the machine's own steps
// bring theirs.
class TopFloorTeaMachineSoundFx : public engine::DataAsset {
  ENGINE_OBJECT(TopFloorTeaMachineSoundFx, engine::DataAsset)

 public:
  using Effect = engine::Handle<SAEffect>;
  // The prefix before the underscore groups the sounds by machine step. Visit goes through them in
  // the order they are declared, which makes a forgotten one easy to spot.
  Effect pouring_glassesJumpOffTopOfMachineEffect, pouring_glassesHitEffect, pouring_glassesFlipEffect;
  Effect pouring_glassesLiquidFillEffect, pouring_glassesTouchPressEffect, pouring_glassesTouchReleaseEffect;
  Effect opening_appearEffect, opening_touchPressEffect, opening_touchReleaseEffect;
  Effect pumping_touchPressEffect, pumping_touchReleaseEffect;
  // alignedSegments_indicationEndEffect and alignedIndicationEndEffect are two separate sounds
  // with a key each, despite the similar names.
  Effect alignedSegments_indicationStartEffect, alignedSegments_indicationEndEffect, alignedIndicationEndEffect;
  Effect segment_plopEffect;
  Effect pumping_appearEffect, pumping_pumpingDownEffect, pumping_pumpingUpEffect, pumping_pumpPositiveFeedbackEffect;
  Effect pouring_hideMachineEffect;

  // The fields go in by reference, so a visitor can fill them as well as read them. The keys are
  // plain strings that the compiler does not check: renaming a field leaves its key as it was.
  template <class V>
  void Visit(V& v) {
    v("pouring_glassesJumpOffTopOfMachineEffect", pouring_glassesJumpOffTopOfMachineEffect);
    v("pouring_glassesHitEffect", pouring_glassesHitEffect);
    v("pouring_glassesFlipEffect", pouring_glassesFlipEffect);
    v("pouring_glassesLiquidFillEffect", pouring_glassesLiquidFillEffect);
    v("pouring_glassesTouchPressEffect", pouring_glassesTouchPressEffect);
    v("pouring_glassesTouchReleaseEffect", pouring_glassesTouchReleaseEffect);
    v("opening_appearEffect", opening_appearEffect);
    v("opening_touchPressEffect", opening_touchPressEffect);
    v("opening_touchReleaseEffect", opening_touchReleaseEffect);
    v("pumping_touchPressEffect", pumping_touchPressEffect);
    v("pumping_touchReleaseEffect", pumping_touchReleaseEffect);
    v("alignedSegments_indicationStartEffect", alignedSegments_indicationStartEffect);
    v("alignedSegments_indicationEndEffect", alignedSegments_indicationEndEffect);
    v("alignedIndicationEndEffect", alignedIndicationEndEffect);
    v("segment_plopEffect", segment_plopEffect);
    v("pumping_appearEffect", pumping_appearEffect);
    v("pumping_pumpingDownEffect", pumping_pumpingDownEffect);
    v("pumping_pumpingUpEffect", pumping_pumpingUpEffect);
    v("pumping_pumpPositiveFeedbackEffect", pumping_pumpPositiveFeedbackEffect);
    v("pouring_hideMachineEffect", pouring_hideMachineEffect);
  }
};

class TopFloorAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(TopFloorAudioHub, SceneAudioHub)

 public:
  using Effect = engine::Handle<SAEffect>;
  using Loop = engine::Handle<SALoop>;

  // Effects and loops have different handle types, so turning one kind of sound into the other
  // means changing the field's type here and the code that plays it.
  Effect selectorChangeShapeEffect, selectorSpinClickEffect, selectorAppearEffect;
  Loop selectorSpinLoop;
  // selectorSelectGoingDown has no Effect ending, and neither has traveler_patternAppear below;
  // their keys leave it out too.
  Effect selectorTouchPressEffect, selectorTouchReleaseEffect, selectorSelectShapeEffect, selectorSelectGoingDown;
  Loop selectorShapeRibbonAppearLoop;
  // Opening has one sound for each of two causes and closing has a single one, so the code that
  // opens the window must know why it does.
  Effect room_windowOpenWhenSelectingObjectEffect, room_windowOpenAtStartOfEndingSequenceEffect, room_windowCloseEffect;
  Effect plate_activateDueToWaitingForObjectPlacementEffect, plate_activateDueToObjectPlacementEffect;
  Effect plate_deactivateDueToObjectRemovalEffect, plate_touchPressEffect, plate_touchReleaseEffect;
  Loop traveler_eatingLoop;
  Effect traveler_eyesOutEffect, traveler_eyesInEffect, traveler_patternAppear;
  // Confetti has an effect and a loop, held and visited separately; setting one does not supply
  // the other.
  Effect confettiEffect;
  Loop confettiLoop;
  // Visit passes on this handle only. The machine's own fields are reached through the Visit of
  // the asset it points to.
  engine::Handle<TopFloorTeaMachineSoundFx> teaMachine;
  // The cube's own bank; its class comes with the cube.
  engine::Handle<engine::DataAsset> cubeAudioHub;

  template <class V>
  void Visit(V& v) {
    // Without this call a visitor would miss what SceneAudioHub itself exposes.
    SceneAudioHub::Visit(v);
    v("selectorChangeShapeEffect", selectorChangeShapeEffect);
    v("selectorSpinClickEffect", selectorSpinClickEffect);
    v("selectorAppearEffect", selectorAppearEffect);
    v("selectorSpinLoop", selectorSpinLoop);
    v("selectorTouchPressEffect", selectorTouchPressEffect);
    v("selectorTouchReleaseEffect", selectorTouchReleaseEffect);
    v("selectorSelectShapeEffect", selectorSelectShapeEffect);
    v("selectorSelectGoingDown", selectorSelectGoingDown);
    v("selectorShapeRibbonAppearLoop", selectorShapeRibbonAppearLoop);
    v("room_windowOpenWhenSelectingObjectEffect", room_windowOpenWhenSelectingObjectEffect);
    v("room_windowOpenAtStartOfEndingSequenceEffect", room_windowOpenAtStartOfEndingSequenceEffect);
    v("room_windowCloseEffect", room_windowCloseEffect);
    v("plate_activateDueToWaitingForObjectPlacementEffect", plate_activateDueToWaitingForObjectPlacementEffect);
    v("plate_activateDueToObjectPlacementEffect", plate_activateDueToObjectPlacementEffect);
    v("plate_deactivateDueToObjectRemovalEffect", plate_deactivateDueToObjectRemovalEffect);
    v("plate_touchPressEffect", plate_touchPressEffect);
    v("plate_touchReleaseEffect", plate_touchReleaseEffect);
    v("traveler_eatingLoop", traveler_eatingLoop);
    v("traveler_eyesOutEffect", traveler_eyesOutEffect);
    v("traveler_eyesInEffect", traveler_eyesInEffect);
    v("traveler_patternAppear", traveler_patternAppear);
    v("confettiEffect", confettiEffect);
    v("confettiLoop", confettiLoop);
    v("teaMachine", teaMachine);
    // Goes in as a plain DataAsset handle, so code that wants the cube's sounds must first convert
    // it to the concrete class.
    v("cubeAudioHub", cubeAudioHub);
  }
};

class TopFloorCorridorAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(TopFloorCorridorAudioHub, SceneAudioHub)

 public:
  // Three loops and four effects; the corridor shares no fields with the room's bank beyond those
  // of SceneAudioHub.
  engine::Handle<SALoop> windAmbience, downstairsAmbience, creakingWallLoop;
  engine::Handle<SAEffect> starScopeUp, starScopeDown, moonCaseTouch, starSignTouch;

  template <class V>
  void Visit(V& v) {
    // As in the room's bank, the base part goes first and must not be dropped.
    SceneAudioHub::Visit(v);
    v("windAmbience", windAmbience);
    v("downstairsAmbience", downstairsAmbience);
    v("creakingWallLoop", creakingWallLoop);
    v("starScopeUp", starScopeUp);
    v("starScopeDown", starScopeDown);
    v("moonCaseTouch", moonCaseTouch);
    v("starSignTouch", starSignTouch);
  }
};

}  // namespace zanthe
