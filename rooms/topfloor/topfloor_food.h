/*
 * Declares a plate object that answers the plate interface mostly by forwarding to its eating
 * sequence, and a manager that owns the list pairing foods with targets. The manager reaches foods
 * through handles and depends on hasJumped to know which are still to be served.
 */
#pragma once
// Food pieces that stand on the plates, and the managers that put one puzzle object's food on
// the plates: all at once or one at a time, item i always onto plate i.
#include <vector>

#include "framework/behaviour/master_behaviour.h"
#include "rooms/topfloor/topfloor_consumable.h"
#include "rooms/topfloor/topfloor_plate.h"

namespace zanthe {

using TopFloorFruitEatingSequence = TopFloorConsumableEndSequence;

class TopFloorFoodBase : public MasterBehaviour, public ITopFloorPlateObject {
  ENGINE_OBJECT(TopFloorFoodBase, MasterBehaviour)

 public:
  TopFloorPlateObjectType plateObjectType = TopFloorPlateObjectType::Fruit;
  // Not visited with the other fields, because the manager's Setup fills it from the matching
  // FoodInfo.
  TopFloorPlateTarget foodTarget = TopFloorPlateTarget::None;
  float eatingParticlesScaleFactor = 1.0f;
  TopFloorFruitEatingSequence eatingSequence;

  template <class V>
  void Visit(V& v) {
    v("plateObjectType", plateObjectType);
    v("eatingParticlesScaleFactor", eatingParticlesScaleFactor);
    v("eatingSequence", eatingSequence);
  }

  void Init() override;
  void OnEatingTouch(SimplyTouch::TouchList& touches) { eatingSequence.OnTouch(touches); }

  // Food needs no preparation, so it is ready at once, unlike a glass, which must first be filled.
  bool IsItemReady() const override { return true; }
  bool IsTouched() const override { return false; }
  engine::GameObject* GetGameObject() const override;
  engine::Transform* GetAnimatedTransform() const override { return eatingSequence.graphicsPivot.Get(); }
  engine::Transform* GetEyesPivotTransform() const override { return eatingSequence.eyesPivot.Get(); }
  float GetEatingParticlesScale() const override { return eatingParticlesScaleFactor; }
  void StartConsuming(engine::Transform* eatingTarget, bool autoConsume) override;
  void StopConsuming() override { eatingSequence.StopConsumptionRitual(); }
  TopFloorPlateObjectType GetPlateObjectType() const override { return plateObjectType; }

  virtual void JumpOffToPlate(TopFloorPlate& plate, bool animate);
  virtual void Reset();
  bool hasJumped() const { return _hasJumped; }

 private:
  engine::Handle<TopFloorPlate> _targetPlate;
  // Set by JumpOffToPlate and cleared by Reset; while it is true the manager will not serve this
  // piece again.
  bool _hasJumped = false;
};

class TopFloorCubeFood : public TopFloorFoodBase {
  ENGINE_OBJECT(TopFloorCubeFood, TopFloorFoodBase)
};

// The position in the manager's list matters: entry i is served on plate i, whatever its target.
struct FoodInfo {
  engine::Handle<TopFloorFoodBase> food;
  TopFloorPlateTarget target = TopFloorPlateTarget::None;
  template <class V>
  void Visit(V& v) {
    v("food", food);
    v("target", target);
  }
};

class TopFloorFoodManager : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorFoodManager, MasterBehaviour)

 public:
  std::vector<FoodInfo> foodInfos;
  // When false, SetFoodIsActive leaves the game objects alone, so foods keep whatever active state
  // they have through LateSetup, serving and ResetObjects.
  bool setFoodGameObjectIsActive = true;

  template <class V>
  void Visit(V& v) {
    v("foodInfos", foodInfos);
    v("setFoodGameObjectIsActive", setFoodGameObjectIsActive);
  }

  void Setup() override;
  void LateSetup() override;

  void PutFoodOnPlates(bool animateJumpOff);
  // jumpedOffFood is null on return if nothing was served, so check it as well as the result.
  bool PutRandomFoodOnPlate(TopFloorFoodBase*& jumpedOffFood);
  void ResetObjects();
  // Serving, LateSetup and ResetObjects all go through this method, so an override changes how
  // foods appear and vanish everywhere in the manager.
  virtual void SetFoodIsActive(TopFloorFoodBase* food, bool isActive);
  TopFloorFoodBase* GetFoodAtIndex(int index) const;
  TopFloorFoodBase* GetFoodWithTarget(TopFloorPlateTarget target) const;
};

class TopFloorCubeFoodManager : public TopFloorFoodManager {
  ENGINE_OBJECT(TopFloorCubeFoodManager, TopFloorFoodManager)
};

}  // namespace zanthe
