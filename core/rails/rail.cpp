/*
 * Moves a pose along a spline, one drag per call. EnsureStarted sorts the camera points, measures
 * the spline and converts the drag multiplier and the transition margin into spline time.
 * ResolveRailMovement then advances the time and looks for a connection point there. It either
 * steps a change to another rail, or takes the look rotation at that time and projects the dragged
 * position back onto the spline. The projection's time, not the advanced one, is what the caller
 * gets back. Per-player state travels in RailMovementInfo; the rail itself keeps none.
 */
#include "core/rails/rail.h"

#include <algorithm>
#include <cmath>

#include "core/rails/rail_camera_point.h"
#include "core/rails/rail_connection_point.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace zanthe {
namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kLastOpenTime = 0.999f;
constexpr int kSamplesPerSegment = 20;
// Below this a segment counts as zero length (evaluating coincident points leaves rounding noise).
constexpr float kMinLength = 1e-4f;

float SignOrPlus(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

void Rail::Awake() {
  _spline = gameObject()->GetComponentInChildren<FerrowSpline>();
  FindCameras();
}

void Rail::FindCameras() {
  _cameras.clear();
  for (RailCameraPoint* point : gameObject()->GetComponentsInChildren<RailCameraPoint>()) _cameras.emplace_back(point);
}

bool Rail::IsUsable() {
  EnsureStarted();
  return usable_;
}

bool Rail::IsRailLooping() const {
  const FerrowSpline* spline = _spline.Get();
  return spline != nullptr && spline->loop;
}

// Runs once, from Start or from whichever accessor asks first. The guard matters because
// MeasureSegments divides _transitionMargin in place: a second run would shrink it again.
void Rail::EnsureStarted() {
  if (started_) return;
  started_ = true;
  if (!_spline) _spline = gameObject()->GetComponentInChildren<FerrowSpline>();
  // Camera points made by other components when they woke are children by now.
  FindCameras();
  // The handles are dereferenced unchecked, which holds because FindCameras has just refilled the
  // list. GetRotation relies on this ascending order.
  std::stable_sort(_cameras.begin(), _cameras.end(), [](const auto& a, const auto& b) {
    return a.Get()->railTime < b.Get()->railTime;
  });
  movementMultiplier = railDirection == RailDirection::Horizontal ? Vector2(movementFactor, 0.0f)
                                                                   : Vector2(0.0f, movementFactor);
  MeasureSegments();
}

// Spline time gives each segment an equal share whatever its length, so the factor total / length
// evens out the speed. With segments of 2 and 6 units, the factors are 4 and 1.33 and the
// multiplier is divided by 8. A unit drag then moves time by 0.5 or 0.167 per second, which is 2
// units per second on both.
void Rail::MeasureSegments() {
  _segmentDistances.clear();
  _segmentNodeTimes.clear();
  FerrowSpline* spline = _spline.Get();
  // No spline or fewer than four points gives n = 0, which skips the loop with its divisions and
  // leaves the rail unusable.
  const int n = spline != nullptr && spline->points.size() >= 4 ? spline->NodeCount() : 0;
  std::vector<float> lengths;
  float total = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float from = static_cast<float>(i) / static_cast<float>(n);
    const float to = std::min(static_cast<float>(i + 1) / static_cast<float>(n), kLastOpenTime);
    float length = 0.0f;
    Vector3 previous = spline->GetPoint(from);
    for (int j = 1; j < kSamplesPerSegment; ++j) {
      // Dividing by 19 makes the last of the 19 chords end exactly at `to`.
      const Vector3 p = spline->GetPoint(Mathf::LerpUnclamped(from, to, static_cast<float>(j) / (kSamplesPerSegment - 1)));
      length += Vector3::Distance(previous, p);
      previous = p;
    }
    lengths.push_back(length);
    _segmentNodeTimes.push_back(from);
    total += length;
  }
  // A NaN total fails the first test and an infinite one the second.
  usable_ = total > kMinLength && std::isfinite(total);
  if (!usable_) {
    _segmentNodeTimes.clear();
    engine::Debug::LogWarning("Rail '" + gameObject()->name() + "' has no length; it will not move the player.");
    return;
  }
  // Zero-length segments are left out of the tables, so their time uses a neighbour's speed.
  std::vector<float> nodeTimes;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (lengths[i] <= kMinLength) continue;
    _segmentDistances.push_back(total / lengths[i]);
    nodeTimes.push_back(_segmentNodeTimes[i]);
  }
  // The two tables must stay parallel: SpeedFactorAt finds an index in one and reads the other.
  _segmentNodeTimes = std::move(nodeTimes);
  movementMultiplier = movementMultiplier / total;
  _transitionMargin /= total;
}

float Rail::SpeedFactorAt(float time) const {
  // A usable rail can have empty tables too: three segments of 0.00005 add up to more than
  // kMinLength, yet each one is left out.
  if (_segmentDistances.empty()) return 1.0f;
  // A time before the start (a projection just below 0) takes the last segment's factor.
  if (time < 0.0f) return _segmentDistances.back();
  // The segment holding `time` is the one before the first later node: with nodes 0, 0.25, 0.5 and
  // 0.75, time 0.3 stops at 0.5 and takes factor 1.
  for (std::size_t i = 0; i < _segmentNodeTimes.size(); ++i) {
    if (_segmentNodeTimes[i] > time) return _segmentDistances[i == 0 ? 0 : i - 1];
  }
  return _segmentDistances.back();
}

float Rail::AdvanceTime(float time, const Vector2& m) const {
  const float dt = engine::Time::deltaTime();
  float next = time + dt * (m.x * movementMultiplier.x + m.y * movementMultiplier.y) * SpeedFactorAt(time);
  // A loop wraps, so 1.03 becomes 0.03 and -0.02 becomes 0.98; an open rail stops at its ends.
  if (IsRailLooping()) return next < 0.0f ? next + 1.0f : std::fmod(next, 1.0f);
  return Mathf::Clamp(next, 0.0f, kLastOpenTime);
}

Vector3 Rail::GetPosition(float t) {
  FerrowSpline* spline = _spline.Get();
  return spline != nullptr ? spline->GetPoint(t) : transform()->position();
}

float Rail::DistanceToPosition(const Vector3& position) {
  FerrowSpline* spline = _spline.Get();
  if (spline == nullptr) return Mathf::Infinity;
  return Vector3::Distance(position, spline->ClosestPointFromPosition(position, 10));
}

Quaternion Rail::SplineLookRotation(float t) {
  FerrowSpline* spline = _spline.Get();
  const Vector3 direction = spline != nullptr ? spline->GetDirection(t, false) : Vector3::Zero();
  return direction.SqrMagnitude() > 0.0f ? Quaternion::LookRotation(direction, Vector3::Up()) : Quaternion::Identity();
}

// Blends between the camera points on either side of t. With points at 0.2 and 0.6, t = 0.3 gives
// 0.1 / 0.4, a quarter of the way. Outside the points an open rail holds the nearest end's
// rotation, while a loop blends from the last point to the first.
Quaternion Rail::GetRotation(float t) {
  EnsureStarted();
  std::erase_if(_cameras, [](const auto& c) { return !c; });
  if (_cameras.empty()) return SplineLookRotation(t);
  const std::size_t count = _cameras.size();
  std::size_t nextIndex = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (_cameras[i]->railTime > t) {
      nextIndex = i;
      break;
    }
  }
  const bool loop = IsRailLooping();
  RailCameraPoint* prev = nullptr;
  RailCameraPoint* next = nullptr;
  float numerator = 0.0f;
  float denominator = 0.0f;
  if (nextIndex < count && nextIndex > 0) {
    prev = _cameras[nextIndex - 1].Get();
    next = _cameras[nextIndex].Get();
    numerator = t - prev->railTime;
    denominator = next->railTime - prev->railTime;
  } else if (nextIndex == 0) {
    if (!loop) return _cameras.front()->transform()->rotation();
    prev = _cameras.back().Get();
    next = _cameras.front().Get();
    // The gap runs through the seam at 1. With points at 0.2 and 0.9, t = 0.05 gives (0.1 + 0.05)
    // / (0.1 + 0.2), halfway.
    numerator = std::fabs(prev->railTime - 1.0f) + t;
    denominator = std::fabs(prev->railTime - 1.0f) + next->railTime;
  } else {
    if (!loop) return _cameras.back()->transform()->rotation();
    prev = _cameras.back().Get();
    next = _cameras.front().Get();
    numerator = t - prev->railTime;
    denominator = next->railTime + std::fabs(prev->railTime - 1.0f);
  }
  // Points sharing one time (a single looped point) would divide by zero: take the earlier one.
  const float fraction = denominator > 0.0f ? Mathf::Clamp01(numerator / denominator) : 0.0f;
  return Quaternion::Lerp(prev->transform()->rotation(), next->transform()->rotation(), fraction);
}

RailConnectionPoint* Rail::GetConnectionPointAt(float t, float margin, const Vector2&) {
  t = Mathf::Clamp(t, 0.0f, kLastOpenTime);
  for (const auto& handle : _connections) {
    RailConnectionPoint* point = handle.Get();
    if (point == nullptr) continue;
    for (const auto& connection : point->connections) {
      if (connection.rail.Get() == this && std::fabs(connection.time - t) < margin) return point;
    }
  }
  return nullptr;
}

SplinePositionTime Rail::GetClosestPositionAndTimeFromMovement(const RailMovementInfo& info, const Vector2& movement,
                                                               const Vector3& forward) {
  const Vector3 offset(movement.x, movement.y, info.railProgressionIsHorizontalPositive ? movement.x : -movement.x);
  // The drag is applied in the view's frame to the previous position, and the nearest spline point
  // to that target becomes the new position.
  const Vector3 target = info.position + Quaternion::LookRotation(forward, Vector3::Up()) * offset;
  FerrowSpline* spline = _spline.Get();
  if (spline == nullptr) return {info.position, info.time};
  return spline->ClosestSplinePositionAndTime(target, 16);
}

void Rail::RegisterConnectionPoint(RailConnectionPoint* point) {
  if (point == nullptr) return;
  // A point may list the same rail twice and would then register twice.
  const bool listed = std::any_of(_connections.begin(), _connections.end(), [point](const auto& h) { return h.Refers(point); });
  if (!listed) _connections.emplace_back(point);
}

void Rail::DeregisterConnectionPoint(RailConnectionPoint* point) {
  std::erase_if(_connections, [point](const auto& h) { return h.Refers(point); });
}

void Rail::StartChange(RailMovementInfo& info, const RailConnectionPoint& point, Rail& next, float nextTime, float time) {
  const Vector2 c = point.movementMultiplier;
  // Zero progress makes IsTransitioning true, so the caller goes on to StepChange in the same
  // call.
  info.transitionTime = 0.0f;
  info.transitionStartTime = time;
  // Which way the drag must go depends on which side of the view the next rail lies.
  const Vector3 local = Quaternion::Inverse(GetRotation(time)) * (next.GetPosition(nextTime) - GetPosition(time));
  // With c = (0.5, 0) and the next rail to the right, the result is (-0.5, 0): a leftward drag of
  // 1 adds 0.5 progress per second.
  info.transitionMovementMultiplier = Vector2(-SignOrPlus(local.x) * c.x, SignOrPlus(local.z) * c.y);
}

void Rail::StepChange(RailMovementInfo& info, Rail& next, float nextTime, const Vector2& m) {
  const float dt = engine::Time::deltaTime();
  const Vector2 tm = info.transitionMovementMultiplier;
  float progress = info.transitionTime + dt * (m.x * tm.x + m.y * tm.y);
  // The cross component of the drag pulls the change to the nearer end.
  const float pull = dt * std::fabs(m.y * tm.x + m.x * tm.y);
  // Only the outer fifths are pulled; between 0.2 and 0.8 a cross drag leaves the progress alone.
  if (progress < 0.2f) progress = Mathf::MoveTowards(progress, 0.0f, pull);
  if (progress > 0.8f) progress = Mathf::MoveTowards(progress, 1.0f, pull);
  info.transitionTime = progress;
  const float k = Mathf::Clamp01(progress);
  info.position = Vector3::Slerp(GetPosition(info.transitionStartTime), next.GetPosition(nextTime), k);
  info.rotation = Quaternion::Slerp(GetRotation(info.transitionStartTime), next.GetRotation(nextTime), k);
  if (progress > 1.0f) {
    info.rail = &next;
    info.time = nextTime;
    // Exactly -1 is the idle marker IsTransitioning tests for, so both endings must write it.
    // Dragging back to 0 leaves the player on this rail at the unchanged info.time.
    info.transitionTime = -1.0f;
  } else if (progress <= 0.0f) {
    info.transitionTime = -1.0f;
  }
}

RailMovementInfo Rail::ResolveRailMovement(RailMovementInfo info, const Vector2& m, const Vector3& forward) {
  if (!IsUsable()) return info;
  FerrowSpline* spline = _spline.Get();
  if (std::isinf(info.time) && info.time < 0.0f) {
    info.time = spline->ClosestTimeFromPoint(info.position, 10);
    info.transitionTime = -1.0f;
  }
  // The time stands still during a change, so the lookup below uses the same place on the rail at
  // each step.
  if (!info.IsTransitioning()) info.time = AdvanceTime(info.time, m);
  const float time = info.time;
  RailConnectionPoint* point = GetConnectionPointAt(time, _transitionMargin, m);
  const RailConnectionPoint::RailConnectionInfo* following =
      point != nullptr ? point->GetFollowingRailInDirection(this, m) : nullptr;
  Rail* next = following != nullptr ? following->rail.Get() : nullptr;
  if (next != nullptr && !info.IsTransitioning()) {
    const Vector2 c = point->movementMultiplier;
    // The drag must run at least half as much along the change as across it: for c = (0.5, 0), a
    // drag of (1, 1) passes and (1, 3) does not. A zero drag passes as well, but StepChange then
    // ends the change at once with progress 0.
    if (std::fabs(m.x * c.x + m.y * c.y) >= 0.5f * std::fabs(m.y * c.x + m.x * c.y)) {
      StartChange(info, *point, *next, following->time, time);
    }
  }
  if (next != nullptr && info.IsTransitioning()) {
    StepChange(info, *next, following->time, m);
    return info;
  }
  // Also drops a change whose connection point or next rail has gone.
  info.transitionTime = -1.0f;
  info.rotation = GetRotation(time);
  const SplinePositionTime projected = GetClosestPositionAndTimeFromMovement(info, m, forward);
  info.position = projected.position;
  info.time = projected.time;
  return info;
}

}  // namespace zanthe
