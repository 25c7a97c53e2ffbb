#pragma once
// A target that a mixer button drains the flask into: told when the flow starts, what flows each
// frame (none once the flask is empty), and when it ends.
#include "framework/behaviour/master_behaviour.h"
#include "rooms/laboratory/liquid_container.h"

namespace zanthe {

class LiquidFillable : public MasterBehaviour {
  ENGINE_OBJECT(LiquidFillable, MasterBehaviour)

 public:
  virtual void FillStart() {}
  virtual void Fill(const Liquid* /*liquid*/, const LabMix* /*mix*/) {}
  virtual void FillEnd() {}
};

}  // namespace zanthe
