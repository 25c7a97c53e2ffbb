#pragma once
// The path primitive: a chain of cubic Bezier segments evaluated by a normalised time 0..1.
// Every segment takes an equal share of time, whatever its length (time is not arc length).
#include <optional>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/base/text.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"

namespace zanthe {

class SplineExtension;

// Only the editing tools enforce modes.
enum class BezierControlPointMode : int { Aligned = 0, Mirrored = 1, Free = 2 };
ENGINE_ENUM_NAMES(BezierControlPointMode, {BezierControlPointMode::Aligned, "Aligned"},
                  {BezierControlPointMode::Mirrored, "Mirrored"},
                  {BezierControlPointMode::Free, "Free"})

enum class SplineScaleMode : int { Local = 0, Lossy = 1 };
ENGINE_ENUM_NAMES(SplineScaleMode, {SplineScaleMode::Local, "Local"},
                  {SplineScaleMode::Lossy, "Lossy"})

struct AxisConstraints {
  bool x = false;
  bool y = false;
  bool z = false;

  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

// A control point that follows a transform. Positions are captured at the spline's first
// evaluation.
struct TransformNode {
  bool enabled = false;
  engine::Handle<engine::Transform> transform;
  bool isAvailable = false;
  engine::Vector3 position;         // world
  engine::Vector3 inversePosition;  // in the spline transform's local space
  engine::Vector3 previousPosition;

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("transform", transform);
  }
};

struct SplinePositionTime {
  engine::Vector3 position;
  float time = 0.0f;
};

class FerrowSpline : public engine::Behaviour {
  ENGINE_OBJECT(FerrowSpline, engine::Behaviour)

 public:
  ~FerrowSpline() override;

  // Absent until the first registration.
  std::optional<std::vector<engine::Handle<SplineExtension>>> splineExtensions;
  std::vector<engine::Vector3> points;  // local space; 3N+1 for N segments
  std::vector<BezierControlPointMode> modes;
  bool loop = false;
  std::vector<TransformNode> transformNodes;
  bool reverse = false;
  bool timeModulus = false;
  float timeOffset = 0.0f;
  engine::Vector3 positionOffset;
  engine::Handle<engine::Transform> splineTransform;  // the object's own when unset
  engine::Matrix4x4 splineTransformMx = engine::Matrix4x4::Identity();
  SplineScaleMode scaleMode = SplineScaleMode::Local;
  AxisConstraints axisConstraints;
  float fixedVelocityOnNewNode = 0.5f;
  bool moveTransformsAsBeziers = false;
  bool exportWithNodeStructure = false;
  int lastChangeHash = 0;
  engine::BoundMethod<void()> onUpdate;  // after the matrix is rebuilt by a move; skipped once its object has gone
  engine::Vector3 previousPosition;
  engine::Quaternion previousRotation;
  engine::Vector3 previousScale;
  bool isReady = false;
  bool _updated = false;
  // Editor drawing settings: kept, drawn by nothing here.
  engine::Color themeColor{1.0f, 0.8f, 0.0f, 1.0f};
  bool drawSplinePreviews = false;
  bool drawGizmosForAll = false;
  bool drawGizmo = true;
  float bezierWidth = 2.0f;
  bool deselectOnClickInSceneView = true;

  template <class V>
  void Visit(V& v) {
    v("points", points);
    v("modes", modes);
    v("loop", loop);
    v("transformNodes", transformNodes);
    v("reverse", reverse);
    v("timeModulus", timeModulus);
    v("timeOffset", timeOffset);
    v("positionOffset", positionOffset);
    v("splineTransform", splineTransform);
    v("scaleMode", scaleMode);
    v("axisConstraints", axisConstraints);
    v("fixedVelocityOnNewNode", fixedVelocityOnNewNode);
    v("moveTransformsAsBeziers", moveTransformsAsBeziers);
    v("exportWithNodeStructure", exportWithNodeStructure);
    v("themeColor", themeColor);
    v("drawSplinePreviews", drawSplinePreviews);
    v("drawGizmosForAll", drawGizmosForAll);
    v("drawGizmo", drawGizmo);
    v("bezierWidth", bezierWidth);
    v("deselectOnClickInSceneView", deselectOnClickInSceneView);
  }

  // Number of segments.
  int NodeCount() const { return points.empty() ? 0 : (static_cast<int>(points.size()) - 1) / 3; }

  // World point at spline time t. A spline without a whole segment (fewer than 4 points)
  // gives its first point (or its origin), logged once.
  engine::Vector3 GetPoint(float t);
  // Unit tangent; zero where the spline does not move (at its open end, or equal points).
  engine::Vector3 GetDirection(float t, bool clampDirection);
  // Unit side vector, to the left of travel; zero where the direction is zero or vertical.
  engine::Vector3 GetNormal(float t, bool clampDirection);

  float ClosestTimeFromPoint(const engine::Vector3& point, int precisionSteps);
  SplinePositionTime ClosestSplinePositionAndTime(const engine::Vector3& point, int precisionSteps);
  engine::Vector3 ClosestPointFromPosition(const engine::Vector3& point, int precisionSteps);

  void RegisterSplineExtension(SplineExtension* extension);
  void UnregisterSplineExtension(SplineExtension* extension);
  void RefreshSplineExtensions();

  // Rebuilds the cached matrix when the transform moved since the last build.
  void UpdateMatrix(bool callUpdate);
  // Captures every node transform's current position.
  void UpdateTransformNodes();

 private:
  void EnsureUpdated();
  float RemapTime(float t) const;
  engine::Vector3 ControlPoint(int index) const;
  engine::Vector3 DirectionDelta(float t, bool clampDirection);
  float SampleClosest(const engine::Vector3& point, float start, float end, int steps);

  bool loggedDegenerate_ = false;
};

}  // namespace zanthe
