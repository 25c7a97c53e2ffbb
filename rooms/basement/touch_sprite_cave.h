#pragma once
// A cave singer: it pops out of its hole in the cave wall while its eye is held and slides
// back when the eye is let go; a quick tap sends it away and a fresh singer takes its place.
#include "engine/math/animation_curve.h"
#include "kits/audio/sa_loop.h"
#include "rooms/basement/touch_sprite.h"

namespace zanthe {

class TouchSpriteCave : public TouchSprite {
  ENGINE_OBJECT(TouchSpriteCave, TouchSprite)

 public:
  enum class CaveSpriteState : int { None = 0, Appearing = 1, Idling = 2, Disappearing = 3 };

  static constexpr float kPokeAwayTime = 0.2f;

  engine::Vector3 hiddenPosition;
  int currentBodyVariationIndex = -1;

  template <class V>
  void Visit(V& v) {
    TouchSprite::Visit(v);
    v("hiddenPosition", hiddenPosition);
    v("currentBodyVariationIndex", currentBodyVariationIndex);
  }

  void Initialize() override;
  void FrameUpdate() override;
  void TouchStart(STTouch& touch) override;
  void TouchEnd() override;

  void Appear();
  void Disappear();
  void Renew();

  CaveSpriteState State() const { return _spriteState; }
  float VoiceNotePitch() const { return _voiceNotePitch; }
  const SALoop* VoiceLoop() const { return _voiceLoop.Get(); }
  float AppearTotalTime() const { return _appearTotalTime; }

 private:
  void Pose(float positionWeight, bool outward, float t);

  CaveSpriteState _spriteState = CaveSpriteState::None;
  const engine::AnimationCurve* _appearCurve = nullptr;
  const engine::AnimationCurve* _appearScaleCurve = nullptr;
  const engine::AnimationCurve* _appearRotationCurve = nullptr;
  const engine::AnimationCurve* _disappearCurve = nullptr;
  float _appearT = 0.0f;
  float _disappearT = 0.0f;
  float _appearTotalTime = 1.0f;
  float _disappearTotalTime = 1.0f;
  bool _hasTouch = false;
  engine::Handle<SALoop> _voiceLoop;
  float _voiceNotePitch = 1.0f;
};

}  // namespace zanthe
