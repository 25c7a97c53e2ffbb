/*
 * Declares the pulling step together with the distance that the rest of the machine reads.
 * Distances are measured from the closed pose, while the amounts and the compression are fractions
 * of the travel. Later steps steer the spring through the public settings and never write the
 * distance itself.
 */
#pragma once
// The machine's first step and its height spring for the whole play: the finger on the top
// half (or the ball) pulls it up, the sections stick at their rims and pop out one after the
// other, and the compression the later steps read is kept here.
#include <vector>

#include "engine/math/animation_curve.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine_step.h"

namespace zanthe {

class TopFloorTeaMachineInsideSections;
class TopFloorTeaMachineSection;

class TopFloorTeaMachineOpen : public TopFloorTeaMachineSequenciableSubComponent {
 public:
  static constexpr float STUCK_OFFSET = 0.2f;
  static constexpr float FORCE_HIDING_OFFSET = 0.4f;
  // A fraction of the travel, like EXTRA_MAX_DITANCE, while the offset and grab distance above are
  // lengths.
  static constexpr float MIN_GAP = 0.05f;
  static constexpr float GRAB_DISTANCE = 1.75f;
  static constexpr float EXTRA_MAX_DITANCE = 1.0375f;

  float stuckTime = 0.1f;
  engine::AnimationCurve openDefaultCurve;
  // The curve in use. It is not visited, so it is filled from openDefaultCurve at Setup and on
  // reset, and the pumping step may replace it in between.
  engine::AnimationCurve openCurve;
  float openToTarget = 100.0f;
  float openDamping = 10.0f;
  float openNonInteractedTarget = 0.0f;
  float openDampingDistance = 0.0f;
  // Written by Tick: 0 at full travel, 1 at the lowest height the maximum compression allows.
  float normalizedCompression = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("stuckTime", stuckTime);
    v("openDefaultCurve", openDefaultCurve);
    v("openToTarget", openToTarget);
    v("openDamping", openDamping);
  }

  void Setup() override;
  void Tick() override;
  void OnActivated() override;
  void OnResetMagicObject() override;
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;

  void SetEnablePoping(bool enabled);
  bool IsPopingEnabled() const { return _isSectionPopingEnabled; }
  void CloseTeaMachineCompletely();
  void ReleaseTouches();
  bool IsPulling() const { return !_touches.empty(); }
  bool IsInterestedInTouch(const STTouch& touch) const;
  float GetTouchHeight(const STTouch& touch) const;
  float GetOpenAmmount() const;
  float GetStretchAmmount() const;
  int GetCurrentSection() const;
  float GetOpenPosition(const TopFloorTeaMachineSection& section) const;
  // The share of the travel that can be pressed in: 0.45 stops the top half at 55% of its height.
  // It is used as a divisor, so it must not be zero.
  void SetMaxCompression(float c) { _maxNormalizedCompression = c; }
  void AddTouchOffset(const engine::Vector3& offset, float timer);
  TeaMachineSound GetTouchPressEffect() const;
  TeaMachineSound GetTouchReleaseEffect() const;

  int currentSection() const { return _currentSection; }
  float currentDistance() const { return _currentDistanceY; }
  float maxDistance() const { return _maxDistance; }

  float _maxNormalizedCompression = 1.0f;
  engine::Vector3 _touchOffset;
  float _touchOffsetTimer = 0.0f;

 private:
  TopFloorTeaMachineSection* Section(int i) const;
  float Rim(int i) const;
  float UpperLimit() const;
  float LowerLimit() const;
  float Target() const;
  void Spring(float target, float upper, float dt);
  void PopTick(float upper, float lower);
  void CompressionTick(float dt);
  void SetClosePosition();

  // Points into the machine's own member and is not owned; null until Setup has found the top
  // half.
  TopFloorTeaMachineInsideSections* _insides = nullptr;
  // In the order they took hold; the front finger alone sets the height.
  std::vector<STTouch*> _touches;
  bool _isSectionPopingEnabled = true;
  bool _isCompletelyClosed = false;
  float _targetDistanceY = 0.0f;
  float _currentDistanceY = 0.0f;
  // Used as a divisor throughout, hence a default that is not zero.
  float _maxDistance = 1.0f;
  float _minHeight = 0.0f;
  float _stuckTime = 0.0f;
  bool _stuck = false;
  // Runs from 0 up to and including the section count, where the count means that all of them are
  // out.
  int _currentSection = 0;
  float _originalToTarget = 100.0f;
  float _originalDamping = 10.0f;
  float _springVelocity = 0.0f;
  engine::Vector3 _bottomPartOriginalLocalPosition;
  bool _aboveTop = false;
};

}  // namespace zanthe
