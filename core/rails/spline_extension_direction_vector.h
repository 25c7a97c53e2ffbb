#pragma once
// Look-direction keys by spline time, blended linearly between neighbouring keys.
#include <optional>
#include <vector>

#include "core/rails/spline_extension.h"
#include "engine/base/text.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"

namespace zanthe {

enum class PredefinedDirectionModes : int { Forward = 0, Back = 1, Left = 2, Right = 3, Up = 4, Down = 5 };
ENGINE_ENUM_NAMES(PredefinedDirectionModes, {PredefinedDirectionModes::Forward, "Forward"},
                  {PredefinedDirectionModes::Back, "Back"}, {PredefinedDirectionModes::Left, "Left"},
                  {PredefinedDirectionModes::Right, "Right"}, {PredefinedDirectionModes::Up, "Up"},
                  {PredefinedDirectionModes::Down, "Down"})

enum class DirectionMode : int { Vector3 = 0, Transform = 1, Predefined = 2 };
ENGINE_ENUM_NAMES(DirectionMode, {DirectionMode::Vector3, "Vector3"},
                  {DirectionMode::Transform, "Transform"}, {DirectionMode::Predefined, "Predefined"})

struct DirectionVector {
  float time = 0.0f;
  engine::Vector3 direction = engine::Vector3::Forward();
  engine::Vector3 directionOffset;
  engine::Vector3 cachedDirection = engine::Vector3::Forward();  // from the mode, before the offset
  engine::Handle<engine::Transform> lookAtTransform;
  PredefinedDirectionModes predefinedDirectionMode = PredefinedDirectionModes::Forward;
  DirectionMode directionMode = DirectionMode::Vector3;

  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("direction", direction);
    v("directionOffset", directionOffset);
    v("cachedDirection", cachedDirection);
    v("lookAtTransform", lookAtTransform);
    v("predefinedDirectionMode", predefinedDirectionMode);
    v("directionMode", directionMode);
  }

  // Recomputes the direction from the mode; false in Vector3 mode (nothing changes).
  bool Update(FerrowSpline& spline);
};

class SplineExtensionDirectionVector : public SplineExtension {
  ENGINE_OBJECT(SplineExtensionDirectionVector, SplineExtension)

 public:
  // Absent when a scene says so (null); a new component starts with forward keys at 0 and 1.
  std::optional<std::vector<DirectionVector>> directionVectors = DefaultKeys();

  template <class V>
  void Visit(V& v) {
    SplineExtension::Visit(v);
    if (!directionVectors) directionVectors.emplace();
    v("directionVectors", *directionVectors);
  }

  // Look direction at spline time t; not normalised. Zero without keys.
  engine::Vector3 GetInterpolatedDirectionVector(float t) const;

  int DirectionVectorsCount() const {
    return directionVectors ? static_cast<int>(directionVectors->size()) : 0;
  }
  std::vector<DirectionVector>* GetDirectionVectors() {
    return directionVectors ? &*directionVectors : nullptr;
  }
  // None when the index is outside the list or there is no list.
  DirectionVector* GetDirectionVector(int index);

  void AddDirectionVector(float time, const engine::Vector3& direction);
  void InsertDirectionVector(int index, const DirectionVector& key);
  void RemoveDirectionVector(int index);
  void SetDirectionVector(int index, float time, const engine::Vector3& direction);
  void SetDirectionTransform(int index, float time, engine::Transform* transform);
  void SetPredefinedDirectionMode(int index, float time, PredefinedDirectionModes mode);
  void SetDirectionMode(int index, float time, DirectionMode mode);

  void RefreshFromSpline() override;

 private:
  static std::vector<DirectionVector> DefaultKeys() {
    std::vector<DirectionVector> keys(2);
    keys[1].time = 1.0f;
    return keys;
  }
  // The key at index, or none with the diagnostic logged.
  DirectionVector* KeyOrLog(int index, const char* message);
  void UpdateKey(DirectionVector& key);
};

}  // namespace zanthe
