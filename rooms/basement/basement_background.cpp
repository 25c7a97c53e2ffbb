/*
 * Drives the cave's star materials, ambient light and beat animations from the beats, the pitch
 * and the brain's spin time. OnBeat sets targets and restarts the bar; Tick refreshes pitch and
 * wake state, then moves the stars, then the light, which reads the phase the stars have just
 * computed. LateTick scales the animated transforms by the stretch of the ears. StartSwitchTrack
 * and EndSwitchTrack bracket a song change: between them beats are ignored, and colour and hue
 * blend by spin time from values captured at the start.
 */
#include "rooms/basement/basement_background.h"

#include <cmath>

#include "engine/platform/application.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/shader.h"
#include "rooms/basement/basement_head_link.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_song_sequencer.h"
#include "rooms/basement/interaction_instrument_spin.h"

namespace zanthe {

using engine::Color32;
using engine::Mathf;

void BasementBackground::Setup() {
  MasterBehaviour::Setup();
  _valueId = engine::Shader::PropertyToID("_Value");
  _hueOffsetId = engine::Shader::PropertyToID("_HueOffset");
  _beatProgressionId = engine::Shader::PropertyToID("_BeatProgression");
  _sizeId = engine::Shader::PropertyToID("_Size");
  _colorId = engine::Shader::PropertyToID("_Color");
  // Runs before the play check, so the beats are followed outside play too, while the light, star
  // and rest-pose set-up below happens in play only.
  FollowBeats();
  if (!engine::Application::isPlaying()) return;
  if (const BasementSongSequencer* sequencer = CurrentSongSequencer()) _brain = sequencer->trackSwitcher.spinSwitch;
  _ambienceLightValue = 0.0f;
  if (engine::Material* backdrop = basementBackground.Get()) backdrop->SetFloat(_valueId, 0.0f);
  if (SongProgressionEffectObject* set = songEffectStars01.Get()) {
    if (engine::Material* stars = set->effectMaterial.Get()) stars->SetColor(_colorId, set->startColor.ToColor());
    set->previousColor = set->startColor;
    set->FirstPattern();
    _targetAmbienceHueOffsetOnSwitch = set->ambienceHueOffset;
  }
  _ambienceHueOffset = 0.0f;
  _ambienceHueOffsetOnSwitch = 0.0f;
  for (BeatAnimationTransform& beat : beatTransforms) {
    engine::Transform* t = beat.transform.Get();
    if (t == nullptr) continue;
    // The rest position that LateTick measures the animated offset from.
    beat.initLocalPosition = t->localPosition();
    for (const auto& sprite : beat.caveHoleSprites) {
      if (sprite) sprite->SetParent(t);
    }
  }
}

void BasementBackground::Unsetup() {
  _beats.Leave();
  MasterBehaviour::Unsetup();
}

void BasementBackground::FollowBeats() {
  // The callback holds a handle instead of a bare pointer, so a beat arriving after this object is
  // gone does nothing.
  _beats.Follow(beatInstrument.Get(), [h = engine::Handle<BasementBackground>(this)] {
    if (h) h->OnBeat();
  });
}

void BasementBackground::SetBeatInstrument(InstrumentTrackObject* instrument) {
  beatInstrument = instrument;
  FollowBeats();
}

float BasementBackground::SpinTime() const {
  const InteractionInstrumentSpin* brain = _brain.Get();
  return brain != nullptr ? brain->GetCurrentSpinTime() : 0.0f;
}

// Beats count only while the instruments are active and no switch is running. The first one
// accepted starts the bar at beat 0 and lets Tick begin moving the stars.
void BasementBackground::OnBeat() {
  if (!_instrumentsAreActive || _isSwitchingSong) return;
  if (!_firstBeatHasHappened) {
    _beatProgression = 0.0f;
    _currentBeat = 0;
    _firstBeatHasHappened = true;
  }
  // Even beats pulse the light, alternating between the two scales. At pitch 1 with 0.7 and 0.8,
  // beat 0 aims for 0.7, beat 2 for 0.8 and beat 4 for 0.7 again.
  if (_currentBeat % 2 == 0) {
    if (ambienceAlternateBeatScale) {
      _extraAmbienceOnBeatTarget =
          _currentPitch * (_largeAmbienceBeat ? ambienceAlternatingBeatScale.x : ambienceAlternatingBeatScale.y);
    } else {
      _extraAmbienceOnBeatTarget = ambienceAlternatingBeatScale.y;
    }
    _largeAmbienceBeat = !_largeAmbienceBeat;
  }
  if (_currentBeat % 4 == 0) {
    _beatProgression = 0.0f;
    SongProgressionEffectObject* set = songEffectStars01.Get();
    BeatProgressionEffect* pattern = set != nullptr ? set->currectEffectPattern() : nullptr;
    // The test comes before the count goes up, so a pattern starting at 0 with cyclesUntilNext 2
    // is kept for three bars, leaving the count at 3, and the fourth bar advances the set. The
    // pattern is then fetched again so that the new one gets the count.
    if (pattern != nullptr && pattern->currentCycle > pattern->cyclesUntilNext) {
      set->Advance();
      pattern = set->currectEffectPattern();
    }
    if (pattern != nullptr) ++pattern->currentCycle;
  }
  PlayBackgroundAnimation(shakeClip.Get());
  ++_currentBeat;
}

void BasementBackground::Tick() {
  FollowBeats();  // a song switch puts other markers on the stem
  const float dt = engine::Time::deltaTime();
  if (const InstrumentTrackObject* pitch = pitchInstrument.Get()) _currentPitch = pitch->masterPitch;
  const IBasementHead* head = CurrentBasementHead();
  _instrumentsAreActive = head != nullptr && head->InstrumentsAreActive();
  // Plays once, when the head first becomes active; the flag is not cleared afterwards.
  if (_instrumentsAreActive && !_switchClipPlayed) {
    PlayBackgroundAnimation(switchTrackClip.Get());
    _switchClipPlayed = true;
  }
  if (_firstBeatHasHappened) UpdateStars(dt);
  UpdateLight(dt);
}

void BasementBackground::UpdateStars(float dt) {
  const AudioMarkerData* markers = _beats.joined();
  const float bpm = markers != nullptr ? markers->bpm : 0.0f;
  const float k = _isSwitchingSong ? 0.5f : 0.25f;
  // Four beats fill the progression: at 120 bpm and pitch 1 it grows 0.5 per second, reaching 1
  // after two seconds. It then waits there for OnBeat to reset it. The rate doubles during a
  // switch, when no beat resets it. Without markers the bpm is 0 and it stands still.
  _beatProgression = Mathf::Clamp01(_beatProgression + _currentPitch * dt * (bpm / 60.0f) * k);
  SongProgressionEffectObject* set = songEffectStars01.Get();
  const BeatProgressionEffect* pattern = set != nullptr ? set->currectEffectPattern() : nullptr;
  if (pattern == nullptr) return;
  // Keeping the fraction repeats the curve within a bar: progression 0.75 at speed 2 gives 1.5, so
  // phase 0.5.
  const float p = _beatProgression * pattern->effectSpeed;
  _stars01BeatProgress = p - std::floor(p);
  const float beatShape = -pattern->effectCurve.Evaluate(_stars01BeatProgress);
  engine::Material* stars = set->effectMaterial.Get();
  engine::Material* stars02 = set->effectMaterial02.Get();
  if (stars != nullptr) stars->SetFloat(_beatProgressionId, beatShape);
  if (stars02 != nullptr) stars02->SetFloat(_beatProgressionId, beatShape);
  // In a switch the colour follows the spin, so both end together; otherwise it reaches the
  // pattern's colour in a quarter of a second, at 4 per second.
  if (_isSwitchingSong) {
    _stars01ColorLerp = Color32::Lerp(_colorOnSwitch, _targetColorOnSwitch, SpinTime());
  } else {
    set->colorLerpT = Mathf::Min(set->colorLerpT + 4.0f * dt, 1.0f);
    _stars01ColorLerp = Color32::Lerp(set->previousColor, pattern->targetColor, set->colorLerpT);
  }
  if (stars != nullptr) stars->SetColor(_colorId, _stars01ColorLerp.ToColor());
  if (stars02 != nullptr) {
    // The second layer covers only part of the way from the set's start colour to the current one;
    // a multiplier of 0 leaves it at the start colour.
    stars02->SetColor(_colorId, Color32::Lerp(set->startColor, _stars01ColorLerp, set->effectMaterial02AlphaMultiplier).ToColor());
  }
  const InteractionInstrumentSpin* brain = _brain.Get();
  const bool spinning = brain != nullptr && brain->IsSpinning();
  if (stars != nullptr) stars->SetFloat(_sizeId, spinning ? starSizeCurve.Evaluate(SpinTime()) : 0.1f);
}

void BasementBackground::UpdateLight(float dt) {
  if (_instrumentsAreActive) {
    const float target = _currentPitch * 0.6f;
    // The base light rises by 1 per second and falls at ambienceLightReturnSpeed, with Min and Max
    // preventing overshoot. Pitch 1 gives a target of 0.6, reached from 0 in 0.6 seconds.
    if (_ambienceLightValueTarget < target) {
      _ambienceLightValueTarget = Mathf::Min(_ambienceLightValueTarget + dt, target);
    } else {
      _ambienceLightValueTarget = Mathf::Max(_ambienceLightValueTarget - ambienceLightReturnSpeed * dt, target);
    }
    _extraAmbienceOnBeatValue = Mathf::Lerp(_extraAmbienceOnBeatValue, _extraAmbienceOnBeatTarget, 8.0f * dt);
    // Each pulse fades by 1 per second, so the light swells on the beat and sinks before the next
    // one.
    if (_extraAmbienceOnBeatTarget > 0.0f) _extraAmbienceOnBeatTarget -= dt;
    SongProgressionEffectObject* set = songEffectStars01.Get();
    const BeatProgressionEffect* pattern = set != nullptr ? set->currectEffectPattern() : nullptr;
    const float curve = pattern != nullptr ? pattern->ambienceHueOffsetCurve.Evaluate(_stars01BeatProgress) : 0.0f;
    const float h = curve + _targetAmbienceHueOffsetOnSwitch;
    // A switch blends from the captured hue, which stays fixed, by spin time; normal play eases
    // from the current hue instead.
    _ambienceHueOffset = _isSwitchingSong ? Mathf::Lerp(_ambienceHueOffsetOnSwitch, h, SpinTime())
                                          : Mathf::Lerp(_ambienceHueOffset, h, 2.0f * dt);
  }
  // Outside the active check, so the backdrop and the monster's shadow still get their values
  // while the instruments are inactive.
  _ambienceLightValue =
      Mathf::Lerp(_ambienceLightValue, _ambienceLightValueTarget + _extraAmbienceOnBeatValue, 4.0f * dt);
  if (engine::Material* backdrop = basementBackground.Get()) {
    backdrop->SetFloat(_valueId, _ambienceLightValue);
    backdrop->SetFloat(_hueOffsetId, _ambienceHueOffset);
  }
  if (IBasementHead* head = CurrentBasementHead()) head->SetMonsterShadowMaterial(_ambienceHueOffset, _ambienceLightValue);
}

// Averages both ears, an absent one or one without IOverStretch counting as 0: amounts of 1 and 0
// give 0.5.
float BasementBackground::EarWeight() const {
  const auto* left = dynamic_cast<const IOverStretch*>(leftEarInstrument.Get());
  const auto* right = dynamic_cast<const IOverStretch*>(rightEarInstrument.Get());
  const float l = left != nullptr ? left->OverStretchAmount() : 0.0f;
  const float r = right != nullptr ? right->OverStretchAmount() : 0.0f;
  return 0.5f * (l + r);
}

void BasementBackground::LateTick() {
  // During a switch the transforms keep their full animated movement, whatever the ears do.
  if (_isSwitchingSong) return;
  const float dt = engine::Time::deltaTime();
  _smoothBeatShakeWeight = Mathf::Lerp(_smoothBeatShakeWeight, EarWeight(), 4.0f * dt);
  const float w = Mathf::Clamp01(_smoothBeatShakeWeight);
  for (const BeatAnimationTransform& beat : beatTransforms) {
    engine::Transform* t = beat.transform.Get();
    if (t == nullptr) continue;
    // Keeps the share w of the offset from rest: 0.2 at weight 0.5 becomes 0.1. It scales the
    // position found now, so it relies on the animation writing a fresh pose each frame; otherwise
    // the offset would keep shrinking.
    t->SetLocalPosition(beat.initLocalPosition + (t->localPosition() - beat.initLocalPosition) * w);
  }
}

// Captures the current colour and hue as the blend's start and takes the next set's first colour
// and hue as its end. The old set stays in songEffectStars01, still supplying curves and
// materials, until EndSwitchTrack. A null or empty set leaves the earlier target colour in place.
void BasementBackground::StartSwitchTrack(SongProgressionEffectObject* nextLightEffects) {
  _nextLightEffects = nextLightEffects;
  _colorOnSwitch = _stars01ColorLerp;
  BeatProgressionEffect* first = nextLightEffects != nullptr && !nextLightEffects->progressionEffectPatterns.empty()
                                     ? &nextLightEffects->progressionEffectPatterns.front()
                                     : nullptr;
  if (first != nullptr) _targetColorOnSwitch = first->targetColor;
  _ambienceHueOffsetOnSwitch = _ambienceHueOffset;
  if (nextLightEffects != nullptr) _targetAmbienceHueOffsetOnSwitch = nextLightEffects->ambienceHueOffset;
  _isSwitchingSong = true;
  PlayBackgroundAnimation(switchTrackClip.Get());
}

void BasementBackground::EndSwitchTrack() {
  if (SongProgressionEffectObject* next = _nextLightEffects.Get()) {
    songEffectStars01 = next;
    if (BeatProgressionEffect* first = next->FirstPattern()) first->currentCycle = 0;
    // Starting from the colour the switch blended to avoids a jump back to an older one.
    next->previousColor = _targetColorOnSwitch;
  }
  _isSwitchingSong = false;
  // The next accepted beat therefore opens a new bar with the first of the two pulse scales.
  _currentBeat = 0;
  _largeAmbienceBeat = true;
}

void BasementBackground::PlayBackgroundAnimation(engine::AnimationClip* clip) {
  if (clip == nullptr) return;
  // The switch clip has its own player, so it does not cross-fade with the shakes; other clips go
  // to the beat player.
  engine::Animation* player = clip == switchTrackClip.Get() ? trackSwitchAnimation.Get() : beatAnimation.Get();
  if (player != nullptr) player->CrossFade(clip->name(), 0.1f);
}

}  // namespace zanthe
