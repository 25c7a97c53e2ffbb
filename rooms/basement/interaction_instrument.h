#pragma once
// One touchable part of the singing head played as an instrument: the head's interaction hands
// it a touch, and once per frame after animation it moves its bone and writes what its pull
// sounds like into the song's stems. The kinds fill in the hooks.
#include "engine/animation/animation_clip.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "effects/jiggle_bone.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_source.h"
#include "kits/touch/held_touch.h"
#include "platform/tracking.h"
#include "rooms/basement/beat_subscription.h"
#include "rooms/basement/bone_controller_object.h"
#include "rooms/basement/instrument_note_sequence.h"
#include "rooms/basement/instrument_track_object.h"

namespace zanthe {

// The grow-when-held scale of one controlled bone: its time runs up while held and back while
// free, and the weight blends the unselected scale into the selected one.
struct SelectionScale {
  float _scaleT = 0.0f;
  float _smoothScaleT = 0.0f;
  float _scaleWeightT = 0.0f;
  float _selectScale = 0.0f;
  float _unselectScale = 0.0f;

  void Step(const BoneControllerObject& bone, bool held, float dt);
  float Blend() const;
};

class InteractionInstrument : public MasterBehaviour {
  ENGINE_OBJECT(InteractionInstrument, MasterBehaviour)

 public:
  enum class InstrumentValueType : int {
    None = 0, Volume = 1, MasterPitch = 2, FlangeDepth = 3, MuffleBass = 4, MasterHighpass = 5, MasterLowpass = 6
  };
  ENGINE_NESTED_ENUM_NAMES(InstrumentValueType, {InstrumentValueType::None, "None"},
                           {InstrumentValueType::Volume, "Volume"}, {InstrumentValueType::MasterPitch, "MasterPitch"},
                           {InstrumentValueType::FlangeDepth, "FlangeDepth"},
                           {InstrumentValueType::MuffleBass, "MuffleBass"},
                           {InstrumentValueType::MasterHighpass, "MasterHighpass"},
                           {InstrumentValueType::MasterLowpass, "MasterLowpass"})

  enum class TouchSound : int { None = 0, BodyPartGeneral = 1 };
  ENGINE_NESTED_ENUM_NAMES(TouchSound, {TouchSound::None, "None"}, {TouchSound::BodyPartGeneral, "BodyPartGeneral"})
  enum class TouchLoopSound : int { None = 0, MouthMove = 1 };
  ENGINE_NESTED_ENUM_NAMES(TouchLoopSound, {TouchLoopSound::None, "None"}, {TouchLoopSound::MouthMove, "MouthMove"})

  // The depth at which touches meet the world; the head sets it to its camera distance.
  static inline float TouchDistance = 20.0f;

  bool isAvailableForTouches = true;
  engine::Handle<InstrumentTrackObject> trackObject;
  engine::AnimationCurve curveValue;
  InstrumentValueType valueType = InstrumentValueType::Volume;
  engine::Handle<InstrumentTrackObject> secondaryTrackObject;
  engine::AnimationCurve secondaryCurveValue;
  InstrumentValueType secondaryValueType = InstrumentValueType::Volume;
  engine::Handle<InstrumentTrackObject> thirdTrackObject;
  engine::AnimationCurve thirdCurveValue;
  engine::AnimationCurve thirdClipPitchValue;
  InstrumentValueType thirdValueType = InstrumentValueType::Volume;
  bool fadeOutFirstTrack = true;
  bool fadeOutSecondTrack = true;
  engine::Handle<engine::Transform> transformRef;  // the moved bone; the controller's bone, else this
  engine::Handle<BoneControllerObject> boneController;
  engine::Handle<engine::Collider> col;  // the first collider among the children when unset
  engine::Handle<JiggleBone> jiggleBone;  // the first among the children when unset
  engine::Vector3 touchPositionOffset;
  bool receiveTouchByDistance = true;
  bool onlyPlaysInstrumentOnTouch = false;
  bool playTouchMusicParticles = true;
  TouchSound touchSound = TouchSound::None;          // grab and release sounds
  TouchLoopSound touchLoopSound = TouchLoopSound::None;  // a loop while the finger moves
  engine::Handle<InteractionInstrument> blockInstrumentOnThisTouch;
  float endAnimationBoneRepositionThreshold = -1.0f;
  int bodyPart = static_cast<int>(Tracking::FeatureTouches::Ears);  // the feature counted at each release
  engine::Handle<InstrumentNoteSequence> touchNotes;  // one note per touch
  engine::Handle<engine::AnimationClip> touchStartAnimation, touchEndAnimation, tapAnimation;  // head reactions
  engine::Handle<InstrumentTrackObject> beatInstrument;
  engine::AnimationCurve beatScalingCurve;
  float beatScaleTime = 0.4f;
  bool alternateBeatScale = false;
  engine::Vector2 alternatingBeatScale{0.5f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v("isAvailableForTouches", isAvailableForTouches);
    v("trackObject", trackObject);
    v("curveValue", curveValue);
    v("valueType", valueType);
    v("secondaryTrackObject", secondaryTrackObject);
    v("secondaryCurveValue", secondaryCurveValue);
    v("secondaryValueType", secondaryValueType);
    v("thirdTrackObject", thirdTrackObject);
    v("thirdCurveValue", thirdCurveValue);
    v("thirdClipPitchValue", thirdClipPitchValue);
    v("thirdValueType", thirdValueType);
    v("fadeOutFirstTrack", fadeOutFirstTrack);
    v("fadeOutSecondTrack", fadeOutSecondTrack);
    v("transformRef", transformRef);
    v("boneController", boneController);
    v("col", col);
    v("jiggleBone", jiggleBone);
    v("touchPositionOffset", touchPositionOffset);
    v("receiveTouchByDistance", receiveTouchByDistance);
    v("onlyPlaysInstrumentOnTouch", onlyPlaysInstrumentOnTouch);
    v("playTouchMusicParticles", playTouchMusicParticles);
    v("touchSound", touchSound);
    v("touchLoopSound", touchLoopSound);
    v("blockInstrumentOnThisTouch", blockInstrumentOnThisTouch);
    v("endAnimationBoneRepositionThreshold", endAnimationBoneRepositionThreshold);
    v("bodyPart", bodyPart);
    v("touchNotes", touchNotes);
    v("touchStartAnimation", touchStartAnimation);
    v("touchEndAnimation", touchEndAnimation);
    v("tapAnimation", tapAnimation);
    v("beatInstrument", beatInstrument);
    v("beatScalingCurve", beatScalingCurve);
    v("beatScaleTime", beatScaleTime);
    v("alternateBeatScale", alternateBeatScale);
    v("alternatingBeatScale", alternatingBeatScale);
  }

  void Unsetup() override;

  virtual void Initialize();
  virtual void OnTouchStart();
  virtual void OnTouchUpdate();
  virtual void OnTouchEnd();
  virtual void OnTap();
  virtual void FrameLateUpdate();
  virtual void OnBeat();
  virtual void BrainReset() {}

  // value x the touch multiplier into the field `type` picks; None, unknown types and a missing
  // track write nothing.
  void SetTrackObjectValue(InstrumentTrackObject* track, InstrumentValueType type, float value) const;
  static void SetClipPitchValue(InstrumentTrackObject* track, float pitch);

  HeldTouch touch;
  float _touchValueMultiplier = 1.0f;
  float _touchLoopVolumeMultiplier = 0.0f;
  float _touchTimer = 0.0f;
  bool isAchivEye = false;
  float _beatScaleT = 0.0f;
  float _beatScaleSmooth = 0.0f;
  int _currentBeat = 0;
  float _altBeatScale = 1.0f;
  SelectionScale _selection;

 protected:
  // Where the moved bone should go: the controller's target, else the bone itself (a part with
  // no rig moves its own transform).
  engine::Vector3 TargetPosition() const;
  void SetTargetPosition(const engine::Vector3& local);
  engine::Vector3 WorldTouchPoint() const;
  void PlayHeadAnimation(engine::AnimationClip* clip) const;

 private:
  float _touchStartTime = 0.0f;
  void FollowBeats();
  void UpdateScale(float dt);

  SASourceHandle _touchLoopSource;
  BeatSubscription _beats;
};

}  // namespace zanthe
