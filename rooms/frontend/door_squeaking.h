#pragma once
// The one door-squeak player of a scene: two sources, one for opening and one for closing, whose
// loudness follows how fast a door moves and whose start point follows how far it stands open.
#include "engine/audio/audio_source.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "framework/behaviour/single_behaviour.h"

namespace zanthe {

class DoorSqueaking : public SingleBehaviour<DoorSqueaking> {
  ENGINE_OBJECT(DoorSqueaking, engine::Behaviour)

 public:
  float maxVolume = 0.35f;
  float velocityVolume = 10.0f;
  engine::AnimationCurve volumeMultiplierOverOpenT = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  engine::Vector2 doorOpenAmountRemap{0.15f, 0.85f};
  engine::Vector2 randomPitch{0.96f, 1.04f};

  template <class V>
  void Visit(V& v) {
    v("maxVolume", maxVolume);
    v("velocityVolume", velocityVolume);
    v("volumeMultiplierOverOpenT", volumeMultiplierOverOpenT);
    v("doorOpenAmountRemap", doorOpenAmountRemap);
    v("randomPitch", randomPitch);
  }

  void SqueakUpdate(float velocity, float doorOpenAmount);
  void SqueakReset();

  engine::AudioSource* openSource() const { return _doorSqeakingOpenSource.Get(); }
  engine::AudioSource* closeSource() const { return _doorSqeakingCloseSource.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void TakeClips();
  // Starts `source` at `share` of its clip (kept within 0 .. 0.9) unless it already plays.
  void StartAt(engine::AudioSource* source, float share);

  engine::Handle<engine::AudioSource> _doorSqeakingOpenSource;
  engine::Handle<engine::AudioSource> _doorSqeakingCloseSource;
  float _currentVelocity = 0.0f;
  float _previousVelocity = 0.0f;
  float _smoothVelocity = 0.0f;
  float _doorOpenAmount = 0.0f;
  float _pitch = 1.0f;
};

}  // namespace zanthe
