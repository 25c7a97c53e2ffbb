#pragma once
// A stand-in for the top-floor scene until the tea machine is built. The pour is a tap on the
// tea machine: the first throws the glasses onto the table, every later one lets one drop of
// tea fall into the nearest glass.
#include "engine/math/color.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_glass.h"

namespace zanthe {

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
