#pragma once
// Turns the laboratory monster's head and eyes toward what the player is doing: a balloon being
// filled, the suction tube, the flask after an ingredient went in or after the mix was emptied,
// a dragged balloon and a dragged object.
#include "effects/monster_look_at.h"
#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "core/save/lab_mix.h"

namespace zanthe {

class Laboratory;

class LabMonsterLookAt : public MonsterLookAt {
 public:
  float mixDeleteLookUpTime = 0.5f;
  float mixDeleteLookAtGlassTime = 5.0f;
  float beforeItemAddedToMixTime = 0.5f;
  float itemAddedToMixLookTime = 5.0f;
  static constexpr engine::Vector3 FLASK_OFFSET{0.0f, -0.5f, 0.0f};
  static constexpr engine::Vector3 SUCTIONTUBE_OFFSET{0.0f, 2.0f, 0.0f};
  static constexpr float BALOON_OFFSET_PART = 0.5f;

  template <class V>
  void Visit(V& v) {
    MonsterLookAt::Visit(v);
  }

  LabMonsterLookAt() = default;
  // Scene copies take the editor data, not the subscription.
  LabMonsterLookAt(const LabMonsterLookAt& other) : MonsterLookAt(other) {}
  LabMonsterLookAt& operator=(const LabMonsterLookAt& other) {
    MonsterLookAt::operator=(other);
    return *this;
  }

  void Setup() override;
  void Tick() override;
  void Unsetup() override;

  // The flask mix's item event.
  void ItemAdded(LabFluidComponentType type);

 private:
  bool LookAtTubes(Laboratory& lab);
  bool LookAtDraggedBalloon(Laboratory& lab);
  engine::Subscription _itemAddedSubscription;
  bool _emptiedMix = false;
  bool _itemAdded = false;
  float _delay = 0.0f;
  float _itemAddedDelay = 0.0f;
  float _beforeItemAddedToMixDelay = 0.0f;
};

}  // namespace zanthe
