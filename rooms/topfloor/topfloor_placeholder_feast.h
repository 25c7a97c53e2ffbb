#pragma once
// Stand-ins for the top-floor scene until the ceremony and the tea machine are built. The feast
// serves the cube's food to the travellers' plates and the glass to the player's, and runs the
// eating while the ending step lasts; then the travellers show the puzzle's pattern. The pour
// is a tap on the tea machine: the first throws the glasses onto the table, every later one
// lets one drop of tea fall into the nearest glass.
#include "engine/math/color.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_glass.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_monster.h"

namespace zanthe {

class TopFloorPlaceholderFeast : public engine::Behaviour, public ITopFloorCeremony {
  ENGINE_OBJECT(TopFloorPlaceholderFeast, engine::Behaviour)

 public:
  engine::Handle<TopFloorFoodManager> foodManager;
  engine::Handle<TopFloorGlassManager> glassManager;
  engine::Handle<TopFloorMonsterManager> travellersManager;

  template <class V>
  void Visit(V& v) {
    v("foodManager", foodManager);
    v("glassManager", glassManager);
    v("travellersManager", travellersManager);
  }

  void StartSequence(int sequenceType, int eatingOption) override;
  void StopSequence() override;
};

class TopFloorPlaceholderTeaPour : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorPlaceholderTeaPour, MasterBehaviour)

 public:
  engine::Handle<TopFloorGlassManager> glassManager;
  engine::Color teaColor{0.75f, 0.4f, 0.1f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v("glassManager", glassManager);
    v("teaColor", teaColor);
  }

  void Setup() override;
  void Unsetup() override;
  void OnTouch(SimplyTouch::TouchList& touches);

 private:
  bool _thrown = false;
  TouchRegistration touchRegistration_;
};

}  // namespace zanthe
