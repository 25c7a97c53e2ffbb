#include "rooms/basement/interaction_instrument.h"

#include "core/save/achievements.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/note_particles.h"

namespace zanthe {
namespace {

void PlayBankEffect(engine::Handle<SAEffect> BasementAudioHub::*slot, const STTouch* touch) {
  if (const BasementAudioHub* hub = AudioHub::basementAudioHub.Get()) AudioManager::PlayEffect((hub->*slot).Get(), touch);
}

}  // namespace

void InteractionInstrument::Initialize() {
  if (BoneControllerObject* bone = boneController.Get(); bone != nullptr && bone->mainBone) {
    transformRef = bone->mainBone;
  }
  if (!transformRef) transformRef = engine::Handle<engine::Transform>(transform());
  if (!col) col = gameObject()->GetComponentInChildren<engine::Collider>();
  if (transformRef.Get() != transform()) {
    transform()->SetPosition(transformRef->position() + touchPositionOffset);
  }
}

void InteractionInstrument::OnTouchStart() {
  if (touchSound == TouchSound::BodyPartGeneral) PlayBankEffect(&BasementAudioHub::bodyPartGeneralGrab, touch.Get());
  if (BoneControllerObject* bone = boneController.Get()) bone->hasTouch = true;
  _touchTimer = 0.0f;
  if (const STTouch* t = touch.Get(); t != nullptr && playTouchMusicParticles && transformRef) {
    const Basement* room = CurrentBasement();
    PlayNoteParticles(room != nullptr ? room->touchMusicalParticles.Get() : nullptr, *t, transformRef->position());
  }
  _touchStartTime = engine::Time::time();
  if (InteractionInstrument* blocked = blockInstrumentOnThisTouch.Get()) blocked->isAvailableForTouches = false;
}

// A moving finger brings the part's loop up, a still one lets it fall away.
void InteractionInstrument::OnTouchUpdate() {
  const float dt = engine::Time::deltaTime();
  if (const STTouch* t = touch.Get()) {
    const bool moved = (t->Position - t->PrevPosition).SqrMagnitude() > 1.0f;
    _touchLoopVolumeMultiplier = moved ? engine::Mathf::Min(_touchLoopVolumeMultiplier + 4.0f * dt, 1.0f)
                                       : engine::Mathf::Max(_touchLoopVolumeMultiplier - 4.0f * dt, 0.0f);
  }
  const BasementAudioHub* hub = AudioHub::basementAudioHub.Get();
  if (touchLoopSound == TouchLoopSound::MouthMove && hub != nullptr && transformRef) {
    _touchLoopSource = AudioManager::PlayLoop(hub->mouthDraggingLoop.Get(), _touchLoopSource, transformRef->position(),
                                              _touchLoopVolumeMultiplier, _touchLoopVolumeMultiplier + 0.2f);
  }
  _touchTimer += dt;
}

void InteractionInstrument::OnTouchEnd() {
  Tracking::CatchTouches(static_cast<Tracking::FeatureTouches>(bodyPart));
  if (bodyPart == static_cast<int>(Tracking::FeatureTouches::Eyes) && !isAchivEye) {
    Achievements::SetAchievementCompleted(Achievements::AchievementsList::eyballSound);
    isAchivEye = true;
  }
  if (touchSound == TouchSound::BodyPartGeneral) PlayBankEffect(&BasementAudioHub::bodyPartGeneralRelease, touch.Get());
  if (BoneControllerObject* bone = boneController.Get()) bone->hasTouch = false;
  if (engine::Time::time() - _touchStartTime < STTouch::timeForTap) OnTap();
  if (InteractionInstrument* blocked = blockInstrumentOnThisTouch.Get()) blocked->isAvailableForTouches = true;
}

void InteractionInstrument::FrameLateUpdate() {
  if (!isAvailableForTouches && touch) {
    OnTouchEnd();
    if (BoneControllerObject* bone = boneController.Get()) bone->hasTouch = false;
    touch.Reset();
  }
  if (const engine::Transform* ref = transformRef.Get(); ref != nullptr && ref != transform()) {
    transform()->SetPosition(ref->position() + touchPositionOffset);
  }
}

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

void InteractionInstrument::SetClipPitchValue(InstrumentTrackObject* track, float pitch) {
  if (track != nullptr) track->SetClipPitch(pitch);
}

engine::Vector3 InteractionInstrument::TargetPosition() const {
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

engine::Vector3 InteractionInstrument::WorldTouchPoint() const {
  const STTouch* t = touch.Get();
  return t != nullptr ? t->ScreenPositionAtDepth(TouchDistance) : engine::Vector3{};
}

}  // namespace zanthe
