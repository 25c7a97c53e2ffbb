#pragma once
// A walkway: a child spline that turns a drag into movement along it, look rotations from the
// camera points placed along it, and hand-over to another rail at its connection points.
// Speed is uniform in world units: each segment gets a speed factor from its length.
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "core/rails/rail_movement_info.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class RailCameraPoint;
class RailConnectionPoint;

class Rail : public engine::Behaviour {
  ENGINE_OBJECT(Rail, engine::Behaviour)

 public:
  engine::Vector2 movementMultiplier{1.0f, 0.0f};
  RailDirection railDirection = RailDirection::Horizontal;
  float movementFactor = 1.0f;
  float _transitionMargin = 1.0f;  // world units in the scene file, spline time after start

  template <class V>
  void Visit(V& v) {
    v("railDirection", railDirection);
    v("movementFactor", movementFactor);
    v("_transitionMargin", _transitionMargin);
  }

  // One step of movement: `movement` is this frame's prepared drag, `forward` the view direction.
  RailMovementInfo ResolveRailMovement(RailMovementInfo info, const engine::Vector2& movement,
                                       const engine::Vector3& forward);
  float DistanceToPosition(const engine::Vector3& position);
  engine::Vector3 GetPosition(float t);
  engine::Quaternion GetRotation(float t);
  FerrowSpline* GetSpline() const { return _spline.Get(); }
  bool IsRailLooping() const;
  // The first registered point connecting to this rail within `margin` of t (clamped to 0..0.999).
  RailConnectionPoint* GetConnectionPointAt(float t, float margin, const engine::Vector2& movement);
  SplinePositionTime GetClosestPositionAndTimeFromMovement(const RailMovementInfo& info, const engine::Vector2& movement,
                                                           const engine::Vector3& forward);
  void RegisterConnectionPoint(RailConnectionPoint* point);
  void DeregisterConnectionPoint(RailConnectionPoint* point);

  // False for a rail without a usable spline or of zero length; such a rail never moves the
  // player (it logs once when it starts).
  bool IsUsable();
  // The converted margin (spline time) once started.
  float transitionMargin() { EnsureStarted(); return _transitionMargin; }
  const std::vector<float>& segmentDistances() { EnsureStarted(); return _segmentDistances; }
  const std::vector<engine::Handle<RailConnectionPoint>>& connections() const { return _connections; }

 protected:
  void Awake() override;
  void Start() override { EnsureStarted(); }

 private:
  void EnsureStarted();
  void FindCameras();
  void MeasureSegments();
  float SpeedFactorAt(float time) const;
  float AdvanceTime(float time, const engine::Vector2& m) const;
  engine::Quaternion SplineLookRotation(float t);
  void StartChange(RailMovementInfo& info, const RailConnectionPoint& point, Rail& next, float nextTime, float time);
  void StepChange(RailMovementInfo& info, Rail& next, float nextTime, const engine::Vector2& m);

  engine::Handle<FerrowSpline> _spline;
  std::vector<engine::Handle<RailCameraPoint>> _cameras;
  std::vector<engine::Handle<RailConnectionPoint>> _connections;
  std::vector<float> _segmentDistances;  // after start: speed factors, larger on short segments
  std::vector<float> _segmentNodeTimes;
  bool started_ = false;
  bool usable_ = false;
};

}  // namespace zanthe
