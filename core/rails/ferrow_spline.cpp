/*
 * Evaluates the curve in world space and searches it for the time nearest a point. Tangents,
 * normals and the closest-point search are all built from GetPoint, which remaps the time, picks a
 * segment, takes each control point from a captured node or the stored list, and applies the
 * cached matrix. The transform and nodes are captured at the first evaluation; later moves show
 * only after UpdateMatrix or UpdateTransformNodes is called.
 */
#include "core/rails/ferrow_spline.h"

#include <algorithm>
#include <cmath>

#include "core/rails/bezier.h"
#include "core/rails/spline_extension.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"

namespace zanthe {

using engine::Matrix4x4;
using engine::Vector3;

FerrowSpline::~FerrowSpline() = default;

// The flag is set and not cleared here, so this capture happens once per object. The first build
// passes false and does not fire onUpdate.
void FerrowSpline::EnsureUpdated() {
  if (_updated) return;
  _updated = true;
  if (!splineTransform && gameObject() != nullptr) splineTransform = transform();
  UpdateMatrix(false);
  UpdateTransformNodes();
}

void FerrowSpline::UpdateMatrix(bool callUpdate) {
  engine::Transform* t = splineTransform.Get();
  if (t == nullptr) return;
  const Vector3 position = t->position();
  const engine::Quaternion rotation = t->rotation();
  const Vector3 scale = scaleMode == SplineScaleMode::Lossy ? t->lossyScale() : t->localScale();
  // isReady forces the first build, when the previous pose still holds defaults that could match
  // the real one.
  const bool moved = !isReady || position != previousPosition || rotation != previousRotation ||
                     scale != previousScale;
  if (moved) {
    splineTransformMx = Matrix4x4::TRS(position, rotation, scale);
    if (callUpdate) onUpdate.Invoke();
  }
  previousPosition = position;
  previousRotation = rotation;
  previousScale = scale;
  isReady = true;
}

void FerrowSpline::UpdateTransformNodes() {
  engine::Transform* space = splineTransform.Get();
  for (TransformNode& node : transformNodes) {
    engine::Transform* t = node.transform.Get();
    if (!node.enabled || t == nullptr) {
      node.isAvailable = false;
      continue;
    }
    node.previousPosition = node.position;
    node.position = t->position();
    // Kept in local space because GetPoint applies the spline's matrix after blending the control
    // points.
    node.inversePosition = space != nullptr ? space->InverseTransformPoint(node.position) : node.position;
    node.isAvailable = true;
  }
}

float FerrowSpline::RemapTime(float t) const {
  if (reverse) {
    t = 1.0f - t;
    if (timeModulus) t = std::fmod(t - timeOffset, 1.0f);
  } else if (timeModulus) {
    t = std::fmod(t + timeOffset, 1.0f);
  }
  // fmod keeps the sign of its input, so a negative time gains one lap. This holds without
  // timeModulus too: -0.1 reads as 0.9, even on an open spline.
  if (t < 0.0f) t += 1.0f;
  return t;
}

// index must be below points.size(); a captured node at the same index overrides the stored point.
Vector3 FerrowSpline::ControlPoint(int index) const {
  const auto i = static_cast<std::size_t>(index);
  if (i < transformNodes.size() && transformNodes[i].isAvailable) return transformNodes[i].inversePosition;
  return points[i];
}

Vector3 FerrowSpline::GetPoint(float t) {
  EnsureUpdated();
  if (points.size() < 4) {
    if (!loggedDegenerate_) {
      loggedDegenerate_ = true;
      engine::Debug::LogWarning("Spline has no whole segment (fewer than 4 points); it evaluates as one point.");
    }
    const Vector3 local = (points.empty() ? Vector3() : ControlPoint(0)) + positionOffset;
    return splineTransformMx.MultiplyPoint3x4(local);
  }
  // A time that is not a number would make the segment index meaningless.
  if (!std::isfinite(t)) t = 0.0f;
  t = RemapTime(t);
  int i = 0;
  float u = 1.0f;
  // With 7 points (two segments), time 0.75 gives s = 1.5, k = 1, u = 0.5 and points 3 to 6. Time
  // 1 or more holds the curve's end, with u still 1.
  if (t >= 1.0f) {
    i = static_cast<int>(points.size()) - 4;
  } else {
    t = engine::Mathf::Clamp01(t);
    const float s = t * static_cast<float>(NodeCount());
    const int k = std::min(static_cast<int>(s), NodeCount() - 1);
    u = s - static_cast<float>(k);
    i = 3 * k;
  }
  const Vector3 local =
      Bezier::GetPoint(ControlPoint(i), ControlPoint(i + 1), ControlPoint(i + 2), ControlPoint(i + 3), u) +
      positionOffset;
  return splineTransformMx.MultiplyPoint3x4(local);
}

// A forward difference over 0.001 of time. Near the end of an open spline the clamp moves the
// start back to 0.998; with reverse and timeModulus off, time 1 would otherwise give the end point
// twice and a zero vector.
Vector3 FerrowSpline::DirectionDelta(float t, bool clampDirection) {
  if (clampDirection && !loop && t > 0.999f) t = 0.998f;
  return GetPoint(t + 0.001f) - GetPoint(t);
}

Vector3 FerrowSpline::GetDirection(float t, bool clampDirection) {
  return DirectionDelta(t, clampDirection).Normalized();
}

Vector3 FerrowSpline::GetNormal(float t, bool clampDirection) {
  return Vector3::Cross(DirectionDelta(t, clampDirection), Vector3::Up()).Normalized();
}

// Samples start but not end: 0 to 1 in ten steps reads 0, 0.1 and so on up to 0.9. Equal distances
// keep the earlier time.
float FerrowSpline::SampleClosest(const Vector3& point, float start, float end, int steps) {
  if (steps < 1) return 0.0f;
  float bestTime = 0.0f;
  float bestDistance = engine::Mathf::Infinity;
  const float step = (end - start) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    const float t = start + static_cast<float>(i) * step;
    const float d = (GetPoint(t) - point).SqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      bestTime = t;
    }
  }
  return bestTime;
}

// A coarse scan picks one of ten times, then four passes narrow around it with windows of 0.1,
// 0.0111, 0.0012 and 0.00014. With 10 steps, samples lie a fifth of a window apart, and dividing
// by 9 keeps the next window just over half that spacing. Windows are not clamped, so the result
// can fall slightly outside 0..1.
float FerrowSpline::ClosestTimeFromPoint(const Vector3& point, int precisionSteps) {
  float best = SampleClosest(point, 0.0f, 1.0f, 10);
  float window = 0.1f;
  for (int pass = 0; pass < 4; ++pass) {
    best = SampleClosest(point, best - window, best + window, precisionSteps);
    window /= 9.0f;
  }
  return best;
}

SplinePositionTime FerrowSpline::ClosestSplinePositionAndTime(const Vector3& point, int precisionSteps) {
  SplinePositionTime result;
  result.time = ClosestTimeFromPoint(point, precisionSteps);
  result.position = GetPoint(result.time);
  return result;
}

Vector3 FerrowSpline::ClosestPointFromPosition(const Vector3& point, int precisionSteps) {
  return ClosestSplinePositionAndTime(point, precisionSteps).position;
}

void FerrowSpline::RegisterSplineExtension(SplineExtension* extension) {
  if (!splineExtensions) splineExtensions.emplace();
  if (extension == nullptr) return;
  const engine::Handle<SplineExtension> handle(extension);
  if (std::find(splineExtensions->begin(), splineExtensions->end(), handle) == splineExtensions->end())
    splineExtensions->push_back(handle);
}

void FerrowSpline::UnregisterSplineExtension(SplineExtension* extension) {
  if (!splineExtensions || extension == nullptr) return;
  const engine::Handle<SplineExtension> handle(extension);
  std::erase(*splineExtensions, handle);
}

void FerrowSpline::RefreshSplineExtensions() {
  if (!splineExtensions) return;
  std::erase_if(*splineExtensions, [](const engine::Handle<SplineExtension>& h) { return !h; });
  // A copy: Init registers, and refreshing may change the list.
  const auto extensions = *splineExtensions;
  // Each handle is resolved on its turn, as an earlier refresh may have destroyed its object. An
  // extension without a spline is bound to this one before it refreshes.
  for (const auto& handle : extensions) {
    SplineExtension* extension = handle.Get();
    if (extension == nullptr) continue;
    if (!extension->spline) extension->Init(this);
    extension->RefreshFromSpline();
  }
}

}  // namespace zanthe
