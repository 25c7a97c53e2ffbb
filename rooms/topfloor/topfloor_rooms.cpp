/*
 * Runs the top floor as a room that turns a press on one on-screen button into a step of the
 * selected puzzle object, and gives the engine the floor's classes by name. A touch goes from the
 * registration joined in Setup to OnTouch, through the ray test in PressesButton, and on to the
 * object the selector reports. The button works only between Setup and Unsetup. Registering the
 * types needs no room instance and shares no state with it.
 */
#include "rooms/topfloor/topfloor_rooms.h"

#include "engine/physics3d/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/topfloor/topfloor_audio_hubs.h"
#include "rooms/topfloor/topfloor_corridor.h"
#include "rooms/topfloor/topfloor_hit_test.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_glass.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_magic_object_selector.h"
#include "rooms/topfloor/topfloor_end_of_sequence_manager.h"
#include "rooms/topfloor/topfloor_enter_room_ritual.h"
#include "rooms/topfloor/topfloor_window.h"
#include "rooms/topfloor/topfloor_placeholder_tea_pour.h"
#include "rooms/topfloor/topfloor_placeholder_puzzle.h"
#include "rooms/topfloor/topfloor_plate.h"

namespace zanthe {

void TopFloor::Setup() {
  Room::Setup();
  // The base room's setup comes first, so a touch cannot reach OnTouch before that part of the
  // entry is done.
  touchRegistration_.Join(engine::Bind<&TopFloor::OnTouch>(this), STTouchPriority::MAX);
}

// Undoes the join made in Setup; without it presses would go on reaching a room that has been
// left.
void TopFloor::Unsetup() { touchRegistration_.Leave(); }

// Sends a ray from the GUI camera through the touch's screen point and tests it against the
// button's collider. A missing button gives a null collider, which is handed on as it is, so
// BoundsMeetRay has to accept null.
bool TopFloor::PressesButton(const STTouch& touch) const {
  const engine::Camera* camera = guiCamera.Get();
  const UiAnimationCurveButton* button = uiButton.Get();
  const engine::Collider* collider = button != nullptr ? button->ccCollider.Get() : nullptr;
  // A hidden or switched-off button is not there to press.
  if (camera == nullptr) return false;
  return BoundsMeetRay(collider, camera->ScreenPointToRay({touch.Position.x, touch.Position.y, 0.0f}));
}

void TopFloor::OnTouch(SimplyTouch::TouchList& touches) {
  // Only a touch in the Press state counts, so a finger resting on the button and reported as Hold
  // does not run through further steps. One touch is looked at per call.
  const STTouch* touch = SimplyTouch::FilterTouch(touches, STTouchState::Press, false);
  if (touch == nullptr || !PressesButton(*touch)) return;
  // The selector is held as a plain behaviour and queried through its interface. An empty handle
  // and a behaviour without that interface both give null here, and the press then does nothing,
  // just as when no object is selected.
  auto* selector = dynamic_cast<ITopFloorSelectorQuery*>(magicObjectSelector.Get());
  if (TopFloorMagicObject* selected = selector != nullptr ? selector->GetSelectedObject() : nullptr) {
    selected->NextSequence();
  }
}

// Each string spells its class name exactly, down to the lower-case first letter of
// topFloorBackgroundColor. A new component class of the floor needs its own line here.
void RegisterTopFloorTypes() {
  engine::RegisterComponent<TopFloor>("TopFloor");
  engine::RegisterComponent<TopFloorCorridor>("TopFloorCorridor");
  engine::RegisterComponent<TopFloorMagicObject>("TopFloorMagicObject");
  engine::RegisterComponent<TopFloorPlaceholderPuzzle>("TopFloorPlaceholderPuzzle");
  engine::RegisterComponent<TopFloorMagicObjectSelector>("TopFloorMagicObjectSelector");
  engine::RegisterComponent<TopFloorWindow>("TopFloorWindow");
  engine::RegisterComponent<TopFloorEndOfSequenceManager>("TopFloorEndOfSequenceManager");
  engine::RegisterComponent<TopFloorEnterRoomRitual>("TopFloorEnterRoomRitual");
  engine::RegisterComponent<TopFloorEndOfSequence>("TopFloorEndOfSequence");
  engine::RegisterComponent<TopFloorEndOfSequenceFadingQuad>("TopFloorEndOfSequenceFadingQuad");
  engine::RegisterComponent<TopFloorEndOfSequenceParticles>("TopFloorEndOfSequenceParticles");
  engine::RegisterComponent<TopFloorPrimitiveParticles>("TopFloorPrimitiveParticles");
  engine::RegisterComponent<TopFloorTrippyCircles>("TopFloorTrippyCircles");
  engine::RegisterComponent<TopFloorEnterRoomRitualAnimationEvents>("TopFloorEnterRoomRitualAnimationEvents");
  engine::RegisterComponent<TopFloorPlate>("TopFloorPlate");
  engine::RegisterComponent<TopFloorPlateManager>("TopFloorPlateManager");
  engine::RegisterComponent<TopFloorFoodBase>("TopFloorFoodBase");
  engine::RegisterComponent<TopFloorCubeFood>("TopFloorCubeFood");
  engine::RegisterComponent<TopFloorFoodManager>("TopFloorFoodManager");
  engine::RegisterComponent<TopFloorCubeFoodManager>("TopFloorCubeFoodManager");
  engine::RegisterComponent<TopFloorGlass>("TopFloorGlass");
  engine::RegisterComponent<TopFloorGlassManager>("TopFloorGlassManager");
  engine::RegisterComponent<TopFloorMonster>("TopFloorMonster");
  engine::RegisterComponent<TopFloorMonsterManager>("TopFloorMonsterManager");
  engine::RegisterComponent<TopFloorMonsterAnimatorEvents>("TopFloorMonsterAnimatorEvents");
  engine::RegisterComponent<TopFloorPlaceholderTeaPour>("TopFloorPlaceholderTeaPour");
  engine::RegisterComponent<TopFloorMusicSequencer>("TopFloorMusicSequencer");
  engine::RegisterComponent<TopFloorSaveDataController>("TopFloorSaveDataController");
  engine::RegisterComponent<topFloorBackgroundColor>("topFloorBackgroundColor");
  // These classes are data assets rather than components, so they go through the other
  // registration call.
  engine::RegisterDataAsset<TopFloorAudioHub>("TopFloorAudioHub");
  engine::RegisterDataAsset<TopFloorCorridorAudioHub>("TopFloorCorridorAudioHub");
  engine::RegisterDataAsset<TopFloorInstrument>("TopFloorInstrument");
  engine::RegisterDataAsset<TopFloorTeaMachineSoundFx>("TopFloorTeaMachineSoundFx");
  engine::RegisterDataAsset<TopFloorPuzzleMusicTrack>("TopFloorPuzzleMusicTrack");
  // The corridor component itself is registered above; this adds the types its own module lists,
  // so a caller needs one call for both.
  RegisterTopFloorCorridorTypes();
}

}  // namespace zanthe
