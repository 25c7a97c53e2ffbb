/*
 * Carries one touchable part from grab to release and turns touches, taps and beats into sounds,
 * head animations and bone scale. OnTouchStart and OnTouchEnd form a pair: the second clears the
 * bone's touch flag, frees the blocked partner and uses the stored start time to tell a tap.
 * FrameLateUpdate follows the stem's beats, ends the touch of a part that has become unavailable,
 * and then updates position, jiggle and scale. Derived kinds move the part through the target
 * position helpers and write their values with SetTrackObjectValue.
 */
#include "rooms/basement/interaction_instrument.h"

#include "core/save/achievements.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_monster.h"
#include "rooms/basement/basement_monster_animation.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/note_particles.h"

namespace zanthe {
namespace {

// The slot is a member pointer, so callers can name an effect without first checking that the hub
// exists; without a hub nothing plays.
void PlayBankEffect(engine::Handle<SAEffect> BasementAudioHub::*slot, const STTouch* touch) {
  if (const BasementAudioHub* hub = AudioHub::basementAudioHub.Get()) AudioManager::PlayEffect((hub->*slot).Get(), touch);
}

// A zero or negative time makes the change at once rather than dividing by it.
float StepOver(float dt, float time) { return time > 0.0f ? dt / time : 1.0f; }

}  // namespace

// The moved bone must be settled first, since the placement below reads it. The controller's main
// bone wins over a transformRef that is already set, and the own transform is the last resort.
void InteractionInstrument::Initialize() {
  if (BoneControllerObject* bone = boneController.Get(); bone != nullptr && bone->mainBone) {
    transformRef = bone->mainBone;
  }
  if (!transformRef) transformRef = engine::Handle<engine::Transform>(transform());
  if (!col) col = gameObject()->GetComponentInChildren<engine::Collider>();
  if (!jiggleBone) jiggleBone = gameObject()->GetComponentInChildren<JiggleBone>();
  if (transformRef.Get() != transform()) {
    transform()->SetPosition(transformRef->position() + touchPositionOffset);
  }
  FollowBeats();
}

void InteractionInstrument::FollowBeats() {
  // The callback keeps a handle and tests it instead of holding a bare pointer, so a beat that
  // comes after the part is gone calls nothing.
  _beats.Follow(beatInstrument.Get(), [h = engine::Handle<InteractionInstrument>(this)] {
    if (h) h->OnBeat();
  });
}

void InteractionInstrument::Unsetup() {
  _beats.Leave();
  MasterBehaviour::Unsetup();
}

void InteractionInstrument::OnTouchStart() {
  if (InstrumentNoteSequence* notes = touchNotes.Get()) notes->Play();
  if (touchSound == TouchSound::BodyPartGeneral) PlayBankEffect(&BasementAudioHub::bodyPartGeneralGrab, touch.Get());
  if (BoneControllerObject* bone = boneController.Get()) bone->hasTouch = true;
  _touchTimer = 0.0f;
  if (const STTouch* t = touch.Get(); t != nullptr && playTouchMusicParticles && transformRef) {
    const Basement* room = CurrentBasement();
    PlayNoteParticles(room != nullptr ? room->touchMusicalParticles.Get() : nullptr, *t, transformRef->position());
  }
  _touchStartTime = engine::Time::time();
  PlayHeadAnimation(touchStartAnimation.Get());
  // If the partner is being held, its next FrameLateUpdate sees the cleared flag and ends that
  // touch.
  if (InteractionInstrument* blocked = blockInstrumentOnThisTouch.Get()) blocked->isAvailableForTouches = false;
}

// A moving finger brings the part's loop up, a still one lets it fall away.
void InteractionInstrument::OnTouchUpdate() {
  const float dt = engine::Time::deltaTime();
  if (const STTouch* t = touch.Get()) {
    // The comparison is on the squared distance, with 1 as the limit. The multiplier changes by 4
    // per second, so a full rise or fall takes a quarter of a second: at 0.05 s per frame, five
    // steps of 0.2.
    const bool moved = (t->Position - t->PrevPosition).SqrMagnitude() > 1.0f;
    _touchLoopVolumeMultiplier = moved ? engine::Mathf::Min(_touchLoopVolumeMultiplier + 4.0f * dt, 1.0f)
                                       : engine::Mathf::Max(_touchLoopVolumeMultiplier - 4.0f * dt, 0.0f);
  }
  const BasementAudioHub* hub = AudioHub::basementAudioHub.Get();
  if (touchLoopSound == TouchLoopSound::MouthMove && hub != nullptr && transformRef) {
    // The returned source is kept and handed back on the next call. The last argument runs from
    // 0.2 to 1.2 while the multiplier runs from 0 to 1.
    _touchLoopSource = AudioManager::PlayLoop(hub->mouthDraggingLoop.Get(), _touchLoopSource, transformRef->position(),
                                              _touchLoopVolumeMultiplier, _touchLoopVolumeMultiplier + 0.2f);
  }
  _touchTimer += dt;
}

void InteractionInstrument::OnTouchEnd() {
  Tracking::CatchTouches(static_cast<Tracking::FeatureTouches>(bodyPart));
  // The flag makes each part report the achievement at its first release only.
  if (bodyPart == static_cast<int>(Tracking::FeatureTouches::Eyes) && !isAchivEye) {
    Achievements::SetAchievementCompleted(Achievements::AchievementsList::eyballSound);
    isAchivEye = true;
  }
  if (touchSound == TouchSound::BodyPartGeneral) PlayBankEffect(&BasementAudioHub::bodyPartGeneralRelease, touch.Get());
  if (BoneControllerObject* bone = boneController.Get()) bone->hasTouch = false;
  // OnTap is virtual and runs before the end animation is considered, so a short touch can request
  // both animations, the tap's first.
  if (engine::Time::time() - _touchStartTime < STTouch::timeForTap) OnTap();
  const BoneControllerObject* bone = boneController.Get();
  const float moved = bone != nullptr ? bone->amountRepositioned : 0.0f;
  // With the default threshold of -1 a part that has not moved, or has no controller, passes with
  // its amount of 0.
  if (touchEndAnimation && moved > endAnimationBoneRepositionThreshold) PlayHeadAnimation(touchEndAnimation.Get());
  if (InteractionInstrument* blocked = blockInstrumentOnThisTouch.Get()) blocked->isAvailableForTouches = true;
}

void InteractionInstrument::FrameLateUpdate() {
  FollowBeats();  // a song switch puts other markers on the stem
  // The touch is reset last because OnTouchEnd still reads it for the release sound. Without the
  // reset this block would run again each frame while the part is unavailable.
  if (!isAvailableForTouches && touch) {
    OnTouchEnd();
    if (BoneControllerObject* bone = boneController.Get()) bone->hasTouch = false;
    touch.Reset();
  }
  // Skipped when the part is its own moved bone: adding the offset to its own position would push
  // it further every frame.
  if (const engine::Transform* ref = transformRef.Get(); ref != nullptr && ref != transform()) {
    transform()->SetPosition(ref->position() + touchPositionOffset);
  }
  const JiggleBone* jiggle = jiggleBone.Get();
  if (BoneControllerObject* bone = boneController.Get(); bone != nullptr && jiggle != nullptr) {
    const engine::Quaternion r = jiggle->transform()->localRotation();
    // These are raw quaternion components with x and y swapped, not degrees: a turn of 20 degrees
    // about y gives about 0.17 in x.
    bone->jiggleAmount = {r.y, r.x, 0.0f};
  }
  UpdateScale(engine::Time::deltaTime());
}

void InteractionInstrument::OnTap() { PlayHeadAnimation(tapAnimation.Get()); }

// On the head this part belongs to; a part on no head has no one to react.
void InteractionInstrument::PlayHeadAnimation(engine::AnimationClip* clip) const {
  if (clip == nullptr) return;
  const BasementMonster* head = gameObject()->GetComponentInParent<BasementMonster>();
  if (BasementMonsterAnimation* animation = head != nullptr ? head->monsterAnimation.Get() : nullptr) {
    animation->PlayAnimation(clip, false);
  }
}

// Alternating pulses: a beat after an odd count is the first size, after an even one the second.
void InteractionInstrument::OnBeat() {
  _beatScaleT = 0.0f;
  // The count is tested before it goes up, so with the default sizes the first beat pulses at 1
  // and the second at 0.5.
  if (alternateBeatScale) _altBeatScale = _currentBeat % 2 != 0 ? alternatingBeatScale.x : alternatingBeatScale.y;
  ++_currentBeat;
}

// A held part's grow and the beat's pulse, the pulse fading out as the part grows.
void InteractionInstrument::UpdateScale(float dt) {
  BoneControllerObject* bone = boneController.Get();
  if (bone == nullptr || !bone->scaleOnSelection) return;
  _selection.Step(*bone, static_cast<bool>(touch), dt);
  if (beatInstrument) {
    // With the default 0.4 s and frames of 0.02 s this adds 0.05 per frame, so the pulse curve is
    // through after 20 frames and then stays at its end until the next beat.
    _beatScaleT = engine::Mathf::Min(_beatScaleT + StepOver(dt, beatScaleTime), 1.0f);
    // The result feeds the next frame's Lerp, so the selection weight damps the pulse again each
    // frame: at a weight of 0.5 it is halved every time, and at 1 it is gone.
    _beatScaleSmooth =
        engine::Mathf::Lerp(_beatScaleSmooth, beatScalingCurve.Evaluate(_beatScaleT) * _altBeatScale, 10.0f * dt) *
        (1.0f - _selection._scaleWeightT);
  }
  bone->scaleTarget = _selection.Blend() + _beatScaleSmooth;
}

void SelectionScale::Step(const BoneControllerObject& bone, bool held, float dt) {
  const float step = StepOver(dt, bone.scaleTime);
  if (held && _scaleT < 1.0f) {
    _scaleT += step;
    // The weight moves four times as fast as the scale time. With a scaleTime of 0.4 s and frames
    // of 0.02 s it is full after 5 frames, while _scaleT needs 20.
    _scaleWeightT += 4.0f * step;
  } else if (!held && _scaleT > 0.0f) {
    _scaleT -= step;
    _scaleWeightT -= 4.0f * step;
  }
  _smoothScaleT = engine::Mathf::Lerp(_smoothScaleT, _scaleT, 12.0f * dt);
  // Just one of the two scales is evaluated per call. The other keeps its last value, so Blend
  // fades from a standing scale into the moving one.
  if (held) {
    _selectScale = bone.selectionScaleCurve.Evaluate(_smoothScaleT);
  } else {
    _unselectScale = bone.unselectionScaleCurve.Evaluate(_smoothScaleT);
  }
  // Unclamped, a full hold would run the weight up to about 4, and it would have to fall back
  // below 1 before a release had its proper effect.
  _scaleWeightT = engine::Mathf::Clamp01(_scaleWeightT);
}

float SelectionScale::Blend() const { return engine::Mathf::Lerp(_unselectScale, _selectScale, _scaleWeightT); }

void InteractionInstrument::SetTrackObjectValue(InstrumentTrackObject* track, InstrumentValueType type,
                                                float value) const {
  if (track == nullptr) return;
  const float v = value * _touchValueMultiplier;
  switch (type) {
    case InstrumentValueType::Volume: track->SetAudioVolume(v); break;
    case InstrumentValueType::MasterPitch: track->SetMasterPitch(v); break;
    case InstrumentValueType::FlangeDepth: track->SetFlangeDepth(v); break;
    case InstrumentValueType::MuffleBass: track->SetMuffleBass(v); break;
    case InstrumentValueType::MasterHighpass: track->SetMasterHighpass(v); break;
    case InstrumentValueType::MasterLowpass: track->SetMasterLowpass(v); break;
    default: break;
  }
}

// The touch multiplier is left out here, so a part that fades with its touch does not bend the
// clip's pitch.
void InteractionInstrument::SetClipPitchValue(InstrumentTrackObject* track, float pitch) {
  if (track != nullptr) track->SetClipPitch(pitch);
}

engine::Vector3 InteractionInstrument::TargetPosition() const {
  // This is the target, not where the bone is now, so a caller that eases from it eases the target
  // itself. With neither controller nor transform the result is zero.
  if (const BoneControllerObject* bone = boneController.Get()) return bone->targetPosition;
  const engine::Transform* ref = transformRef.Get();
  return ref != nullptr ? ref->localPosition() : engine::Vector3{};
}

void InteractionInstrument::SetTargetPosition(const engine::Vector3& local) {
  if (BoneControllerObject* bone = boneController.Get()) {
    bone->targetPosition = local;
  } else if (engine::Transform* ref = transformRef.Get()) {
    ref->SetLocalPosition(local);
  }
}

// Callers use the difference between two such points as the finger's motion, so they must take a
// fresh first point when a touch starts.
engine::Vector3 InteractionInstrument::WorldTouchPoint() const {
  const STTouch* t = touch.Get();
  return t != nullptr ? t->ScreenPositionAtDepth(TouchDistance) : engine::Vector3{};
}

}  // namespace zanthe
