#pragma once
// The title's small motions: eyes in the windows that blink and bob, and the hanging light whose
// swing slides the shadows under it.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"

namespace zanthe {

class TitleEyes : public engine::Behaviour {
  ENGINE_OBJECT(TitleEyes, engine::Behaviour)

 public:
  engine::Vector2 blinkTimeRange{2.0f, 5.0f};  // seconds, min and max
  float headBobStrength = 0.05f;
  float headBobSpeed = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("blinkTimeRange", blinkTimeRange);
    v("headBobStrength", headBobStrength);
    v("headBobSpeed", headBobSpeed);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  float blinkTime = 0.0f;
  float actTime = 0.0f;
  engine::Vector3 eyeSetPos;
  float headBobTime = 0.0f;
};

class TitleSceneHangingLight : public engine::Behaviour {
  ENGINE_OBJECT(TitleSceneHangingLight, engine::Behaviour)

 public:
  engine::Handle<engine::Transform> ceilingLight;
  float ceilingLightAngleRef = 30.0f;  // degrees
  std::vector<engine::Handle<engine::Transform>> shadows;
  std::vector<engine::Vector2> shadowsTranslate;  // per shadow: offset at angle 0 and at the reference

  template <class V>
  void Visit(V& v) {
    v("ceilingLight", ceilingLight);
    v("ceilingLightAngleRef", ceilingLightAngleRef);
    v("shadows", shadows);
    v("shadowsTranslate", shadowsTranslate);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Vector3> shadowsPosIni;
};

}  // namespace zanthe
