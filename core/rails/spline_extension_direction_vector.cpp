/*
 * Keeps direction keys at spline times and blends between them. A key's direction is either stored
 * as set or derived from a target transform or the spline's own frame, plus an offset. The setters
 * look a key up by index, change it and in some cases recompute it at once; RefreshFromSpline
 * recomputes all of them. GetInterpolatedDirectionVector only reads the stored directions, so a
 * moved target or spline shows up after a refresh.
 */
#include "core/rails/spline_extension_direction_vector.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/math/mathf.h"

namespace zanthe {

using engine::Vector3;

namespace {

// Search limits well outside spline time 0..1, so the first key that qualifies replaces them.
constexpr float kNoNext = 42.0f;
constexpr float kNoPrevious = -42.0f;

// The spline normal counts as left, and the cross product of direction and normal as down; the
// opposite modes negate these.
Vector3 PredefinedBase(FerrowSpline& spline, float time, PredefinedDirectionModes mode) {
  const Vector3 direction = spline.GetDirection(time, false);
  const Vector3 normal = spline.GetNormal(time, false);
  switch (mode) {
    case PredefinedDirectionModes::Forward: return direction;
    case PredefinedDirectionModes::Back: return -direction;
    case PredefinedDirectionModes::Left: return normal;
    case PredefinedDirectionModes::Right: return -normal;
    case PredefinedDirectionModes::Up: return -Vector3::Cross(direction, normal);
    case PredefinedDirectionModes::Down: return Vector3::Cross(direction, normal);
  }
  return direction;
}

}  // namespace

// cachedDirection holds the result without the offset, which SetDirectionVector needs to work out
// a new one. A Transform key without a live target falls through to false and keeps its last
// direction.
bool DirectionVector::Update(FerrowSpline& spline) {
  if (directionMode == DirectionMode::Transform) {
    if (engine::Transform* target = lookAtTransform.Get()) {
      cachedDirection = (target->position() - spline.GetPoint(time)).Normalized();
      direction = (cachedDirection + directionOffset).Normalized();
      return true;
    }
  }
  if (directionMode == DirectionMode::Predefined) {
    const Vector3 base = PredefinedBase(spline, time, predefinedDirectionMode);
    cachedDirection = base.Normalized();
    direction = (base + directionOffset).Normalized();
    return true;
  }
  return false;
}

Vector3 SplineExtensionDirectionVector::GetInterpolatedDirectionVector(float t) const {
  if (!directionVectors || directionVectors->empty()) return Vector3();
  const std::vector<DirectionVector>& keys = *directionVectors;
  const DirectionVector* next = nullptr;
  const DirectionVector* previous = nullptr;
  const DirectionVector* minKey = &keys.front();
  const DirectionVector* maxKey = &keys.front();
  float nextTime = kNoNext;
  float previousTime = kNoPrevious;
  for (const DirectionVector& key : keys) {
    if (key.time > t && key.time < nextTime) {
      nextTime = key.time;
      next = &key;
    }
    if (key.time <= t && key.time > previousTime) {
      previousTime = key.time;
      previous = &key;
    }
    if (key.time <= minKey->time) minKey = &key;
    if (key.time >= maxKey->time) maxKey = &key;
  }
  const FerrowSpline* owner = spline.Get();
  const bool looped = owner != nullptr && owner->loop;
  bool wraps = false;
  if (next == nullptr) {
    next = looped ? minKey : maxKey;
    wraps = looped;
  }
  if (previous == nullptr) {
    previous = looped ? maxKey : minKey;
    wraps = wraps || looped;
  }
  // Covers a single key and a t beyond the ends of an open spline, where both neighbours are the
  // same key and the division below would be by zero.
  if (engine::Mathf::Approximately(previous->time, next->time)) return previous->direction;
  float fraction = 0.0f;
  if (wraps) {
    // With looped keys at 0.2 and 0.8 the span through the seam is 0.4. At t = 0.9 the elapsed
    // part is 0.1, a fraction of 0.25; at t = 0.1 it is 0.2 + 0.1, a fraction of 0.75.
    const float span = std::fabs(1.0f - previous->time) + next->time;
    const float elapsed = previous->time > t ? (1.0f - previous->time) + t : t - previous->time;
    fraction = span != 0.0f ? elapsed / span : 0.0f;
  } else {
    fraction = (t - previous->time) / (next->time - previous->time);
  }
  if (!std::isfinite(fraction)) fraction = 0.0f;
  return Vector3::Lerp(previous->direction, next->direction, fraction);
}

// The pointer leads into the vector, so adding, inserting or removing keys can invalidate it.
DirectionVector* SplineExtensionDirectionVector::GetDirectionVector(int index) {
  if (!directionVectors || index < 0 || index >= static_cast<int>(directionVectors->size())) return nullptr;
  return &(*directionVectors)[static_cast<std::size_t>(index)];
}

void SplineExtensionDirectionVector::AddDirectionVector(float time, const Vector3& direction) {
  if (!directionVectors) directionVectors.emplace();
  DirectionVector key;
  key.time = time;
  key.direction = direction;
  directionVectors->push_back(key);
}

void SplineExtensionDirectionVector::InsertDirectionVector(int index, const DirectionVector& key) {
  if (!directionVectors) directionVectors.emplace();
  // An index out of range is moved to the nearest end, so -1 inserts at the front;
  // RemoveDirectionVector ignores such an index instead.
  const int clamped = engine::Mathf::Clamp(index, 0, static_cast<int>(directionVectors->size()));
  directionVectors->insert(directionVectors->begin() + clamped, key);
}

void SplineExtensionDirectionVector::RemoveDirectionVector(int index) {
  if (!directionVectors || directionVectors->empty()) return;
  if (index < 0 || index >= static_cast<int>(directionVectors->size())) return;
  directionVectors->erase(directionVectors->begin() + index);
}

DirectionVector* SplineExtensionDirectionVector::KeyOrLog(int index, const char* message) {
  DirectionVector* key = GetDirectionVector(index);
  if (key == nullptr) engine::Debug::Log(std::string(message) + std::to_string(index) + ".");
  return key;
}

void SplineExtensionDirectionVector::UpdateKey(DirectionVector& key) {
  if (FerrowSpline* target = spline.Get()) key.Update(*target);
}

void SplineExtensionDirectionVector::SetDirectionVector(int index, float time, const Vector3& direction) {
  DirectionVector* key = KeyOrLog(index, "No direction vectors could be set within the index: ");
  if (key == nullptr) return;
  key->time = time;
  // Update rebuilds the direction from a base plus this offset, so the chosen direction has to be
  // stored as a difference. With a cached (0, 0, 1), setting (0, 1, 0) stores (0, 1, -1).
  if (key->directionMode == DirectionMode::Transform || key->directionMode == DirectionMode::Predefined)
    key->directionOffset = direction - key->cachedDirection;
  key->direction = direction;
}

void SplineExtensionDirectionVector::SetDirectionTransform(int index, float time, engine::Transform* transform) {
  DirectionVector* key = KeyOrLog(index, "No direction transform could be set within the index: ");
  if (key == nullptr) return;
  key->time = time;
  key->lookAtTransform = transform;
  UpdateKey(*key);
}

void SplineExtensionDirectionVector::SetPredefinedDirectionMode(int index, float time, PredefinedDirectionModes mode) {
  DirectionVector* key = KeyOrLog(index, "No predefined direction mode could be set within the index: ");
  if (key == nullptr) return;
  key->time = time;
  key->predefinedDirectionMode = mode;
  // Cleared before UpdateKey so that the new mode starts from the plain spline direction. The
  // key's directionMode is not touched, so the choice has effect only on a Predefined key.
  key->directionOffset = Vector3();
  UpdateKey(*key);
}

// Does not recompute: the key keeps its old direction until a later refresh or setter changes it.
void SplineExtensionDirectionVector::SetDirectionMode(int index, float /*time*/, DirectionMode mode) {
  DirectionVector* key = KeyOrLog(index, "No direction mode could be set within the index: ");
  if (key == nullptr) return;
  key->directionMode = mode;
  key->directionOffset = Vector3();
}

void SplineExtensionDirectionVector::RefreshFromSpline() {
  if (!spline || !directionVectors) return;
  for (DirectionVector& key : *directionVectors) UpdateKey(key);
}

}  // namespace zanthe
