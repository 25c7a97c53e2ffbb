/*
 * Holds authored handles and curves next to the run-time state worked out from them each frame.
 * Visit names the authored half only, and copying goes through CopyFields because the owned
 * material copies cannot be copied member by member. The owner drives Init, Setup, Tick and
 * Unsetup, while the beat arrives separately through the subscription and changes only the beat
 * count and the progression.
 */
#pragma once
// Makes the creature sprites answer the song and the singing head: the beat progression and
// the pitch drive them, the cave singers follow one eye, the ghosts the other, and the dancers
// the ears, which fade them in and feed their shaders how far each part is stretched.
#include <memory>

#include "core/rails/auto_increment_spline_time.h"
#include "engine/math/animation_curve.h"
#include "engine/render/material.h"
#include "engine/scene/field_copy.h"
#include "rooms/basement/beat_subscription.h"
#include "rooms/basement/bone_controller_object.h"
#include "rooms/basement/creature_sprite_sub_component.h"
#include "rooms/basement/instrument_track_object.h"
#include "rooms/basement/interaction_instrument_drag.h"
#include "rooms/basement/interaction_instrument_eye.h"

namespace zanthe {

// Named here only as template arguments, so declarations are enough; the .cpp includes the full
// types because it uses their members.
class BasementSpriteManager;
class BasementMonsterInteraction;

// Without Init the interaction handle stays empty, so Tick never gets as far as writing shaders
// with property ids that were not looked up.
class SpriteMusicController : public CreatureSpriteSubComponent<BasementSpriteManager> {
 public:
  // May be changed directly, as Tick follows whatever is set here every frame; SetBeatInstrument
  // joins the new one at once.
  engine::Handle<InstrumentTrackObject> beatInstrument;
  engine::Handle<InstrumentTrackObject> pitchInstrument;
  // The four materials are only sources for the copies made in Init. Later changes to them do not
  // reach the copies, and the shader values show only on what draws with the copies.
  engine::Handle<engine::Material> caveElfMaterial;
  engine::Handle<engine::Material> ghostMaterial;
  engine::Handle<engine::Material> foregroundDancerMaterial;
  engine::Handle<engine::Material> foregroundDancerMaterial02;
  // The two eyes: stretching them feeds the singers' and the ghosts' curves, and both together
  // count towards the achievement.
  engine::Handle<IntereactionInstrumentEye> caveElfInstrument;
  engine::Handle<IntereactionInstrumentEye> ghostInstrument;
  engine::Handle<InteractionInstrumentDrag> foregroundDancerInstrument;
  engine::Handle<InteractionInstrumentDrag> foregroundDancerInstrument02;
  // Where these are none, the matching part's own touch and pull stand in (a head without a rig).
  engine::Handle<BoneControllerObject> caveElfBoneController;
  engine::Handle<BoneControllerObject> ghostBoneController;
  engine::Handle<BoneControllerObject> foregroundDancerBoneController;
  engine::Handle<BoneControllerObject> foregroundDancerBoneController02;
  // Scales the rise of the beat progression. At pitch 1 two beats last 120 / bpm seconds, so the
  // value reaches 0.8 between resets at any tempo; 1.0 would just fill it.
  float beatCorrectionMultiplier = 0.8f;
  // Read over the part's stretch past its clamp, not over time. Both dancer kinds share one set of
  // curves, each with its own ear's stretch.
  engine::AnimationCurve caveElfHeadbobCurve, ghostHeadbobCurve, foregroundDancerHeadbobCurve;
  engine::AnimationCurve caveElfInflateCurve, ghostInflateCurve, foregroundDancerInflateCurve;
  engine::AnimationCurve caveElfNodingCurve, ghostNodingCurve, foregroundDancerNodingCurve;
  // Gives a path speed from the mean stretch of the two ears.
  engine::AnimationCurve foregroundDancerSplineTimeCurve;
  engine::AnimationCurve ghostSplineTimeCurve;
  engine::Handle<AutoIncrementSplineTime> foregroundDancerSplineTime;
  engine::Handle<AutoIncrementSplineTime> ghostSplineTime;
  engine::AnimationCurve foregroundDancerSineMoveCurve;

  // The material copies, alphas and beat state have no entry here, as they are run-time state.
  template <class V>
  void Visit(V& v) {
    v("beatInstrument", beatInstrument);
    v("pitchInstrument", pitchInstrument);
    v("caveElfMaterial", caveElfMaterial);
    v("ghostMaterial", ghostMaterial);
    v("foregroundDancerMaterial", foregroundDancerMaterial);
    v("foregroundDancerMaterial02", foregroundDancerMaterial02);
    v("caveElfInstrument", caveElfInstrument);
    v("ghostInstrument", ghostInstrument);
    v("foregroundDancerInstrument", foregroundDancerInstrument);
    v("foregroundDancerInstrument02", foregroundDancerInstrument02);
    v("caveElfBoneController", caveElfBoneController);
    v("ghostBoneController", ghostBoneController);
    v("foregroundDancerBoneController", foregroundDancerBoneController);
    v("foregroundDancerBoneController02", foregroundDancerBoneController02);
    v("beatCorrectionMultiplier", beatCorrectionMultiplier);
    v("caveElfHeadbobCurve", caveElfHeadbobCurve);
    v("ghostHeadbobCurve", ghostHeadbobCurve);
    v("foregroundDancerHeadbobCurve", foregroundDancerHeadbobCurve);
    v("caveElfInflateCurve", caveElfInflateCurve);
    v("ghostInflateCurve", ghostInflateCurve);
    v("foregroundDancerInflateCurve", foregroundDancerInflateCurve);
    v("caveElfNodingCurve", caveElfNodingCurve);
    v("ghostNodingCurve", ghostNodingCurve);
    v("foregroundDancerNodingCurve", foregroundDancerNodingCurve);
    v("foregroundDancerSplineTimeCurve", foregroundDancerSplineTimeCurve);
    v("ghostSplineTimeCurve", ghostSplineTimeCurve);
    v("foregroundDancerSplineTime", foregroundDancerSplineTime);
    v("ghostSplineTime", ghostSplineTime);
    v("foregroundDancerSineMoveCurve", foregroundDancerSineMoveCurve);
  }

  SpriteMusicController() = default;
  // A copy takes the authored data only; its own run-time state starts afresh.
  SpriteMusicController(const SpriteMusicController& other) : CreatureSpriteSubComponent(other) { *this = other; }
  // The target's material copies are not replaced. A newly copied controller has none until its
  // own Init runs.
  SpriteMusicController& operator=(const SpriteMusicController& other) {
    if (this != &other) engine::CopyFields(other, *this);
    return *this;
  }

  void Init() override;
  void Setup() override;
  void Tick() override;
  void Unsetup() override;

  // Called by the beat subscription, once for each beat it reports.
  void OnBeat();
  void SetBeatInstrument(InstrumentTrackObject* instrument);
  // The pitch as of the last Tick, and 1 before a pitch instrument has been read.
  float GetCurrentPitch() const { return _currentPitch; }

  // The controller keeps ownership of these four. They are null before Init and where the authored
  // material is none, so callers must check.
  engine::Material* caveElfMatInstance() const { return _caveElfMatInstance.get(); }
  engine::Material* ghostMatInstance() const { return _ghostMatInstance.get(); }
  engine::Material* foregroundDancerMatInstance() const { return _foregroundDancerMatInstance.get(); }
  engine::Material* foregroundDancerMatInstance02() const { return _foregroundDancerMatInstance02.get(); }

  // Start at 0 like the alpha Init writes to the copies, so the first fade begins from unseen.
  float _ghostMatAlpha = 0.0f;
  float _foregroundDancerMatAlpha = 0.0f;
  float _foregroundDancerMatAlpha02 = 0.0f;
  // Carried from frame to frame, as each step starts from the last smoothed speed.
  float _smoothForegroundDancerSplineSpeed = 0.0f;
  // Not reset when the beat instrument changes, so the odd and even beats carry on from the old
  // count.
  int _currentBeat = 0;
  // Stays within 0..1.
  float _beatProgression = 0.0f;
  float _currentPitch = 1.0f;
  // Read in Setup and set on completion, which spares asking the achievements every frame.
  bool _isGhostRainbowCompleted = false;
  // Setup does not clear these two, so progress lasts as long as the controller.
  bool _hasDraggedBothEyes = false;
  bool _hasDraggedBothEars = false;
  // Head bob, inflate and nodding of the singers, the ghosts and the two dancer kinds.
  float _caveElfHeadbob = 0.0f, _caveElfInflate = 0.0f, _caveElfNoding = 0.0f;
  float _ghostHeadbob = 0.0f, _ghostInflate = 0.0f, _ghostNoding = 0.0f;
  float _dancerHeadbob = 0.0f, _dancerInflate = 0.0f, _dancerNoding = 0.0f;
  float _dancerHeadbob02 = 0.0f, _dancerInflate02 = 0.0f, _dancerNoding02 = 0.0f;

 private:
  void FollowBeats();
  // Const although it changes an alpha, because the alpha comes in by reference.
  void FadeAlpha(float& alpha, const BoneControllerObject* bone, const InteractionInstrumentDrag* part, float dt) const;
  void CheckGhostRainbow(float e1, float e2, float a1, float a2);
  void WriteShaders() const;
  void SetSplineSpeeds(float e2, float a1, float a2, float dt);

  std::unique_ptr<engine::Material> _caveElfMatInstance;
  std::unique_ptr<engine::Material> _ghostMatInstance;
  std::unique_ptr<engine::Material> _foregroundDancerMatInstance;
  std::unique_ptr<engine::Material> _foregroundDancerMatInstance02;
  int _beatProgressionId = 0, _alphaId = 0, _headbobId = 0, _inflateId = 0, _nodingId = 0;
  // Looked up once in Init and tested on every Tick.
  engine::Handle<BasementMonsterInteraction> _monsterInteractionRef;
  BeatSubscription _beats;
  bool _initialised = false;
};

}  // namespace zanthe
