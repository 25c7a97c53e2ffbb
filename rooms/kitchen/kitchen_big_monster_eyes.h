/*
 * Declares one outer part that the monster calls and four inner ones that each keep the fingers on
 * them. The outer class passes a touch to all four and answers questions by asking them. The inner
 * ones point back to the outer object for its curves and into the brain's segments, so after Setup
 * the object must not be moved or copied.
 */
#pragma once
// The big monster's three eyes and its mouth: a finger on one claims the touch and pulls it after
// the finger, wobbling when pulled far; let go, it springs back. Poking a part that carries a
// shape turns every swallowed node into that shape.
#include <array>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "rooms/kitchen/kitchen_big_monster_brain.h"
#include "rooms/kitchen/kitchen_big_monster_sub_component.h"
#include "rooms/kitchen/kitchen_enums.h"

namespace zanthe {

class KitchenBigMonsterEyes : public KitchenBigMonsterSubComponent {
 public:
  // Compared in x and y only; a touch at exactly this distance misses.
  static constexpr float EYE_RADIUS = 0.5f;

  enum class BigBlobFlowReactionEnum : int { None = 0, ClockWise = 1, CounterClockWise = 2 };
  ENGINE_NESTED_ENUM_NAMES(BigBlobFlowReactionEnum, {BigBlobFlowReactionEnum::None, "None"},
                           {BigBlobFlowReactionEnum::ClockWise, "ClockWise"},
                           {BigBlobFlowReactionEnum::CounterClockWise, "CounterClockWise"})

  struct EyeInfo {
    engine::Handle<engine::Transform> transform;
    // None keeps the part from being chosen to change the nodes, though it can still be pulled.
    NodeShapeEnum shapeEnum = NodeShapeEnum::None;
    BigBlobFlowReactionEnum flowReactionEnum = BigBlobFlowReactionEnum::None;
    engine::Handle<engine::Transform> emitStreamParticlesTransform;
    template <class V>
    void Visit(V& v) {
      v("transform", transform);
      v("shapeEnum", shapeEnum);
      v("flowReactionEnum", flowReactionEnum);
      v("emitStreamParticlesTransform", emitStreamParticlesTransform);
    }
  };

  class KitchenBigMonsterEye {
   public:
    // Lets the array exist before Setup; such a part has no pivot and takes no touch.
    KitchenBigMonsterEye() = default;
    KitchenBigMonsterEye(KitchenBigMonsterEyes* eyes, KitchenBigMonsterBrain::Segment* segment, float pullFactor);

    // Several fingers can hold one part; it counts as poked until the last of them leaves.
    bool IsPoked() const { return !_pokeTouches.empty(); }
    bool IsTouchPartOfPoke(const STTouch& touch) const;
    bool IsInterestedInTouch(const STTouch& touch) const;
    bool CheckTouchOverlapping(engine::Vector2 point) const;
    void OnTouchStart(STTouch& touch);
    void OnTouchUpdate(STTouch& touch);
    void OnTouchEnd(STTouch& touch);
    void Tick();
    engine::Transform* GetEyePivot() const { return _eyeTranform.Get(); }
    // Start time of the finger added last, or -1 when none holds the part.
    float LastTouchTime() const;
    engine::Vector3 releaseVelocity() const { return _releaseVelocity; }

    // Scales the reach of a pull: where the curve gives 0.8, the mouth's 0.5 allows 0.4.
    float pullDampFactor = 1.0f;
    NodeShapeEnum shapeChangeEnum = NodeShapeEnum::None;
    BigBlobFlowReactionEnum flowReactionEnum = BigBlobFlowReactionEnum::None;

   private:
    KitchenBigMonsterEyes* _eyes = nullptr;
    // Null when no brain segment has this pivot; pulling and springing are then skipped.
    KitchenBigMonsterBrain::Segment* _segment = nullptr;
    engine::Handle<engine::Transform> _eyeTranform;
    // Borrowed pointers, added on a claim and taken out in OnTouchEnd, which must arrive for each
    // of them or the part stays poked.
    std::vector<STTouch*> _pokeTouches;
    engine::Vector3 _offset, _releaseVelocity;
    // Stiffness and damping of the release spring, both multiplied by the frame step.
    float _toTargetFactor = 400.0f, _dampFactor = 10.0f;
    float _pullMaxReachWeight = 0.0f, _pullMaxReachLoopTime = 0.0f;
  };

  engine::Handle<engine::Transform> rightEyeTransform, middleEyeTransform, leftEyeTransform, mouthTransform;
  std::vector<EyeInfo> eyeInfos;
  engine::AnimationCurve pullDampingCurve, maxPullLoopCurve, maxPullLoopSpeedDueToDistanceCurve;
  // Time of the damping curve's last key, read as a distance: with a last key at 1.5 the wobble
  // sets in beyond 1.5 units.
  float pullDampDuration = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("rightEyeTransform", rightEyeTransform);
    v("middleEyeTransform", middleEyeTransform);
    v("leftEyeTransform", leftEyeTransform);
    v("mouthTransform", mouthTransform);
    v("eyeInfos", eyeInfos);
    v("pullDampingCurve", pullDampingCurve);
    v("maxPullLoopCurve", maxPullLoopCurve);
    v("maxPullLoopSpeedDueToDistanceCurve", maxPullLoopSpeedDueToDistanceCurve);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch& touch) override;
  void OnTouchUpdate(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;

  bool IsAnyEyePoked() const { return IsRightEyePoked() || IsMiddleEyePoked() || IsLeftEyePoked(); }
  bool IsMultiplePoked() const;
  bool IsRightEyePoked() const { return _eyes[0].IsPoked(); }
  bool IsMiddleEyePoked() const { return _eyes[1].IsPoked(); }
  bool IsLeftEyePoked() const { return _eyes[2].IsPoked(); }
  bool IsInterestedInTouch(const STTouch& touch) const;
  bool IsTouchPartOfPoke(const STTouch& touch) const;
  const EyeInfo* GetEyeInfo(const engine::Transform* transform) const;
  // Right, middle, left eye and the mouth.
  std::array<KitchenBigMonsterEye, 4>& eyes() { return _eyes; }

 private:
  KitchenBigMonsterEye* ChooseShapingPart();

  std::array<KitchenBigMonsterEye, 4> _eyes{};
  // Points into _eyes, or is null when no held part carries a shape; set anew in each Tick.
  KitchenBigMonsterEye* _lastTouchedEye = nullptr;
};

}  // namespace zanthe
