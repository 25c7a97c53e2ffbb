/*
 * Runs a singer through a cycle of states: None, Appearing, Idling, Disappearing, then None again
 * through Renew. Appear and Disappear only start a move; FrameUpdate advances that move's progress
 * from 0 to 1 and hands it to Pose, which places, turns and sizes the body. Renew asks the manager
 * again for curves, durations, note and voice, so it has to follow the base Initialize that finds
 * the manager.
 */
#include "rooms/basement/touch_sprite_cave.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/note_sequence.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_sprite_manager.h"

namespace zanthe {
namespace {

float Eval(const engine::AnimationCurve* curve, float t, float fallback) {
  return curve != nullptr ? curve->Evaluate(t) : fallback;
}

float RandomIn(const engine::Vector2& range) { return engine::Random::Range(range.x, range.y); }

}  // namespace

void TouchSpriteCave::Initialize() {
  TouchSprite::Initialize();
  Renew();
}

void TouchSpriteCave::Renew() {
  BasementSpriteManager* manager = spriteManager.Get();
  if (manager != nullptr) {
    _appearCurve = manager->GetCaveSingerAppearCurve();
    _appearRotationCurve = manager->GetCaveSingerAppearRotationCurve();
    _appearScaleCurve = manager->GetCaveSingerAppearScaleCurve();
    _disappearCurve = manager->GetCaveSingerDisappearCurve();
    _appearTotalTime = RandomIn(manager->caveSingersAppearTime);
    _disappearTotalTime = RandomIn(manager->caveSingersDisappearTime);
    // The lookup is made before the index is raised, so a singer left at the default passes -1 in
    // its first round.
    const SpriteBodyVariation* variation = manager->GetCaveSingerBodyVariation(currentBodyVariationIndex);
    ++currentBodyVariationIndex;
    _voiceNotePitch = NoteSequence::GetPitchFromNote(static_cast<float>(manager->GetCaveSingerVoiceNote()));
    const BasementAudioHub* hub = AudioHub::basementAudioHub.Get();
    // With no variation, no hub or another voice value, the loop from the previous round stays.
    if (variation != nullptr && hub != nullptr) {
      if (variation->voiceVariation == SpriteVoiceVariation::Voice02) _voiceLoop = hub->caveSpriteVoiceMale;
      if (variation->voiceVariation == SpriteVoiceVariation::Voice01) _voiceLoop = hub->caveSpriteVoiceFemale;
    }
  }
  _appearT = 0.0f;
  _disappearT = 0.0f;
  _spriteState = CaveSpriteState::None;
  if (engine::Transform* body = spriteBodyTransRef.Get()) {
    body->SetLocalPosition(hiddenPosition);
    body->SetLocalScale(spriteBodyInitLocalScale * Eval(_appearScaleCurve, 0.0f, 1.0f));
  }
}

void TouchSpriteCave::Appear() {
  if (_spriteState != CaveSpriteState::None) return;
  _appearT = 0.0f;
  _spriteState = CaveSpriteState::Appearing;
}

void TouchSpriteCave::Disappear() {
  // Accepted only while idling: a call during Appearing is dropped, not queued, so the caller has
  // to ask again once the singer is out.
  if (_spriteState != CaveSpriteState::Idling) return;
  _disappearT = 0.0f;
  _spriteState = CaveSpriteState::Disappearing;
}

void TouchSpriteCave::FrameUpdate() {
  const float dt = engine::Time::deltaTime();
  if (_spriteState == CaveSpriteState::Appearing) {
    // Progress is a share of the drawn duration: with 2 s, a frame of 0.1 s adds 0.05. A duration
    // of zero or less finishes in one frame instead of dividing by zero.
    _appearT = _appearTotalTime > 0.0f ? _appearT + dt / _appearTotalTime : 1.0f;
    if (_appearT >= 1.0f) _appearT = 1.0f;
    // Without a curve the progress itself is the weight, which gives a linear slide. The clamp
    // holds a curve that overshoots to the two end positions.
    Pose(engine::Mathf::Clamp01(Eval(_appearCurve, _appearT, _appearT)), true, _appearT);
    if (_appearT >= 1.0f) _spriteState = CaveSpriteState::Idling;
  } else if (_spriteState == CaveSpriteState::Disappearing) {
    _disappearT = _disappearTotalTime > 0.0f ? _disappearT + dt / _disappearTotalTime : 1.0f;
    if (_disappearT >= 1.0f) _disappearT = 1.0f;
    // The turn and size reuse the appear curves backwards: a quarter of the way back they are read
    // at 0.75.
    Pose(engine::Mathf::Clamp01(Eval(_disappearCurve, _disappearT, _disappearT)), false, 1.0f - _disappearT);
    if (_disappearT >= 1.0f) Renew();
  }
}

// w runs from hidden to shown on the way out, and from shown to hidden on the way back; t is
// the appear progress the turn and the size are read at.
void TouchSpriteCave::Pose(float w, bool outward, float t) {
  engine::Transform* body = spriteBodyTransRef.Get();
  if (body == nullptr) return;
  body->SetLocalPosition(outward ? engine::Vector3::Lerp(hiddenPosition, spriteBodyInitLocalPos, w)
                                 : engine::Vector3::Lerp(spriteBodyInitLocalPos, hiddenPosition, w));
  // The rotation curve counts whole turns, so a value of 0.25 is 90 degrees about z.
  body->SetLocalRotation(engine::Quaternion::AngleAxis(Eval(_appearRotationCurve, t, 0.0f) * 360.0f, {0.0f, 0.0f, 1.0f}));
  body->SetLocalScale(spriteBodyInitLocalScale * Eval(_appearScaleCurve, t, 1.0f));
}

void TouchSpriteCave::TouchStart(STTouch& touch) {
  TouchSprite::TouchStart(touch);
  _hasTouch = true;
}

// A quick tap on a singer that is out sends it away; it comes back renewed.
void TouchSpriteCave::TouchEnd() {
  touchRef.Reset();
  // A touch lifted after 0.15 s sends the singer away, one lifted after 0.3 s does not. A tap that
  // ends while the singer is still moving has no effect on its state.
  if (_spriteState == CaveSpriteState::Idling && engine::Time::time() - timeOnTouchStart < kPokeAwayTime) {
    _disappearT = 0.0f;
    _spriteState = CaveSpriteState::Disappearing;
    engine::Debug::Log("basement: a cave singer is sent away");
  }
  _hasTouch = false;
}

}  // namespace zanthe
