#pragma once
// The top floor as a room; its corridor comes with it. The top floor holds every manager of
// the floor, so that its parts reach them through `Game::Instance()->topFloor()`, and answers
// the step-advance button.
#include <vector>

#include "core/game/corridor.h"
#include "engine/render/camera.h"
#include "kits/buttons/ui_animation_curve_button.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_background_color.h"
#include "rooms/topfloor/topfloor_corridor.h"
#include "rooms/topfloor/topfloor_magic_object.h"
#include "rooms/topfloor/topfloor_music_sequencer.h"
#include "rooms/topfloor/topfloor_particles_hub.h"
#include "rooms/topfloor/topfloor_save_data_controller.h"

namespace zanthe {

class TopFloor : public Room {
  ENGINE_OBJECT(TopFloor, Room)

 public:
  // Managers whose classes come with their parts are held as behaviours; each is used
  // through the interface its part implements.
  engine::Handle<engine::Transform> tableTransform;
  engine::Handle<engine::Behaviour> plateManager;
  engine::Handle<engine::Behaviour> glassManager;
  engine::Handle<engine::Behaviour> fruitManager;
  engine::Handle<engine::Behaviour> cubeFoodManager;
  engine::Handle<engine::Behaviour> orbitManager;
  engine::Handle<engine::Behaviour> fruitPotObjectManager;
  engine::Handle<topFloorBackgroundColor> backgroundColor;
  engine::Handle<engine::Behaviour> window;
  engine::Handle<engine::Transform> sceneTransform;
  engine::Handle<engine::Behaviour> enterRoomRitual;
  engine::Handle<engine::Behaviour> magicObjectSelector;
  engine::Handle<engine::Behaviour> endOfSequenceManager;
  engine::Handle<TopFloorMagicObject> teaMachine;
  engine::Handle<TopFloorMagicObject> fruitPot;
  engine::Handle<TopFloorMagicObject> cube;
  engine::Handle<engine::Behaviour> travellersManager;
  std::vector<engine::Handle<engine::Behaviour>> travellers;
  TopFloorParticlesHub particlesHub;
  engine::Handle<TopFloorSaveDataController> saveDataController;
  engine::Handle<TopFloorMusicSequencer> musicSequencer;
  engine::Handle<UiAnimationCurveButton> uiButton;
  engine::Handle<engine::Camera> guiCamera;

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("tableTransform", tableTransform);
    v("plateManager", plateManager);
    v("glassManager", glassManager);
    v("fruitManager", fruitManager);
    v("cubeFoodManager", cubeFoodManager);
    v("orbitManager", orbitManager);
    v("fruitPotObjectManager", fruitPotObjectManager);
    v("backgroundColor", backgroundColor);
    v("window", window);
    v("sceneTransform", sceneTransform);
    v("enterRoomRitual", enterRoomRitual);
    v("magicObjectSelector", magicObjectSelector);
    v("endOfSequenceManager", endOfSequenceManager);
    v("teaMachine", teaMachine);
    v("fruitPot", fruitPot);
    v("cube", cube);
    v("travellersManager", travellersManager);
    v("travellers", travellers);
    v("particlesHub", particlesHub);
    v("saveDataController", saveDataController);
    v("musicSequencer", musicSequencer);
    v("uiButton", uiButton);
    v("guiCamera", guiCamera);
  }

  // The room's entry, then the step-advance button's listener at the highest priority.
  void Setup() override;
  void Unsetup() override;

  // The touch collector's call: a press on the step-advance button advances the selected
  // puzzle object by one step. The touch is left unclaimed.
  void OnTouch(SimplyTouch::TouchList& touches);

 private:
  bool PressesButton(const STTouch& touch) const;

  TouchRegistration touchRegistration_;
};

void RegisterTopFloorTypes();

}  // namespace zanthe
