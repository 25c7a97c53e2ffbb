#pragma once
// The lobby wall: each trophy shows its "enabled" objects once its achievement is completed and
// its "disabled" ones until then; and the trophies' small motions.
#include <vector>

#include "core/save/achievements.h"
#include "engine/loop/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"

namespace zanthe {

class AchievementObject : public engine::Behaviour {
  ENGINE_OBJECT(AchievementObject, engine::Behaviour)

 public:
  Achievements::AchievementsList achievementType = Achievements::AchievementsList::puzzleCube;
  std::vector<engine::Handle<engine::Transform>> onAchievementEnabledObjects;
  std::vector<engine::Handle<engine::Transform>> onAchievementDisabledObjects;
  engine::Handle<engine::Collider> toggleInteractionCollider;

  template <class V>
  void Visit(V& v) {
    v("achievementType", achievementType);
    v("onAchievementEnabledObjects", onAchievementEnabledObjects);
    v("onAchievementDisabledObjects", onAchievementDisabledObjects);
    v("toggleInteractionCollider", toggleInteractionCollider);
  }

 protected:
  void Start() override;
};

// A blob trophy that bobs and blinks.
class AchievementBlobBobAndBlink : public engine::Behaviour {
  ENGINE_OBJECT(AchievementBlobBobAndBlink, engine::Behaviour)

 public:
  float bobStartOffset = 0.0f;
  float popSpeed = 1.0f;
  float bobAmount = 1.0f;
  engine::Handle<engine::Transform> eye;
  engine::AnimationCurve blinkCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  float blinkTime = 0.2f;  // seconds per blink
  engine::Vector2 blinkDelay{2.0f, 5.0f};

  template <class V>
  void Visit(V& v) {
    v("bobStartOffset", bobStartOffset);
    v("popSpeed", popSpeed);
    v("bobAmount", bobAmount);
    v("eye", eye);
    v("blinkCurve", blinkCurve);
    v("blinkTime", blinkTime);
    v("blinkDelay", blinkDelay);
  }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine BlinkRoutine();
  void Restart();

  engine::Vector3 initPos;
  float bobTime = 0.0f;
  engine::Vector3 initEyeSize{1.0f, 1.0f, 1.0f};
  bool started_ = false;
};

// The fruit trophy: an orbit of upright fruit and a turning ring.
class AchievementFruitVisuals : public engine::Behaviour {
  ENGINE_OBJECT(AchievementFruitVisuals, engine::Behaviour)

 public:
  engine::Handle<engine::Transform> orbitGroup;
  float orbitSpeed = 10.0f;  // degrees per second
  std::vector<engine::Handle<engine::Transform>> orbitObjects;
  engine::Handle<engine::Transform> orbitRing;
  engine::Vector3 ringRotationVector;
  float ringRotationSpeed = 5.0f;  // degrees per frame along the vector

  template <class V>
  void Visit(V& v) {
    v("orbitGroup", orbitGroup);
    v("orbitSpeed", orbitSpeed);
    v("orbitObjects", orbitObjects);
    v("orbitRing", orbitRing);
    v("ringRotationVector", ringRotationVector);
    v("ringRotationSpeed", ringRotationSpeed);
  }

 protected:
  void Update() override;
};

// The ghost trophy's shader clock.
class AchievementGhostShaderAnimator : public engine::Behaviour {
  ENGINE_OBJECT(AchievementGhostShaderAnimator, engine::Behaviour)

 public:
  engine::Handle<engine::Renderer> rend;
  float shaderTime = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("rend", rend);
  }

 protected:
  void Update() override;
};

}  // namespace zanthe
