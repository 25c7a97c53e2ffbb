#pragma once
// Moves the big monster's procedural chain (body, eye stalks, mouth): each segment follows its
// parent with a springy lag, the body leans after its grabbed hold points and the touched spot,
// and the segments copy the poses of their animated counterparts. Plays the poke and release
// sounds and reports eye pokes.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "rooms/kitchen/kitchen_big_monster_sub_component.h"

namespace zanthe {

class KitchenBigMonsterBrain : public KitchenBigMonsterSubComponent {
 public:
  struct AnimatedTransform {
    engine::Handle<engine::Transform> proceduralTransform, animatedTransform;
    engine::Vector3 originalPosition;
    engine::Quaternion originalRotation;
    engine::Vector3 originalLocalPosition;
  };

  struct Segment {
    engine::Handle<engine::Transform> pivot, parent;
    float lerpSpeed = 10.0f, lerpRotationSpeed = 2.0f;
    // -1 or less: no limit.
    float maxDistanceFromParent = -1.0f, maxAngleFromParent = -1.0f;
    engine::Vector3 originalLocalPosition, originalLocalRotPosition;
    engine::Quaternion originalLocalRotation;
    engine::Vector3 position, prevPosition, originalPosition;
    engine::Quaternion rotation, originalRotation;
    bool hasAnimatedTransform = false;
    AnimatedTransform animatedTransform;
    std::vector<AnimatedTransform> animatedChildrenTransforms;
    // Written by the eyes while a finger pulls them.
    engine::Vector3 extraOffset;

    template <class V>
    void Visit(V& v) {
      v("pivot", pivot);
      v("parent", parent);
      v("lerpSpeed", lerpSpeed);
      v("lerpRotationSpeed", lerpRotationSpeed);
      v("maxDistanceFromParent", maxDistanceFromParent);
      v("maxAngleFromParent", maxAngleFromParent);
    }
    // The rest pose that the parent's current pose gives.
    engine::Vector3 RestPosition() const;
    engine::Quaternion RestRotation() const;
  };

  std::vector<Segment> segments;
  engine::AnimationCurve offsetDampingCurve, touchOffsetDampingCurve;

  template <class V>
  void Visit(V& v) {
    v("segments", segments);
    v("offsetDampingCurve", offsetDampingCurve);
    v("touchOffsetDampingCurve", touchOffsetDampingCurve);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;
  Segment* GetSegment(const engine::Transform* pivotTransform);

  float timer = 0.0f;
  bool bodyPokeHasPlayed = false, eyesPokehasplayed = false, multiplEyesWerePoked = false;
  engine::Vector3 touchOffsetTarget() const { return _touchOffsetTarget; }

 private:
  void SetupSegment(Segment& s, engine::Transform* animatorRoot);
  void PlaceBody();
  void StepSegment(Segment& s, float h);
  void PlayPokeSounds(const STTouch& touch);
  void ReportEyePokes();

  engine::Handle<engine::Transform> _mainPivot;
  engine::Vector3 _originalPosition, _originalLocalPosition, _originalOffset;
  engine::Vector3 _touchOffset, _touchOffsetTarget;
};

}  // namespace zanthe
