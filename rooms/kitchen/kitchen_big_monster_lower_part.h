#pragma once
// Below the big monster hang the two hoses. A hose that lies still while nobody has touched the
// room for a while is taken over by an idle animation (its joints follow an animated twin); any
// use, grab or hit hands it straight back to physics. The lower part keeps its scale fitted to
// the screen's aspect.
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/kitchen/kitchen_vacuum.h"

namespace zanthe {

class AspectRatioPositioner;
class TouchController;

// One hose as the idle animation sees it.
struct AnimatedVacuum {
  struct AnimatedTransform {
    engine::Handle<engine::Transform> animatedTransform, proceduralTransform, proceduralParentTransform;
    engine::Vector3 startAnimationPos;
    engine::Quaternion startAnimationRotation;
  };

  engine::Handle<engine::Transform> animatedPivot;
  std::vector<engine::Handle<engine::Transform>> proceduralTransforms;
  KitchenVacuum::VacuumStates vaccumType = KitchenVacuum::VacuumStates::None;

  template <class V>
  void Visit(V& v) {
    v("animatedPivot", animatedPivot);
    v("proceduralTransforms", proceduralTransforms);
    v("vaccumType", vaccumType);
  }

  engine::Handle<KitchenVacuum> vacuum;
  engine::Handle<KitchenToy> toyComponent;
  float animationWeight = 0.0f;
  float vacuumIdleTime = 0.0f;
  engine::Vector2 vacuumIdlePosition;
  std::vector<AnimatedTransform> animatedTransforms;
  bool isAnimating = false;
  bool isPhysicsInitialized = false;

  void SetVacuum(KitchenVacuum* v);
  void RecordStartPoses();
};

class KitchenBigMonsterLowerPartAnimator : public SubComponent {
 public:
  static constexpr float IDLE_BREAK_TIME = 12.0f;

  std::vector<AnimatedVacuum> vacuums;
  engine::Handle<engine::Animation> animation;
  engine::AnimationCurve intoAnimation;
  engine::Handle<engine::AnimationClip> idleClip;
  std::vector<engine::Handle<engine::AnimationClip>> breakerClips;

  template <class V>
  void Visit(V& v) {
    v("vacuums", vacuums);
    v("animation", animation);
    v("intoAnimation", intoAnimation);
    v("idleClip", idleClip);
    v("breakerClips", breakerClips);
  }

  void Setup() override;
  void Tick() override;
  void LateTick() override;
  void FixedTick() override;
  AnimatedVacuum* GetAnimatedVaccum(KitchenVacuum::VacuumStates type);
  bool isAllVacuumsAnimating() const;
  float idleBreakerCheckTime() const { return _idleBreakerCheckTime; }

 private:
  void Bind(KitchenVacuum* v);
  bool AtRest(const AnimatedVacuum& a) const;
  float TargetWeight(AnimatedVacuum& a);
  void Blend(AnimatedVacuum& a) const;
  void EnsureClip(engine::AnimationClip* clip);

  engine::Handle<TouchController> _touchController;
  float _idleBreakerCheckTime = 0.0f;
};

class KitchenBigMonsterLowerPart : public MasterBehaviour {
  ENGINE_OBJECT(KitchenBigMonsterLowerPart, MasterBehaviour)

 public:
  KitchenBigMonsterLowerPartAnimator animator;
  engine::Handle<AspectRatioPositioner> positioner;

  template <class V>
  void Visit(V& v) {
    v("animator", animator);
    v("positioner", positioner);
  }

  void Init() override;
  void Setup() override;
  void Tick() override;

 private:
  void ApplyPositionerScale();

  engine::Vector3 _startScale;
  int _previousScreenWidth = 0, _previousScreenHeight = 0;
};

}  // namespace zanthe
