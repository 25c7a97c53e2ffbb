/*
 * Plays the teeth as notes and moves them under the finger. Setup ties each tooth to a bone, gives
 * it a collider and an audio source, and hides it; SwitchToPlayableTeeth brings the teeth out.
 * Touch calls only set flags and start notes, while LateTick turns those flags into volume and
 * tilt, so a tooth keeps fading and tilting back after the finger has left. A tooth's flag says
 * the finger is on it now; its held touch outlasts that until release.
 */
#include "rooms/basement/teeth_player.h"

#include <algorithm>
#include <limits>

#include "engine/platform/application.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/rigidbody.h"
#include "rooms/basement/basement_monster.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_song_sequencer.h"
#include "rooms/basement/bone_control_manager.h"
#include "rooms/basement/note_particles.h"

namespace zanthe {
namespace {

constexpr float kHitDistance = 100.0f;
// Full volume is gone in a quarter of a second.
constexpr float kFadePerSecond = 4.0f;
const engine::Vector3 kColliderGrowth{0.1f, 0.15f, 0.0f};

// The head above this object is asked first. If there is none, or it has no hookup, the room's rig
// is used.
const BasementMonsterBoneHookup* FindHookup(const engine::GameObject& near) {
  if (const BasementMonster* head = near.GetComponentInParent<BasementMonster>()) {
    if (const BasementMonsterBoneHookup* hookup = head->monsterBoneHookup.Get()) return hookup;
  }
  if (const Basement* room = CurrentBasement()) {
    if (const BoneControlManager* rig = room->boneControlManager.Get()) return rig->boneHookup.Get();
  }
  return nullptr;
}

}  // namespace

void PlayableTooth::Initialize(TeethPlayer& player, const BasementMonsterBoneHookup* hookup,
                               engine::GameObject* sourceHost, engine::Transform* parent, float pan,
                               const engine::Vector3& tiltAxis) {
  _teethPlayer = &player;
  // A hookup set on the tooth wins; the name is parsed only when that is none.
  const BoneHookupEnum id = toothHookup != BoneHookupEnum::none ? toothHookup : ParseHookupEnum(toothName);
  engine::Transform* bone = hookup != nullptr ? hookup->GetBone(id) : nullptr;
  // Leaves before any handle is set. The other methods test those handles, so such a tooth is
  // never hit or shown.
  if (bone == nullptr) return;
  toothTransform = bone;
  toothGO = bone->gameObject();
  if (parent != nullptr) bone->SetParent(parent, true);
  engine::GameObject* go = bone->gameObject();
  // Added by code, the box takes its size from the tooth's mesh as it wakes.
  engine::BoxCollider* box = go->GetComponent<engine::BoxCollider>();
  if (box == nullptr) box = go->AddComponent<engine::BoxCollider>();
  // Makes the tooth easier to hit: a box of 1 by 1 by 1 becomes 1.1 by 1.15 by 1.
  box->SetSize(box->size() + kColliderGrowth);
  toothCollider = box;
  engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
  if (body == nullptr) body = go->AddComponent<engine::Rigidbody>();
  // Kinematic and without gravity, the body follows its transform and physics does not move it.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  if (sourceHost != nullptr) {
    engine::AudioSource* source = sourceHost->AddComponent<engine::AudioSource>();
    source->SetClip(toothNote.Get());
    // With no spatial blend the note is flat, so its place in the row is heard through the pan
    // alone.
    source->SetSpatialBlend(0.0f);
    source->SetPanStereo(pan);
    source->SetPlayOnAwake(false);
    source->SetOutputAudioMixerGroup(player.mixerGroup.Get());
    _audioSource = source;
  }
  // Read after the change of parent, since a local rotation is relative to the parent.
  _initialRotation = bone->localRotation();
  _rotationDirection = tiltAxis;
  go->SetActive(false);
}

bool PlayableTooth::IsHitBy(const STTouch& touch) const {
  const engine::BoxCollider* box = toothCollider.Get();
  engine::RaycastHit hit;
  return box != nullptr && box->Raycast(touch.ToRay(), hit, kHitDistance);
}

bool PlayableTooth::TryPlayNote(const STTouch& touch) {
  if (!IsHitBy(touch)) {
    // The touch stays held on a miss. That tells a finger sliding back on from a new one below.
    _hasTouchOnNote = false;
    return false;
  }
  engine::AudioSource* source = _audioSource.Get();
  bool started = false;
  if (!_touch || !_hasTouchOnNote) {
    // A finger that slides back while the note still fades finds it playing and does not start it
    // again; once the fade has stopped it, the note starts anew.
    if (source != nullptr && !source->isPlaying()) {
      source->Play();
      started = true;
    }
    // A new finger always starts from the beginning, even over a note that is still fading out.
    if (!_touch && source != nullptr) {
      source->SetTime(0.0f);
      source->Play();
      started = true;
    }
    _hasTouchOnNote = true;
    _touch.Hold(const_cast<STTouch*>(&touch));
  }
  // Each hit brings the volume back to full, undoing a fade that had begun.
  _touchVelocity = 1.0f;
  if (source != nullptr) source->SetVolume(1.0f);
  return started;
}

void PlayableTooth::TryRemoveTouch(const STTouch& touch) {
  // Another finger's release must not end this tooth's note.
  if (!_touch.Is(&touch)) return;
  _touch.Reset();
  _hasTouchOnNote = false;
}

void PlayableTooth::LateUpdate(float dt, const TeethPlayer& player) {
  engine::AudioSource* source = _audioSource.Get();
  if (_hasTouchOnNote && !_touch) _hasTouchOnNote = false;  // its finger went without a release
  if (_hasTouchOnNote) {
    _touchVelocity = 1.0f;
  } else {
    _touchVelocity -= kFadePerSecond * dt;
    // The stop matters beyond silence: TryPlayNote replays for a returning finger only if the
    // source is not playing. From 1, frames of 0.02 s take off 0.08 each.
    if (_touchVelocity < 0.0f) {
      _touchVelocity = 0.0f;
      if (source != nullptr && source->isPlaying()) source->Stop();
    }
  }
  if (source != nullptr) source->SetVolume(_touchVelocity);

  const float before = _touchT;
  if (_hasTouchOnNote) {
    // A time of 0 or less jumps straight to the end and avoids the division. With 0.5 s to press
    // and 0.2 s to release, a frame of 0.02 s adds 0.04 or takes off 0.1.
    _touchT = player.pressRotationTime > 0.0f ? std::min(1.0f, _touchT + dt / player.pressRotationTime) : 1.0f;
  } else {
    _touchT = player.releaseRotationTime > 0.0f ? std::max(0.0f, _touchT - dt / player.releaseRotationTime) : 0.0f;
  }
  engine::Transform* t = toothTransform.Get();
  // A tooth at rest or fully pressed writes no rotation.
  if (_touchT == before || t == nullptr) return;
  // Built from the starting rotation every time, so tilts never add up.
  t->SetLocalRotation(_initialRotation *
                      engine::Quaternion::AngleAxis(player.pressRotationCurve.Evaluate(_touchT), _rotationDirection));
}

void TeethPlayer::Setup() {
  if (!engine::Application::isPlaying()) return;
  const BasementMonsterBoneHookup* hookup = FindHookup(*gameObject());
  const BasementSongSequencer* sequencer = CurrentSongSequencer();
  // The sources go on the sequencer's object where there is one, otherwise on this one, and not on
  // the teeth, which get switched off.
  engine::GameObject* host = sequencer != nullptr ? sequencer->gameObject() : gameObject();
  // At least 1, so an empty row cannot divide by zero.
  const int upper = std::max(upperTeethCount, 1);
  const int lower = std::max(lowerTeethCount, 1);
  for (std::size_t n = 0; n < playableTeeth.size(); ++n) {
    const int i = static_cast<int>(n);
    const bool isUpper = i < upperTeethCount;
    // With 8 upper and 10 lower teeth, index 4 gives 4 / 8 = 0.5 and index 13 gives (13 - 8) / 10
    // = 0.5. The last upper tooth gets 0.875, so a full row stops short of 1.
    const float along = isUpper ? static_cast<float>(i) / static_cast<float>(upper)
                                : static_cast<float>(i - upperTeethCount) / static_cast<float>(lower);
    engine::Transform* parent = isUpper ? upperTeethParent.Get() : lowerTeethParent.Get();
    // Opposite axes make the two rows tilt in opposite directions.
    const engine::Vector3 axis = isUpper ? engine::Vector3{1.0f, 0.0f, 0.0f} : engine::Vector3{-1.0f, 0.0f, 0.0f};
    playableTeeth[n].Initialize(*this, hookup, host, parent, panCurve.Evaluate(along), axis);
  }
  ShowMouth(false);
}

void TeethPlayer::LateTick() {
  const float dt = engine::Time::deltaTime();
  for (PlayableTooth& tooth : playableTeeth) tooth.LateUpdate(dt, *this);
}

// A pure test: it starts no note and changes no tooth, unlike TryPlayNote.
bool TeethPlayer::IsTouchingTooth(const STTouch& touch) const {
  return std::any_of(playableTeeth.begin(), playableTeeth.end(),
                     [&](const PlayableTooth& tooth) { return tooth.IsHitBy(touch); });
}

bool TeethPlayer::TryPlayNote(const STTouch& touch) {
  for (PlayableTooth& tooth : playableTeeth) {
    // A held note that sounds on also gives false, so the search goes on and a false result does
    // not mean the finger missed. Teeth after the one that starts are not tried in that call.
    if (!tooth.TryPlayNote(touch)) continue;
    if (const engine::GameObject* go = tooth.toothGO.Get()) {
      engine::Debug::Log(engine::Format("basement: tooth {0} plays", go->name()));
    }
    if (const engine::Transform* t = tooth.toothTransform.Get()) {
      const Basement* room = CurrentBasement();
      PlayNoteParticles(room != nullptr ? room->teethMusicalParticles.Get() : nullptr, touch, t->position());
    }
    if (BasementMonster* head = gameObject()->GetComponentInParent<BasementMonster>()) head->PlayTeethReaction();
    return true;
  }
  return false;
}

void TeethPlayer::TryRemoveTouchFromTeeth(const STTouch& touch) {
  // Goes through the whole set, as a finger dragged along the rows can still be held by several
  // teeth.
  for (PlayableTooth& tooth : playableTeeth) tooth.TryRemoveTouch(touch);
}

void TeethPlayer::SwitchToPlayableTeeth() {
  ShowMouth(true);
  for (PlayableTooth& tooth : playableTeeth) {
    // Teeth that found no bone have no object and are passed over.
    if (engine::GameObject* go = tooth.toothGO.Get()) go->SetActive(true);
  }
  _playable = true;
}

float TeethPlayer::NearestToothDistance(const engine::Camera& cam, const engine::Vector2& viewportPoint) const {
  float best = std::numeric_limits<float>::infinity();
  for (const PlayableTooth& tooth : playableTeeth) {
    const engine::GameObject* go = tooth.toothGO.Get();
    // Hidden teeth do not count, so the result is infinite before the switch. Initialize sets
    // object and transform together, so this check covers the transform used next.
    if (go == nullptr || !go->activeInHierarchy()) continue;
    const engine::Vector3 p = cam.WorldToViewportPoint(tooth.toothTransform->position());
    best = std::min(best, engine::Vector2::Distance({p.x, p.y}, viewportPoint));
  }
  return best;
}

void TeethPlayer::ShowMouth(bool show) const {
  // Only the gums and the inner mouth; the teeth are switched through their own objects.
  for (const auto* r : {&upperGumRenderer, &lowerGumRenderer, &innerMouthRenderer}) {
    if (engine::Renderer* renderer = r->Get()) renderer->SetEnabled(show);
  }
}

}  // namespace zanthe
