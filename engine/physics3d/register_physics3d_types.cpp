/*
 * Binds the 3D physics component classes to the names by which scene files refer to them.
 */
#include "engine/physics3d/register_physics3d_types.h"

#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/fixed_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/physics3d/spring_joint.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterPhysics3DTypes() {
  // The string is what scene files are matched against, so changing one would leave existing
  // scenes naming a type that is no longer registered, even if the class keeps its name.
  RegisterComponent<Rigidbody>("Rigidbody");
  RegisterComponent<BoxCollider>("BoxCollider");
  RegisterComponent<SphereCollider>("SphereCollider");
  RegisterComponent<CapsuleCollider>("CapsuleCollider");
  RegisterComponent<MeshCollider>("MeshCollider");
  RegisterComponent<SpringJoint>("SpringJoint");
  RegisterComponent<HingeJoint>("HingeJoint");
  RegisterComponent<FixedJoint>("FixedJoint");
}

}  // namespace engine
