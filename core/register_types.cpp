#include "core/register_types.h"

#include "audio/audio_hub.h"
#include "audio/music_player.h"
#include "core/device/aspect_manager.h"
#include "core/device/device_lock_filter.h"
#include "core/device/viewport_anchor.h"
#include "core/device/zanthe_lock_filter_manager.h"
#include "core/game/game.h"
#include "core/game/overlay_gui.h"
#include "core/game/room.h"
#include "core/game/room_markers.h"
#include "core/game/scene_gui.h"
#include "core/level/level_data.h"
#include "core/level/level_loader_collider.h"
#include "core/level/level_manager.h"
#include "core/level/loading_screen.h"
#include "core/rails/auto_increment_spline_time.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_event_area.h"
#include "core/rails/spline_extension_trigger_area.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/register_engine_types.h"
#include "input/buttons/ui_animation_curve_button.h"
#include "input/touch/simply_touch.h"

namespace zanthe {

void RegisterCoreTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterComponent<Game>("Game");
  engine::RegisterComponent<Room>("Room");
  engine::RegisterComponent<StartingPosition>("StartingPosition");
  engine::RegisterComponent<StartingPositionSetter>("StartingPositionSetter");
  engine::RegisterComponent<RoomCollidersController>("RoomCollidersController");
  engine::RegisterComponent<SceneGUI>("SceneGUI");
  engine::RegisterComponent<OverlayGUI>("OverlayGUI");
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<LevelLoaderCollider>("LevelLoaderCollider");
  engine::RegisterComponent<LoadingScreen>("LoadingScreen");
  engine::RegisterComponent<SimplyTouch>("SimplyTouch");
  engine::RegisterComponent<UiAnimationCurveButton>("UiAnimationCurveButton");
  engine::RegisterComponent<MusicPlayer>("MusicPlayer");
  engine::RegisterComponent<ZantheLockFilterManager>("ZantheLockFilterManager");
  engine::RegisterComponent<DeviceLock>("DeviceLock");
  engine::RegisterComponent<AspectManager>("AspectManager");
  engine::RegisterComponent<AspectRatioPositioner>("AspectRatioPositioner");
  engine::RegisterComponent<AspectRatioFilter>("AspectRatioFilter");
  engine::RegisterComponent<GuiNotchPositioner>("GuiNotchPositioner");
  engine::RegisterComponent<ViewportAnchor>("ViewportAnchor");
  engine::RegisterComponent<ViewportAnchor3D>("ViewportAnchor3D");
  engine::RegisterComponent<DeviceLockFilterSwitchGameObjects>("DeviceLockFilterSwitchGameObjects");
  engine::RegisterComponent<FerrowSpline>("FerrowSpline");
  engine::RegisterComponent<SplineExtension>("SplineExtension");
  engine::RegisterComponent<SplineExtensionDirectionVector>("SplineExtensionDirectionVector");
  engine::RegisterComponent<SplineExtensionValueCurve>("SplineExtensionValueCurve");
  engine::RegisterComponent<SplineExtensionTriggerArea>("SplineExtensionTriggerArea");
  engine::RegisterComponent<SplineExtensionEventArea>("SplineExtensionEventArea");
  engine::RegisterComponent<AutoIncrementSplineTime>("AutoIncrementSplineTime");
  engine::RegisterDataAsset<LevelData>("LevelData");
  engine::RegisterDataAsset<SceneAudioHub>("SceneAudioHub");
  engine::RegisterDataAsset<DeviceLockFilter>("DeviceLockFilter");
  engine::RegisterDataAsset<DeviceLockFilterAndroidGraphicsDevice>("DeviceLockFilterAndroidGraphicsDevice");
  engine::RegisterDataAsset<DeviceLockFilterResolution>("DeviceLockFilterResolution");
}

}  // namespace zanthe
