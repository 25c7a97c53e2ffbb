#pragma once
// A behaviour that draws with the immediate-mode GUI (GUI, GUILayout).
#include <vector>

#include "engine/object/behaviour.h"

namespace engine {

class GuiBehaviour : public Behaviour {
  ENGINE_OBJECT(GuiBehaviour, Behaviour)

 public:
  ~GuiBehaviour() override;

  // Every GuiBehaviour that exists, in creation order.
  static const std::vector<GuiBehaviour*>& All();

 protected:
  GuiBehaviour();

  // Once a frame in the GUI pass (render phase), while enabled and active in the hierarchy, in
  // creation order. The GUI's depth and colours start fresh for each call; layout entries made
  // outside an area are laid out over the whole screen when it returns.
  virtual void OnGUI() {}

 private:
  friend class GuiPass;
};

}  // namespace engine
