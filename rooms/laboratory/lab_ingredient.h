/*
 * Holds one ingredient's tunable values, its cached components and the per-throw state its
 * callbacks share. The container spawns it and sets Idle and Pulling, the dragger calls the drag
 * callbacks and physics reports contacts, and all of them meet in _state. What Visit lists is
 * data; the underscored fields exist only at run time.
 */
#pragma once
// A solid ingredient: pulled from its container's slot, dragged or tap-thrown at the flask,
// and either mixed in (it glides or jumps into the opening), bounced off a flask being drained,
// or broken into particles against anything else.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/pool/reusable.h"
#include "kits/drag/i_draggable.h"
#include "rooms/laboratory/liquid_container.h"

namespace zanthe {

class Flask;
class LabIngredientContainer;
class ObjectDragger;
class STTouch;

class LabIngredient : public MasterBehaviour,
                      public IReusable,
                      public IDraggable,
                      public engine::ICollisionHandler {
  ENGINE_OBJECT(LabIngredient, MasterBehaviour)

 public:
  // Pulling covers the moment between the press on the container and the start of the drag.
  enum class StateEnum : std::int32_t {
    None = 0, Idle = 1, Pulling = 2, Dragging = 3, Falling = 4, GoingInsideFlask = 5, BounceOffFlask = 6, Disappearing = 7
  };

  std::vector<engine::Handle<engine::Mesh>> meshVariants;
  LabMixItem mixItem;
  engine::Color liquidColor = engine::Color::White();
  // Scales only the upward part of a tap throw. The container overwrites it with the slot's value
  // at each spawn.
  float throwExtraPushFactor = 1.0f;
  // Maps a speed to a sound factor: pitch for throws, volume for contacts.
  engine::AnimationCurve velocityToSound;

  template <class V>
  void Visit(V& v) {
    v("meshVariants", meshVariants);
    v("mixItem", mixItem);
    v("liquidColor", liquidColor);
    v("throwExtraPushFactor", throwExtraPushFactor);
    v("velocityToSound", velocityToSound);
  }

  // Set by the container when it creates the ingredient; its hit burst is the ingredient's.
  engine::Handle<LabIngredientContainer> container;

  void Init() override;
  void Setup() override;
  void Tick() override;

  void SetState(StateEnum state);
  StateEnum state() const { return _state; }
  void SetMeshVariantIndex(int index);
  // True when the touch's ray hits the collider and nobody holds the ingredient yet.
  bool IsInterestedInTouch(const STTouch& touch) const;
  bool IsTapped() const;
  bool IsOverFlask() const;
  engine::Collider* GetCollider() const { return _collider.Get(); }
  engine::Rigidbody* GetRigidbody() const { return _rigidbody.Get(); }
  bool hasTouch() const { return _hasTouch; }
  static int pressPitch() { return _pressPitch; }

  void OnDragStart(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragUpdate(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragEnd(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Called when the ingredient goes back to the pool; it must leave the object inactive, or it
  // still counts as retained.
  void PrepareForRecycle() override;
  void Unretain() override {}
  void Retain() override;
  int GetRetainCount() const override;

  // Seconds into the appear animation, or negative when none is running.
  float _appearAnimationTime = -1.0f;

 private:
  void GoingInsideFlaskStart();
  void GoingInsideFlaskTick();
  void BounceOffFlaskStart();
  void Break();
  void PlayContactSound(float speed);
  void RecycleToContainer();
  Flask* mainFlask() const { return _mainFlask.Get(); }

  engine::Handle<engine::Rigidbody> _rigidbody;
  engine::Handle<engine::Collider> _collider;
  engine::Handle<engine::MeshFilter> _meshFilter;
  float _originalDrag = 0.0f;
  float _originalAngularDrag = 0.05f;
  // The full size that the appear curve's factor is applied to.
  engine::Vector3 _originalScale{1, 1, 1};
  engine::Handle<Flask> _mainFlask;
  // Filled in Setup and poured into the flask when the ingredient sinks below the surface.
  Liquid _liquid;
  StateEnum _state = StateEnum::None;
  bool _hasTouch = false;
  ObjectDragger* _objectDragger = nullptr;  // only between drag start and drag end
  engine::Vector3 _fallingVelocity;
  bool _doingJumpInsideFlask = false;
  engine::Vector3 _jumpVelocity;
  // Horizontal axis at right angles to the way to the opening; the ingredient spins around it on
  // its way in.
  engine::Vector3 _jumpAxisRotation;
  // Set when a drag is cut short over the opening, and cleared as soon as GoingInsideFlaskStart
  // has used it.
  bool _forceSmoothGoIntoFlask = false;
  float _goingIntoFlaskSpeed = 0.0f;
  float _goingInsideFlaskTime = 0.0f;
  float _dragStartTime = 0.0f;
  // Set once a hold outlasts a tap, or by a tap throw; while set, the time below counts up.
  bool _dragedFromContainer = false;
  float _dragedFromContainerTime = 0.0f;
  float _bounceTime = 0.0f;
  // Static, so the rising notes continue across ingredients and containers.
  static inline int _pressPitch = 0;
};

}  // namespace zanthe
