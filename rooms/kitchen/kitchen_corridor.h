#pragma once
// The corridor to the kitchen: on arrival the player stands at the door that leads back to the
// level it came from. Its value curves along the walk shape the corridor's sound.
#include <vector>

#include "core/audio_controllers/audio_controller.h"
#include "core/character/character.h"
#include "core/game/corridor.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_value_curve.h"
#include "rooms/frontend/door_base.h"
#include "rooms/frontend/sliding_door.h"

namespace zanthe {

class KitchenCorridor : public Corridor {
  ENGINE_OBJECT(KitchenCorridor, Corridor)

 public:
  // Entry 1 is the fridge door into the kitchen.
  std::vector<engine::Handle<DoorBase>> doors;
  // Entry 0 is the corridor window.
  std::vector<engine::Handle<SlidingDoor>> slidingWindows;
  engine::Handle<Character> playerCharacter;
  engine::Handle<FerrowSpline> navigationSpline;
  engine::Handle<SplineExtensionDirectionVector> directionVector;
  engine::Handle<SplineExtensionValueCurve> upperAmbienceKitchen, lowerAmbienceKitchen, ambienceWindow, lavaLamps;
  engine::Handle<SplineExtensionValueCurve> fridgeMusicVolumeCurve, fridgeMusicPanCurve, fridgeMusicLowPassCurve;

  template <class V>
  void Visit(V& v) {
    Corridor::Visit(v);
    v("doors", doors);
    v("slidingWindows", slidingWindows);
    v("playerCharacter", playerCharacter);
    v("navigationSpline", navigationSpline);
    v("directionVector", directionVector);
    v("upperAmbienceKitchen", upperAmbienceKitchen);
    v("lowerAmbienceKitchen", lowerAmbienceKitchen);
    v("ambienceWindow", ambienceWindow);
    v("lavaLamps", lavaLamps);
    v("fridgeMusicVolumeCurve", fridgeMusicVolumeCurve);
    v("fridgeMusicPanCurve", fridgeMusicPanCurve);
    v("fridgeMusicLowPassCurve", fridgeMusicLowPassCurve);
  }

  void Init() override;
  // The corridor's player: its own, else the game's.
  Character* Player() const;
};

// The corridor's sound: the kitchen music heard through the fridge door, the upper and lower
// kitchen ambience and the lava lamps along the walk, and the window's sounds.
class KitchenCorridorAudioController : public AudioController {
  ENGINE_OBJECT(KitchenCorridorAudioController, AudioController)

 public:
  void Setup() override;
  void Tick() override;

 private:
  void KeepAmbienceAlive(float t);

  engine::Handle<KitchenCorridor> _kitchenCorridor;
  engine::Handle<MovementControllerRail> _playerMovement;
  engine::Handle<OpenCloseInteractible> _corridorWindow;
  engine::Handle<OpenCloseInteractible> _fridgeDoor;
  SASourceHandle _upperSource, _lowerSource, _floatySource, _regularSource;
  bool _hasSlammed = true;
};

}  // namespace zanthe
