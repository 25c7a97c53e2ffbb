#pragma once
// Private to the 3D physics .cpp files: the Bullet world behind the engine's 3D bodies, joints
// and the colliders of the scene layer. Game code never includes this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/layer_matrix.h"
#include "engine/loop/system.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

namespace detail {

class World3D;
struct Body3DState;

// Process-wide settings: they outlive every world.
struct Settings3D {
  LayerMatrix layers;
  std::set<std::uint64_t> ignoredPairs;  // collider id pairs, smaller id first
  std::vector<InstanceId> refilter;      // colliders whose contacts must be looked at again
  int version = 0;                       // bumped by matrix changes: every contact is looked at again
};
Settings3D& PhysicsSettings3D();
std::uint64_t ColliderPairKey(InstanceId a, InstanceId b);

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline bool Same(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A Bullet shape made from one collider, with whatever storage it needs.
struct OwnedShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  btTransform pose = btTransform::getIdentity();  // the shape's frame in the world when it was made
  float volume = 0.0f;  // for sharing a body's mass between its colliders
};

// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo3D {
  enum class Kind { Body, Scenery, Trigger };
  Kind kind = Kind::Scenery;
  Body3DState* body = nullptr;           // the body (Body), or the body a trigger rides on
  struct Collider3DProxy* proxy = nullptr;  // Scenery and Trigger
};

// The simulation's record of one collider of the scene layer.
struct Collider3DProxy {
  Collider* collider = nullptr;  // identity only: reach it through `handle`
  Handle<Collider> handle;
  InstanceId id = 0;
  std::uint32_t shapeVersion = 0;
  bool trigger = false;
  Rigidbody* attached = nullptr;  // the body a solid collider is part of, or a trigger rides on
  int childIndex = -1;            // solid on a body: its place in the body's compound
  // Scenery and triggers: an object of their own.
  OwnedShape shape;
  std::unique_ptr<btCollisionObject> object;
  ObjectInfo3D info;
  Vector3 syncedPosition;
  Quaternion syncedRotation;
  Vector3 syncedScale;
  int layer = 0;
  bool seen = false;
};

// Feeds a kinematic body its next pose (Bullet derives the move's velocity from it).
class BodyMotion final : public btMotionState {
 public:
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform& in) override { pose = in; }
};

struct Body3DState {
  std::shared_ptr<World3D> world;
  Rigidbody* owner = nullptr;
  BodyMotion motion;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<OwnedShape> childShapes;
  std::vector<Collider3DProxy*> solids;  // compound child i = solids[i]
  std::unique_ptr<btRigidBody> body;
  btTransform principal = btTransform::getIdentity();  // the body's frame in its transform's frame
  ObjectInfo3D info;
  bool shapeDirty = true;
  bool inWorld = false;
  bool kinematicInWorld = false;
  int depth = 0;
  int layer = 0;
  bool detect = true;
  // The transform as it was when it and the body last agreed.
  Vector3 syncedPosition;
  Quaternion syncedRotation;
  btVector3 stepVelocity{0, 0, 0};  // linear velocity as the current step began
};

struct Joint3DState {
  std::shared_ptr<World3D> world;
  Joint* owner = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  bool dirty = true;
  bool reported = false;
  bool broken = false;
};

// What a joint kind needs to make its constraint.
struct Joint3DBuild {
  World3D& world;
  Body3DState& own;
  Body3DState* connected;  // null: the world
  float step;
  std::unique_ptr<btTypedConstraint> result;

  btRigidBody& OwnBody() const { return *own.body; }
  btRigidBody& ConnectedBody() const;
  // A world point in each body's frame (the world's for no connected body).
  btVector3 InOwn(const Vector3& world) const;
  btVector3 InConnected(const Vector3& world) const;
};

class World3D final : public EngineSystem, public btOverlapFilterCallback {
 public:
  World3D();
  ~World3D() override;

  static std::shared_ptr<World3D> Acquire();
  static World3D* Current();

  btDiscreteDynamicsWorld& native() { return *world_; }

  std::unique_ptr<Body3DState> AddBody(Rigidbody& rb);
  void RemoveBody(Body3DState& s);
  std::unique_ptr<Joint3DState> AddJoint(Joint& joint);
  void RemoveJoint(Joint3DState& s);
  void JointChanged(Joint3DState& s);
  // Kinematic switch, mass, gravity or collision flags changed.
  void BodyChanged(Body3DState& s);

  void Prepare();
  // Prepare, and every body moved to its transform now.
  void SyncAll();
  void FixedStep(float step) override;

  void SyncBodyFromTransform(Body3DState& s, bool stepping, float step);
  // Contacts of this object must be looked at again (its filtering changed).
  void Refilter(btCollisionObject* object);
  void RefilterAll();

  // Called by Bullet's dispatcher for every pair it is about to collide.
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  struct ContactPair {
    Handle<Collider> a, b;
    bool trigger = false;
    btVector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    int count = 0;
    btVector3 points[4];
    float separations[4] = {};
    btVector3 normalOnB{0, 1, 0};  // from b towards a
  };

  void ReconcileColliders();
  void BuildScenery(Collider3DProxy& p);
  void DropProxy(Collider3DProxy& p);
  void RebuildBody(Body3DState& s);
  void ApplyMass(Body3DState& s);
  void PlaceInWorld(Body3DState& s);
  void TakeOutOfWorld(Body3DState& s);
  void SyncScenery(Collider3DProxy& p);
  void BuildJoint(Joint3DState& s);
  void DestroyConstraint(Joint3DState& s);
  void ApplyDragAndSprings(float step);
  void BreakJoints(float step);
  void WriteBack(Body3DState& s);
  void CollectContacts(std::map<std::uint64_t, ContactPair>& out);
  void DispatchContacts(std::map<std::uint64_t, ContactPair>& now);
  Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;
  const ObjectInfo3D* InfoOf(const btCollisionObject* object) const;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<Body3DState*> bodies_;  // by hierarchy depth
  std::unordered_map<InstanceId, std::unique_ptr<Collider3DProxy>> proxies_;
  std::vector<Joint3DState*> joints_;
  std::map<std::uint64_t, ContactPair> touching_;
  Vector3 gravity_{0.0f, 0.0f, 0.0f};
  int settingsVersion_ = -1;
  float lastStep_ = 0.02f;
};

}  // namespace detail
}  // namespace engine
