#include "core/register_types.h"

#include "core/camera/camera_controller.h"
#include "core/camera/camera_target_controller.h"
#include "core/character/character.h"
#include "core/character/character_camera.h"
#include "core/device/aspect_manager.h"
#include "core/device/device_lock_filter.h"
#include "core/device/viewport_anchor.h"
#include "core/device/zanthe_lock_filter_manager.h"
#include "core/game/corridor.h"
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
#include "core/rails/create_rail_points_from_spline_direction_vectors.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/rail.h"
#include "core/rails/rail_camera_point.h"
#include "core/rails/rail_connection_point.h"
#include "core/rails/rail_manager.h"
#include "core/rails/spline_extension.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_event_area.h"
#include "core/rails/spline_extension_trigger_area.h"
#include "core/rails/spline_extension_value_curve.h"
#include "core/rails/spline_values_to_character.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"

namespace zanthe {

void RegisterCoreTypes() {
  engine::RegisterComponent<Game>("Game");
  engine::RegisterComponent<Room>("Room");
  engine::RegisterComponent<CameraController>("CameraController");
  engine::RegisterComponent<CameraTargetController>("CameraTargetController");
  engine::RegisterComponent<StartingPosition>("StartingPosition");
  engine::RegisterComponent<StartingPositionSetter>("StartingPositionSetter");
  engine::RegisterComponent<RoomCollidersController>("RoomCollidersController");
  engine::RegisterComponent<SceneGUI>("SceneGUI");
  engine::RegisterComponent<OverlayGUI>("OverlayGUI");
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<LevelLoaderCollider>("LevelLoaderCollider");
  engine::RegisterComponent<LoadingScreen>("LoadingScreen");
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
  engine::RegisterComponent<SplineValuesToCharacter>("SplineValuesToCharacter");
  engine::RegisterComponent<CreateRailPointsFromSplineDirectionVectors>("CreateRailPointsFromSplineDirectionVectors");
  engine::RegisterComponent<Corridor>("Corridor");
  engine::RegisterComponent<Rail>("Rail");
  engine::RegisterComponent<RailCameraPoint>("RailCameraPoint");
  engine::RegisterComponent<RailConnectionPoint>("RailConnectionPoint");
  engine::RegisterComponent<MagicRailConnectionPoint>("MagicRailConnectionPoint");
  engine::RegisterComponent<RailManager>("RailManager");
  engine::RegisterComponent<MovementControllerRail>("MovementControllerRail");
  engine::RegisterComponent<Character>("Character");
  engine::RegisterComponent<CharacterCamera>("CharacterCamera");
  engine::RegisterDataAsset<LevelData>("LevelData");
  engine::RegisterDataAsset<DeviceLockFilter>("DeviceLockFilter");
  engine::RegisterDataAsset<DeviceLockFilterAndroidGraphicsDevice>("DeviceLockFilterAndroidGraphicsDevice");
  engine::RegisterDataAsset<DeviceLockFilterResolution>("DeviceLockFilterResolution");
}

}  // namespace zanthe
