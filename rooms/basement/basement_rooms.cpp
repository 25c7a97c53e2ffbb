/*
 * Enters the types of the basement and its elevator in the engine's registries, each under a
 * string. Behaviours go in as components, shared data as data assets, and the two kinds use
 * different calls. The calls are templates over the class, so the header of each type is included
 * here, even where the room header makes do with a forward declaration. All of it happens in one
 * function that takes nothing and keeps no state of its own.
 */
#include "rooms/basement/basement_rooms.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_background.h"
#include "rooms/basement/basement_camera.h"
#include "rooms/basement/basement_song_sequencer.h"
#include "rooms/basement/bone_control_manager.h"
#include "rooms/basement/bone_controller_object.h"
#include "rooms/basement/interaction_instrument_spin.h"
#include "rooms/basement/interaction_instrument_drag.h"
#include "rooms/basement/interaction_instrument_top_head.h"
#include "rooms/basement/interaction_instrument_touch.h"
#include "rooms/basement/interaction_instrument_eye.h"
#include "rooms/basement/interaction_instrument_nose.h"
#include "rooms/basement/interaction_instrument_blend_shape.h"
#include "rooms/basement/basement_monster.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/basement_monster_start_teeth.h"
#include "rooms/basement/basement_monster_animation.h"
#include "rooms/basement/teeth_player.h"
#include "rooms/basement/basement_sprite_manager.h"
#include "rooms/basement/touch_sprite_cave.h"
#include "rooms/basement/touch_sprite_path.h"
#include "rooms/basement/song_progression_effect.h"
#include "rooms/basement/basement_camera_controller.h"
#include "rooms/basement/basement_elevator_eyes.h"
#include "rooms/basement/basement_elevator_visuals.h"
#include "rooms/basement/basement_monster_elevator.h"
#include "rooms/basement/basement_elevator_audio_controller.h"
#include "rooms/basement/basement_elevator_lobby_door.h"
#include "rooms/basement/elevator.h"
#include "rooms/basement/elevator_door.h"
#include "rooms/basement/elevator_controll_box.h"
#include "rooms/basement/elevator_hinter.h"
#include "rooms/basement/elevator_indicator.h"
#include "rooms/basement/elevator_shaft.h"
#include "rooms/basement/instrument_note_sequence.h"
#include "rooms/basement/instrument_track_object.h"
#include "rooms/basement/track_switcher_bundle.h"

namespace zanthe {

// A new component or data asset of this area needs a line here and its header above. The compiler
// does not compare the type with the string, so a copied line has to be changed in both places.
void RegisterBasementTypes() {
  // The two rooms are registered in the same way as the parts they hold handles to. Their base
  // class Room has no line here.
  engine::RegisterComponent<Basement>("Basement");
  engine::RegisterComponent<BasementElevator>("BasementElevator");
  engine::RegisterComponent<ElevatorShaft>("ElevatorShaft");
  // The class and the string share this spelling. The string is a key of its own, so renaming the
  // class does not change it.
  engine::RegisterComponent<ElevatorControllBox>("ElevatorControllBox");
  engine::RegisterComponent<Elevator>("Elevator");
  engine::RegisterComponent<ElevatorIndicator>("ElevatorIndicator");
  engine::RegisterComponent<ElevatorDoor>("ElevatorDoor");
  engine::RegisterComponent<BasementElevatorLobbyDoor>("BasementElevatorLobbyDoor");
  engine::RegisterComponent<ElevatorHinter>("ElevatorHinter");
  engine::RegisterComponent<BasementCameraController>("BasementCameraController");
  engine::RegisterComponent<BasementElevatorEyes>("BasementElevatorEyes");
  engine::RegisterComponent<BasementElevatorEyesSpawner>("BasementElevatorEyesSpawner");
  engine::RegisterComponent<BasementElevatorVisuals>("BasementElevatorVisuals");
  engine::RegisterComponent<BasementMonsterElevator>("BasementMonsterElevator");
  engine::RegisterComponent<BasementElevatorAudioController>("BasementElevatorAudioController");
  engine::RegisterDataAsset<BasementAudioHub>("BasementAudioHub");
  engine::RegisterDataAsset<BasementElevatorAudioHub>("BasementElevatorAudioHub");
  engine::RegisterDataAsset<InstrumentNoteSequence>("InstrumentNoteSequence");
  // BeatSubscription reads a stem's markers through this asset, and follows when the asset comes
  // to carry others.
  engine::RegisterDataAsset<InstrumentTrackObject>("InstrumentTrackObject");
  engine::RegisterDataAsset<TrackSwitcherObject>("TrackSwitcherObject");
  engine::RegisterDataAsset<TrackSwitcherBundle>("TrackSwitcherBundle");
  engine::RegisterDataAsset<SongProgressionEffectObject>("SongProgressionEffectObject");
  // The sequencer holds its stems and its track switcher by value and visits them itself, so
  // neither has a line here.
  engine::RegisterComponent<BasementSongSequencer>("BasementSongSequencer");
  engine::RegisterComponent<BasementBackground>("BasementBackground");
  engine::RegisterComponent<BasementCamera>("BasementCamera");
  engine::RegisterComponent<InteractionInstrumentSpin>("InteractionInstrumentSpin");
  engine::RegisterComponent<InteractionInstrumentDrag>("InteractionInstrumentDrag");
  engine::RegisterComponent<InteractionInstrumentTopHead>("InteractionInstrumentTopHead");
  engine::RegisterComponent<InteractionInstrumentTouch>("InteractionInstrumentTouch");
  // The unusual spelling is that of the class itself, and the string follows it. Changing only the
  // string would register the type under another name.
  engine::RegisterComponent<IntereactionInstrumentEye>("IntereactionInstrumentEye");
  engine::RegisterComponent<InteractionInstrumentNose>("InteractionInstrumentNose");
  engine::RegisterComponent<InteractionInstrumentBlendShape>("InteractionInstrumentBlendShape");
  // Basement refers to the head only through a Component handle, so other heads can take its
  // place, but registering needs this concrete class.
  engine::RegisterComponent<BasementMonster>("BasementMonster");
  engine::RegisterComponent<BasementMonsterInteraction>("BasementMonsterInteraction");
  engine::RegisterComponent<BoneControlManager>("BoneControlManager");
  // Holds the bone array that BoneControlManager indexes by BoneHookupEnum. The manager reaches it
  // through a handle, so it is a component in its own right.
  engine::RegisterComponent<BasementMonsterBoneHookup>("BasementMonsterBoneHookup");
  engine::RegisterComponent<TeethPlayer>("TeethPlayer");
  engine::RegisterComponent<BasementMonsterAnimation>("BasementMonsterAnimation");
  // Its touch and music parts are members that it attaches in Init, so they are not listed.
  engine::RegisterComponent<BasementSpriteManager>("BasementSpriteManager");
  // The holes and the ghost spawns mark places: the sprite manager reads their positions and
  // starting values when it builds the creatures.
  engine::RegisterComponent<CaveHole>("CaveHole");
  engine::RegisterComponent<GhostSpawnPosition>("GhostSpawnPosition");
  // The sprite manager looks for the base class TouchSprite on a new creature and then casts to
  // one of these three kinds, so the concrete kinds are registered here and the base is not.
  engine::RegisterComponent<TouchSpriteCave>("TouchSpriteCave");
  engine::RegisterComponent<TouchSpriteGhost>("TouchSpriteGhost");
  engine::RegisterComponent<TouchSpriteForegroundSquare>("TouchSpriteForegroundSquare");
  engine::RegisterComponent<BasementMonsterStartTeeth>("BasementMonsterStartTeeth");
  // A data asset, though it follows the components. BoneControlManager writes the bone and its
  // rest pose into it when it binds, so it carries running state besides its settings.
  engine::RegisterDataAsset<BoneControllerObject>("BoneControllerObject");
}

}  // namespace zanthe
