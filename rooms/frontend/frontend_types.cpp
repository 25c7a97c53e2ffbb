#include "rooms/frontend/frontend_types.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/frontend/achievement_object.h"
#include "rooms/frontend/front_door.h"
#include "rooms/frontend/intro_controller.h"
#include "rooms/frontend/logo.h"
#include "rooms/frontend/title_audio_controller.h"
#include "rooms/frontend/title_camera.h"
#include "rooms/frontend/title_props.h"
#include "rooms/frontend/title_scene.h"

namespace zanthe {

void RegisterFrontendTypes() {
  engine::RegisterComponent<IntroController>("IntroController");
  engine::RegisterComponent<TitleScene>("TitleScene");
  engine::RegisterComponent<TitleCamera>("TitleCamera");
  engine::RegisterComponent<Logo>("Logo");
  engine::RegisterComponent<FrontDoor>("FrontDoor");
  engine::RegisterComponent<FrontDoorSingle>("FrontDoorSingle");
  engine::RegisterComponent<TitleEyes>("TitleEyes");
  engine::RegisterComponent<TitleSceneHangingLight>("TitleSceneHangingLight");
  engine::RegisterComponent<TitleAudioController>("TitleAudioController");
  engine::RegisterDataAsset<TitleAudioHub>("TitleAudioHub");
  engine::RegisterComponent<AchievementObject>("AchievementObject");
  engine::RegisterComponent<AchievementBlobBobAndBlink>("AchievementBlobBobAndBlink");
  engine::RegisterComponent<AchievementFruitVisuals>("AchievementFruitVisuals");
  engine::RegisterComponent<AchievementGhostShaderAnimator>("AchievementGhostShaderAnimator");
}

}  // namespace zanthe
