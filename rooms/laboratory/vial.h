#pragma once
// Coloured liquids come in vials. A dispenser holds one vial on an arm; dragged away, the arm
// retracts and comes out again with a fresh copy. A vial held upside down over the mixing flask
// pours: its liquid flows in and its colour is mixed in once. A hard drop breaks it.
#include <memory>
#include <optional>
#include <vector>

#include "effects/strength_based_particle_system.h"
#include "engine/math/animation_curve.h"
#include "engine/particles/particle_system.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/behaviour/single_behaviour.h"
#include "framework/pool/reuse_pool.h"
#include "kits/drag/i_drag_anchor.h"
#include "kits/drag/i_draggable.h"
#include "rooms/laboratory/lab_ingredient_container.h"

namespace zanthe {

class Flask;
class VialManager;
class VialSpawner;

class Vial : public MasterBehaviour,
             public IDraggable,
             public IDragAnchor,
             public IReusable,
             public engine::ICollisionHandler {
  ENGINE_OBJECT(Vial, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> spillPivot;
  engine::Handle<engine::Transform> liquidGroup;
  engine::Handle<Flask> targetFlask;
  engine::AnimationCurve velocityToSound;

  template <class V>
  void Visit(V& v) {
    v("spillPivot", spillPivot);
    v("liquidGroup", liquidGroup);
    v("targetFlask", targetFlask);
    v("velocityToSound", velocityToSound);
  }

  engine::Handle<VialSpawner> vialSpawner;

  void Init() override;
  void Setup() override;
  void Tick() override;
  void FixedTick() override;

  void OnDragStart(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragUpdate(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragEnd(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  std::optional<engine::Vector3> GetDragAnchorPosition() const override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void PrepareForRecycle() override;
  void Unretain() override;
  void Retain() override { _isRetained = true; }
  int GetRetainCount() const override { return _isRetained ? 1 : 0; }

  void Restart();
  void ResetMixing();
  // Protected from the cap: disappearing, dragged or still held by a dispenser.
  bool IsDisappearing() const { return _isDisappearing || _isDragging || vialSpawner; }
  void Disappear();
  void MarkDisappearing() { _isDisappearing = true; }
  bool IsPouring() const { return _isPouring; }
  bool hasPoured() const { return _hasPoured; }
  bool hasMixed() const { return _hasMixed; }
  bool isRetained() const { return _isRetained; }
  bool isDragging() const { return _isDragging; }
  engine::Color GetColor() const;
  // Its own flask, found on first use (a dispenser may ask before the vial has started).
  Flask* GetFlask();
  engine::Rigidbody* rigidbody();
  void CopyFrom(Vial& other);

 private:
  void PourStep(float step);

  engine::Handle<engine::Rigidbody> _rigidbody;
  mutable engine::Handle<Flask> _flask;
  engine::Handle<engine::Collider> _collider;
  float _originalDrag = 0.5f;
  float _originalAngularDrag = 0.8f;
  engine::Vector3 _draggingPos;
  bool _isDragging = false;
  bool _hasMixed = false;
  bool _isRetained = false;
  bool _isDisappearing = false;
  bool _dragedFromContainer = false;
  float _dragStartTimeStamp = -100.0f;
  bool _isPouring = false;
  bool _hasPoured = false;
  bool _firstDragDone = false;
  engine::Vector3 _liquidStartingPosition;
  engine::Vector3 _liquidEmptyPosition;
};

class BreakVialParticles : public engine::Behaviour {
  ENGINE_OBJECT(BreakVialParticles, engine::Behaviour)

 public:
  engine::Handle<engine::ParticleSystem> colorParticles;
  engine::Handle<engine::ParticleSystem> main;

  template <class V>
  void Visit(V& v) {
    v("colorParticles", colorParticles);
    v("main", main);
  }

  void SetLiquidColor(const engine::Color& color);
  void Play();
};

class VialManager : public SingleBehaviour<VialManager> {
  ENGINE_OBJECT(VialManager, engine::Behaviour)

 public:
  static constexpr int kMaxVialsInUse = 30;

  engine::Handle<engine::Template> vialPrefab;

  template <class V>
  void Visit(V& v) {
    v("vialPrefab", vialPrefab);
  }

  // The scene vial whose liquid has that component type; none without one.
  Vial* GetVial(LabFluidComponentType type) const;
  // A pooled copy of the vial.
  Vial* Get(Vial* originalVial);
  void Break(Vial* vial);
  // Every vial in use that still holds liquid may mix again.
  void ResetMixing();
  int vialsInUse() const;
  const std::vector<engine::Handle<Vial>>& inUse() const { return inUse_; }

 protected:
  void Start() override;

 private:
  void EnsurePool();
  Vial* CreateVial();

  std::unique_ptr<ReusePool<Vial>> _vials;
  engine::Handle<BreakVialParticles> _particles;
  std::vector<engine::Handle<Vial>> inUse_;  // in order of acquisition
};

class VialSpawner : public LabBaseIngredientContainer {
  ENGINE_OBJECT(VialSpawner, LabBaseIngredientContainer)

 public:
  enum class State : std::int32_t { Idle = 0, GoingIn = 1, GoingOut = 2 };

  engine::Handle<engine::Joint> joint;
  engine::Handle<engine::Transform> tubeSupport;  // the arm
  engine::AnimationCurve inOutCurve;
  LabFluidComponentType vialToSpawn = LabFluidComponentType::Pink;

  template <class V>
  void Visit(V& v) {
    LabBaseIngredientContainer::Visit(v);
    v("joint", joint);
    v("tubeSupport", tubeSupport);
    v("inOutCurve", inOutCurve);
    v("vialToSpawn", vialToSpawn);
  }

  engine::Handle<Vial> vial;

  void Setup() override;
  void Tick() override;

  void SetState(State state);
  State state() const { return _state; }
  void Explode(float force);
  void ApplyForce(float force);
  void DettachVial(Vial* detached);
  void InstantiateNewVial();
  void SetInteractiveVial();

 private:
  State _state = State::Idle;
  float _stateTime = 0.0f;
  engine::Vector3 _outPosition;
  engine::Vector3 _inPosition;
  engine::Quaternion _originalRotation = engine::Quaternion::Identity();
  float _inOutCurveDuration = 0.0f;
  engine::Vector3 _originalVialPosition;
  engine::Quaternion _originalVialRotation = engine::Quaternion::Identity();
  engine::Handle<Vial> _originalVial;
  bool _ready = false;
};

}  // namespace zanthe
