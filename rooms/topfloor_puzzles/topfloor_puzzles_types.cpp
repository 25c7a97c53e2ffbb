/*
 * Makes the cube puzzles known to the engine by pairing each class with a text name, in one
 * function that has to run before anything looks a type up by that name.
 */
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/topfloor/topfloor_music_sequencer.h"
#include "rooms/topfloor_puzzles/topfloor_cube.h"
#include "rooms/topfloor_puzzles/topfloor_cube_audio_hub.h"
#include "rooms/topfloor_puzzles/topfloor_inflate_cube.h"
#include "rooms/topfloor_puzzles/topfloor_jump_cube.h"
#include "rooms/topfloor_puzzles/topfloor_knock_cube.h"
#include "rooms/topfloor_puzzles/topfloor_rythm_cube.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine.h"
#include "rooms/topfloor_puzzles/topfloor_unfold_cube.h"

namespace zanthe {

void RegisterTopFloorPuzzlesTypes() {
  // The names are plain literals, so renaming a class does not change the name it is registered
  // under.
  engine::RegisterComponent<TopFloorCube>("TopFloorCube");
  engine::RegisterComponent<TopFloorCubePuzzleBase>("TopFloorCubePuzzleBase");
  engine::RegisterComponent<TopFloorSpawnFoodCube>("TopFloorSpawnFoodCube");
  engine::RegisterComponent<TopFloorInflateCube>("TopFloorInflateCube");
  engine::RegisterComponent<TopFloorJumpCube>("TopFloorJumpCube");
  engine::RegisterComponent<TopFloorUnfoldCube>("TopFloorUnfoldCube");
  engine::RegisterComponent<TopFloorRythmCube>("TopFloorRythmCube");
  engine::RegisterComponent<TopFloorRythmCubeBeat>("TopFloorRythmCubeBeat");
  engine::RegisterComponent<TopFloorKnockCube>("TopFloorKnockCube");
  engine::RegisterComponent<TopFloorTeaMachine>("TopFloorTeaMachine");
  // The audio hub is registered as a data asset, not as a component, so it goes through the other
  // registration call.
  engine::RegisterDataAsset<TopFloorCubeAudioHub>("TopFloorCubeAudioHub");
}

}  // namespace zanthe
