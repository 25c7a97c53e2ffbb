/*
 * Puts process-wide state back to its starting values by calling each module's reset in turn.
 * Statics outlive scenes and objects, so without this, values from one run would carry over into
 * the next.
 */
#include "core/game/game_statics.h"

#include "core/device/screen_resolution_manager.h"
#include "core/game/room.h"
#include "core/level/level_manager.h"
#include "core/save/achievements.h"
#include "core/save/application_data_manager.h"
#include "core/save/data_manager.h"
#include "platform/platform_statics.h"
#include "kits/audio/sound_statics.h"
#include "kits/interactibles/simple_trigger_interactible.h"
#include "kits/touch/scene_queries.h"

namespace zanthe {
namespace {

// Besides releasing the manager, this clears the reload callback and the write hook, so nothing
// installed earlier is called later.
void ResetSaveStatics() {
  ApplicationDataManager::ReleaseInstance();
  Achievements::ResetForTests();
  ApplicationDataManager::reloadActiveScene = nullptr;
  OmbrixStorage::DataManager::SetWriteStepHook(nullptr);
  OmbrixStorage::DataManager::fileStreamPool().ReleaseAll();
}

// The game root's own.
void ResetCoreStatics() {
  ResetSaveStatics();
  LevelManager::ResetForTests();
  ScreenResolutionManager::ResetForTests();
  // Reset by hand here, so a new static on Room that changes at run time needs its own line.
  Room::movePlayerAutomatically = false;
  Room::movePlayerAutomaticallySpeed = 1.0f;
}

}  // namespace

void ResetGameStatics() {
  ResetPlatformStatics();  // platform
  SceneQueries::Reset();  // kits_touch
  ResetSoundStatics();    // kits_audio
  SimpleTriggerInteractibleAnim::ResetStatics();  // kits_interactibles
  ResetCoreStatics();
}

}  // namespace zanthe
