/*
 * Defines the contract between a plate and the item on it. The plate asks whether the item is
 * ready and what type it is, then starts and stops its eating.
 */
#pragma once
// What can stand on a top-floor plate (a food piece or a tea glass), and who sits at each plate.
#include <cstdint>

#include "engine/object/transform.h"
#include "engine/base/text.h"

namespace zanthe {

// Who a plate belongs to. None is the default of a plate that has not been assigned.
enum class TopFloorPlateTarget : std::int32_t { None = 0, LeftTraveller = 1, RightTraveller = 2, Player = 3 };
ENGINE_ENUM_NAMES(TopFloorPlateTarget, {TopFloorPlateTarget::None, "None"}, {TopFloorPlateTarget::LeftTraveller, "LeftTraveller"},
                  {TopFloorPlateTarget::RightTraveller, "RightTraveller"}, {TopFloorPlateTarget::Player, "Player"})
enum class TopFloorPlateObjectType : std::int32_t { None = 0, Glass = 1, Fruit = 2, Nut = 3 };
ENGINE_ENUM_NAMES(TopFloorPlateObjectType, {TopFloorPlateObjectType::None, "None"}, {TopFloorPlateObjectType::Glass, "Glass"},
                  {TopFloorPlateObjectType::Fruit, "Fruit"}, {TopFloorPlateObjectType::Nut, "Nut"})

class ITopFloorPlateObject {
 public:
  virtual ~ITopFloorPlateObject() = default;
  // Search passes over an item while this is false.
  virtual bool IsItemReady() const = 0;
  // A touched item keeps its plate from counting as ready.
  virtual bool IsTouched() const = 0;
  virtual engine::GameObject* GetGameObject() const = 0;
  // The eating particles follow this transform.
  virtual engine::Transform* GetAnimatedTransform() const = 0;
  virtual engine::Transform* GetEyesPivotTransform() const = 0;
  virtual float GetEatingParticlesScale() const = 0;
  // eatingTarget may be null, when the plate has no pivot for this type.
  virtual void StartConsuming(engine::Transform* eatingTarget, bool autoConsume) = 0;
  virtual void StopConsuming() = 0;
  virtual TopFloorPlateObjectType GetPlateObjectType() const = 0;
};

}  // namespace zanthe
