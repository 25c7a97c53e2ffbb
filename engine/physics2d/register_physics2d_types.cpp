/*
 * Binds a string name to the physics material asset type and to the 2D body, collider, joint and
 * effector component types, in one plain run of calls that pass each type as a template argument
 * and its name as the string.
 */
#include "engine/physics2d/register_physics2d_types.h"

#include "engine/physics2d/area_effector2d.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/fixed_joint2d.h"
#include "engine/physics2d/friction_joint2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/physics_material2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/physics2d/relative_joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/slider_joint2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/physics2d/wheel_joint2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"

namespace engine {

void RegisterPhysics2DTypes() {
  // The material goes through the data-asset call because it is an asset that a body refers to by
  // handle, not a component on an object.
  RegisterDataAsset<PhysicsMaterial2D>("PhysicsMaterial2D");
  // These strings are what saved scenes refer to, so changing one cuts off files written with the
  // old name.
  RegisterComponent<Rigidbody2D>("Rigidbody2D");
  RegisterComponent<BoxCollider2D>("BoxCollider2D");
  RegisterComponent<CircleCollider2D>("CircleCollider2D");
  RegisterComponent<CapsuleCollider2D>("CapsuleCollider2D");
  RegisterComponent<PolygonCollider2D>("PolygonCollider2D");
  RegisterComponent<FixedJoint2D>("FixedJoint2D");
  RegisterComponent<SpringJoint2D>("SpringJoint2D");
  RegisterComponent<SliderJoint2D>("SliderJoint2D");
  RegisterComponent<RelativeJoint2D>("RelativeJoint2D");
  RegisterComponent<WheelJoint2D>("WheelJoint2D");
  RegisterComponent<HingeJoint2D>("HingeJoint2D");
  RegisterComponent<TargetJoint2D>("TargetJoint2D");
  RegisterComponent<FrictionJoint2D>("FrictionJoint2D");
  RegisterComponent<AreaEffector2D>("AreaEffector2D");
}

}  // namespace engine
