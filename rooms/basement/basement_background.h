/*
 * Holds the cave's scene references and tuning, which Visit hands to the visitor, beside the
 * running state that Setup, the beats and the ticks change. Beats write targets and counters, Tick
 * eases the shown values towards them, and LateTick adjusts transforms afterwards. A song change
 * needs StartSwitchTrack first and EndSwitchTrack later, since beats are ignored in between and
 * the new effect set takes over only at the end.
 */
#pragma once
// The cave lit to the song: the star layer pulses with the beats in patterns that change every
// few bars, the ambient light follows the song's pitch and beats, and while the brain spins the
// whole look cross-fades to the next song's. Nothing moves before the head wakes.
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/basement/beat_subscription.h"
#include "rooms/basement/instrument_track_object.h"
#include "rooms/basement/song_progression_effect.h"

namespace zanthe {

class InteractionInstrumentSpin;

// A transform moved by the beat animation, with its rest position. That position is read from the
// transform in Setup, not visited, and LateTick scales movement around it.
struct BeatAnimationTransform {
  engine::Handle<engine::Transform> transform;
  std::vector<engine::Handle<engine::Transform>> caveHoleSprites;  // moved under it at start
  engine::Vector3 initLocalPosition;

  template <class V>
  void Visit(V& v) {
    v("transform", transform);
    v("caveHoleSprites", caveHoleSprites);
  }
};

class BasementBackground : public MasterBehaviour {
  ENGINE_OBJECT(BasementBackground, MasterBehaviour)

 public:
  engine::Handle<InstrumentTrackObject> beatInstrument;
  engine::Handle<InstrumentTrackObject> pitchInstrument;
  engine::Handle<engine::Component> leftEarInstrument;  // IOverStretch
  engine::Handle<engine::Component> rightEarInstrument;
  engine::Handle<engine::Animation> beatAnimation;
  engine::Handle<engine::Animation> trackSwitchAnimation;
  engine::Handle<engine::AnimationClip> shakeClip;
  engine::Handle<engine::AnimationClip> switchTrackClip;
  std::vector<BeatAnimationTransform> beatTransforms;
  engine::Handle<engine::Material> basementBackground;
  // Fall of the base light per second; its rise is fixed at 1 per second.
  float ambienceLightReturnSpeed = 0.5f;
  bool ambienceAlternateBeatScale = true;
  // Not a position: x and y are the pulse strengths of alternate even beats, multiplied by the
  // pitch. With alternation off, y alone is used, without the pitch.
  engine::Vector2 ambienceAlternatingBeatScale{0.7f, 0.8f};
  // The set now showing; EndSwitchTrack replaces it with the next song's.
  engine::Handle<SongProgressionEffectObject> songEffectStars01;
  engine::AnimationCurve starSizeCurve;

  template <class V>
  void Visit(V& v) {
    v("beatInstrument", beatInstrument);
    v("pitchInstrument", pitchInstrument);
    v("leftEarInstrument", leftEarInstrument);
    v("rightEarInstrument", rightEarInstrument);
    v("beatAnimation", beatAnimation);
    v("trackSwitchAnimation", trackSwitchAnimation);
    v("shakeClip", shakeClip);
    v("switchTrackClip", switchTrackClip);
    v("beatTransforms", beatTransforms);
    v("basementBackground", basementBackground);
    v("ambienceLightReturnSpeed", ambienceLightReturnSpeed);
    v("ambienceAlternateBeatScale", ambienceAlternateBeatScale);
    v("ambienceAlternatingBeatScale", ambienceAlternatingBeatScale);
    v("songEffectStars01", songEffectStars01);
    v("starSizeCurve", starSizeCurve);
  }

  void Setup() override;
  void Unsetup() override;
  void Tick() override;
  void LateTick() override;

  // Expected once per beat of the joined markers, as bars and pulses are counted from these calls.
  void OnBeat();
  // Moves the beat listener to another stem.
  void SetBeatInstrument(InstrumentTrackObject* instrument);
  void StartSwitchTrack(SongProgressionEffectObject* nextLightEffects);
  void EndSwitchTrack();
  void PlayBackgroundAnimation(engine::AnimationClip* clip);
  // The markers the beat listener is on; none when it is on none.
  AudioMarkerData* beatMarkers() const { return _beats.joined(); }

  // Phase within the pattern, from 0 up to 1; it also places the hue curve in UpdateLight.
  float _stars01BeatProgress = 0.0f;
  engine::Color32 _stars01ColorLerp{255, 255, 255, 255};
  float _ambienceLightValue = 0.0f;
  float _ambienceLightValueTarget = 0.0f;
  float _extraAmbienceOnBeatValue = 0.0f;
  // Set by a beat and then drained by time; the value above eases after it.
  float _extraAmbienceOnBeatTarget = 0.0f;
  float _ambienceHueOffset = 0.0f;
  // Counts accepted beats from 0; its remainders by 2 and 4 choose pulses and bar starts.
  int _currentBeat = 0;
  float _currentPitch = 1.0f;
  float _beatProgression = 0.0f;
  bool _firstBeatHasHappened = false;
  bool _largeAmbienceBeat = true;
  // Waits here from StartSwitchTrack until EndSwitchTrack installs it.
  engine::Handle<SongProgressionEffectObject> _nextLightEffects;
  engine::Color32 _colorOnSwitch{255, 255, 255, 255};
  engine::Color32 _targetColorOnSwitch{255, 255, 255, 255};
  float _ambienceHueOffsetOnSwitch = 0.0f;
  // Also used outside a switch: it is the current set's base hue, to which the pattern's curve is
  // added.
  float _targetAmbienceHueOffsetOnSwitch = 0.0f;
  bool _isSwitchingSong = false;
  float _smoothBeatShakeWeight = 0.0f;
  bool _instrumentsAreActive = false;

 private:
  void FollowBeats();
  float SpinTime() const;
  void UpdateStars(float dt);
  void UpdateLight(float dt);
  float EarWeight() const;

  int _valueId = 0, _hueOffsetId = 0, _beatProgressionId = 0, _sizeId = 0, _colorId = 0;
  // Source of the spin time, taken from the sequencer in Setup; while null, the spin time reads 0.
  engine::Handle<InteractionInstrumentSpin> _brain;
  bool _switchClipPlayed = false;
  BeatSubscription _beats;
};

}  // namespace zanthe
