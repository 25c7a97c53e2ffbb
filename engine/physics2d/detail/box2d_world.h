#pragma once
// Private to the 2D physics .cpp files: the Box2D world behind the engine's 2D components.
// Game code never includes this header.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/layer_matrix.h"
#include "engine/base/object.h"
#include "engine/loop/system.h"
#include "engine/math/quaternion.h"
#include "engine/math/seeded_random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics2d/collider2d.h"

namespace engine {

class AreaEffector2D;
class Joint2D;
class Rigidbody2D;
class Transform;

namespace detail {

class World2D;
struct Collider2DState;
struct Joint2DState;

// Process-wide settings: they outlive every world.
struct Settings2D {
  Vector2 gravity{0.0f, -9.81f};
  float velocityThreshold = 1.0f;
  float maxRotationSpeed = 360.0f;  // degrees per step
  LayerMatrix layers;
  int version = 0;  // bumped by every change a live world must pick up
};
Settings2D& Settings();

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
// Every fixture belongs to a collider (its user pointer).
inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// The 2D angle of a rotation: its z Euler angle, degrees.
float ZAngle(const Quaternion& q);
// `current` with its z Euler angle replaced (its x/y tilt kept).
Quaternion WithZAngle(const Quaternion& current, float degrees);
// Exact comparison: a transform counts as moved by any change at all.
inline bool Same(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

struct Body2DState {
  std::shared_ptr<World2D> world;
  Rigidbody2D* owner = nullptr;
  Transform* transform = nullptr;  // the owner's, kept at hand for the per-step sync
  b2Body* body = nullptr;
  int depth = 0;  // hierarchy depth: parents write their poses back first
  // The transform as it was when it and the body last agreed, and the body pose of that moment.
  Vector3 syncedPosition;
  Quaternion syncedRotation;
  std::uint32_t syncedChanges = 0;  // the transform's change count at that moment
  b2Vec2 syncedBodyPosition{0.0f, 0.0f};
  float syncedBodyAngle = 0.0f;
  // A kinematic body's pose at the end of the last step; a transform move starts from here.
  b2Vec2 stepStartPosition{0.0f, 0.0f};
  float stepStartAngle = 0.0f;
  bool moving = false;
  b2Vec2 moveTarget{0.0f, 0.0f};
  float moveTargetAngle = 0.0f;
  b2Vec2 savedVelocity{0.0f, 0.0f};
  float savedAngularVelocity = 0.0f;
  // Velocity when the current step began: what contacts report, even those found mid-step.
  b2Vec2 stepVelocity{0.0f, 0.0f};
  bool awakeAtStepStart = true;
  bool massDirty = true;
  std::size_t listIndex = 0;
  std::vector<Collider2DState*> colliders;  // those whose fixtures hang on this body
  std::vector<Joint2DState*> joints;        // those on its object, connected to it or built on it
};

struct Collider2DState {
  std::shared_ptr<World2D> world;
  Collider2D* owner = nullptr;
  b2Body* body = nullptr;            // the body the fixtures hang on
  b2Body* ownStatic = nullptr;       // this collider's own body when it is static scenery
  Rigidbody2D* attached = nullptr;   // valid while body belongs to it
  std::vector<b2Fixture*> fixtures;
  std::vector<ShapePiece2D> bodyPieces;  // the shape in the body's frame
  b2Vec2 centroid{0.0f, 0.0f};           // body frame
  bool dirty = true;
  int layer = 0;
  Vector3 syncedPosition;  // static scenery: the pose its body was placed at
  Quaternion syncedRotation;
  std::uint32_t syncedChanges = 0;
  std::size_t listIndex = 0;
  Body2DState* on = nullptr;  // the body state whose list holds it
};

struct Joint2DState {
  std::shared_ptr<World2D> world;
  Joint2D* owner = nullptr;
  b2Joint* joint = nullptr;
  bool dirty = true;
  bool reported = false;  // a bad set-up is logged once
  bool waiting = false;   // connected to a body that is out of the simulation
  std::size_t listIndex = 0;
  std::vector<Body2DState*> on;  // the body states whose lists hold it
};

struct Effector2DState {
  std::shared_ptr<World2D> world;
  AreaEffector2D* owner = nullptr;
};

// What a joint kind needs to make its native joint.
struct Joint2DBuild {
  World2D& world;
  b2Body* own;        // the joint's own body
  b2Body* connected;  // the connected body, or the world's ground body
  bool collideConnected;
  b2Joint* result = nullptr;

  // A world point in a body's frame.
  static b2Vec2 Local(const b2Body* body, Vector2 world) { return body->GetLocalPoint(ToB2(world)); }
  b2Joint* Create(b2JointDef& def);
};

struct PendingCollision2D {
  Handle<Collider2D> a, b;
  b2Vec2 velocityA, velocityB;
  int pointCount = 0;
  b2Vec2 points[2];
  float separations[2] = {0.0f, 0.0f};
  b2Vec2 normal;  // from a towards b
};

class World2D final : public EngineSystem, public b2ContactFilter, public b2ContactListener,
                      public b2DestructionListener {
 public:
  World2D();
  ~World2D() override;

  // The world of the current runtime, made and registered with it on first use.
  static std::shared_ptr<World2D> Acquire();
  // The live world, or null when nothing has used physics yet.
  static World2D* Current();

  b2World& native() { return world_; }
  b2Body* ground() { return ground_; }

  std::unique_ptr<Body2DState> AddBody(Rigidbody2D& rb);
  void RemoveBody(Body2DState& state);
  std::unique_ptr<Collider2DState> AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2DState& state);
  std::unique_ptr<Joint2DState> AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2DState& state);
  std::unique_ptr<Effector2DState> AddEffector(AreaEffector2D& effector);
  void RemoveEffector(Effector2DState& state);

  // Marks colliders under the body's object for re-attachment.
  void RebindColliders(Rigidbody2D& rb);
  void ColliderChanged(Collider2DState& state);
  void JointChanged(Joint2DState& state);
  void MassChanged(Body2DState& state);
  // Joints touching this body take its new mass into their springs.
  void RefreshJointsOf(const Body2DState& body);

  // Makes the native world match the components and the transforms.
  void Prepare();
  void FixedStep(float step) override;

  SeededRandom& random() { return random_; }

  // Teleports a body to its transform now.
  void SyncBodyFromTransform(Body2DState& s);
  // Writes a body's pose to its transform now.
  void WriteBack(Body2DState& s);


  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // b2DestructionListener
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

 private:
  // Removal leaves a hole, so the lists keep their order; holes close before the next step.
  void CloseHoles();
  void MarkDirty(Joint2DState& s);
  void ListJoint(Joint2DState& s);
  void ListJointOn(Joint2DState& s, Body2DState* body);
  void UnlistJoint(Joint2DState& s);
  void ListCollider(Collider2DState& s, Body2DState* body);
  void UnlistCollider(Collider2DState& s);
  void SweepDestroyed();
  void SyncTransforms();
  void PickUpSettings();
  void BuildCollider(Collider2DState& s);
  void DetachCollider(Collider2DState& s);
  void ApplyMass(Body2DState& s);
  void BuildJoint(Joint2DState& s);
  void DestroyNativeJoint(Joint2DState& s);
  void StartKinematicMoves(float step);
  void FinishStep(float step);
  void ApplyEffectors(float step);
  void DispatchCollisions();

  b2World world_;
  b2Body* ground_ = nullptr;
  std::vector<Body2DState*> bodies_;  // by hierarchy depth
  std::vector<Collider2DState*> colliders_;
  std::vector<Joint2DState*> joints_;
  std::vector<Effector2DState*> effectors_;
  std::vector<Joint2DState*> waiting_;  // joints whose connected body is out of the simulation
  std::size_t holes_ = 0;
  bool bodyIndicesStale_ = false;
  bool collidersDirty_ = false;
  bool massDirty_ = false;
  bool jointsDirty_ = false;
  int settingsVersion_ = -1;
  std::unordered_map<std::uint64_t, int> touching_;  // collider pair -> touching fixture pairs
  std::vector<PendingCollision2D> pending_;
  SeededRandom random_{20240611};
};

}  // namespace detail
}  // namespace engine
