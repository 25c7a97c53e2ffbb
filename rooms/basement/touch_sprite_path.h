#pragma once
// The sprites that ride a path: ghosts bob along theirs behind the head, and the dancers swing
// to the song's pitch on theirs in front of the scene. Each samples its path at a fixed time;
// the path itself scrolls.
#include "core/rails/ferrow_spline.h"
#include "engine/math/animation_curve.h"
#include "rooms/basement/touch_sprite.h"

namespace zanthe {

class TouchSpriteGhost : public TouchSprite {
  ENGINE_OBJECT(TouchSpriteGhost, TouchSprite)

 public:
  float flyStartTime = 0.0f;
  float splineOffsetTime = 0.0f;

  template <class V>
  void Visit(V& v) {
    TouchSprite::Visit(v);
    v("flyStartTime", flyStartTime);
    v("splineOffsetTime", splineOffsetTime);
  }

  void Initialize() override;
  void FrameUpdate() override;

  float FlyT() const { return _flyT; }

 private:
  engine::Handle<FerrowSpline> _spline;
  const engine::AnimationCurve* _flyCurve = nullptr;
  float _flyT = 0.0f;
};

class TouchSpriteForegroundSquare : public TouchSprite {
  ENGINE_OBJECT(TouchSpriteForegroundSquare, TouchSprite)

 public:
  float splineOffsetTime = 0.0f;
  float zOffset = 0.0f;
  float sineMoveTime = 0.0f;

  template <class V>
  void Visit(V& v) {
    TouchSprite::Visit(v);
    v("splineOffsetTime", splineOffsetTime);
    v("zOffset", zOffset);
    v("sineMoveTime", sineMoveTime);
  }

  void Initialize() override;
  void FrameUpdate() override;

 private:
  engine::Handle<FerrowSpline> _spline;
  float _smoothSineMove = 0.0f;
};

}  // namespace zanthe
