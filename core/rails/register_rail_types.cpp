/*
 * Registers the spline, spline extension and rail components under the names that scene files use
 * for them. It holds no state of its own and only has to run before the first scene loads.
 */
#include "core/rails/register_rail_types.h"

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

namespace zanthe {

// Each string is the key for its type and is independent of the C++ class name: renaming a class
// leaves scenes working, while changing a string breaks the scenes that use it. A new component in
// this group needs both an include and a line here.
void RegisterRailTypes() {
  engine::RegisterComponent<FerrowSpline>("FerrowSpline");
  engine::RegisterComponent<SplineExtension>("SplineExtension");
  engine::RegisterComponent<SplineExtensionDirectionVector>("SplineExtensionDirectionVector");
  engine::RegisterComponent<SplineExtensionValueCurve>("SplineExtensionValueCurve");
  engine::RegisterComponent<SplineExtensionTriggerArea>("SplineExtensionTriggerArea");
  engine::RegisterComponent<SplineExtensionEventArea>("SplineExtensionEventArea");
  engine::RegisterComponent<AutoIncrementSplineTime>("AutoIncrementSplineTime");
  engine::RegisterComponent<SplineValuesToCharacter>("SplineValuesToCharacter");
  engine::RegisterComponent<CreateRailPointsFromSplineDirectionVectors>("CreateRailPointsFromSplineDirectionVectors");
  engine::RegisterComponent<Rail>("Rail");
  engine::RegisterComponent<RailCameraPoint>("RailCameraPoint");
  engine::RegisterComponent<RailConnectionPoint>("RailConnectionPoint");
  // This type has no include of its own because it shares a header with RailConnectionPoint.
  engine::RegisterComponent<MagicRailConnectionPoint>("MagicRailConnectionPoint");
  engine::RegisterComponent<RailManager>("RailManager");
  engine::RegisterComponent<MovementControllerRail>("MovementControllerRail");
}

}  // namespace zanthe
