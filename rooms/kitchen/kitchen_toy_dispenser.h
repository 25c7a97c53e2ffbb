#pragma once
// The box on the kitchen wall that owns the dispensable toys: in play, queued inside it, on
// their way back and flying out. A finger on the lid opens it; a tap flips it and shoots one toy,
// holding it open shoots at a rate set by how many toys are left. It keeps the toys in play under
// a limit and at least AVAILABLE_POOL_SIZE queued by taking idle toys back.
#include <vector>

#include "engine/base/event.h"
#include "engine/math/animation_curve.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_source.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/kitchen/kitchen_dispenser_parts.h"
#include "rooms/kitchen/kitchen_enums.h"

namespace zanthe {

class AspectRatioPositioner;
class KitchenToy;

class KitchenToyDispenser : public MasterBehaviour {
  ENGINE_OBJECT(KitchenToyDispenser, MasterBehaviour)

 public:
  static inline int AVAILABLE_POOL_SIZE = 11;
  static inline int MAX_TOYS_IN_SCENE = 30;
  static constexpr float SHOOT_INTERVALL_MACHINEGUN = 0.1f;

  KitchenToyDispenserLid lid;
  KitchenToyDispenserShooter shooter;
  KitchenToyDispencerRecycler recycler;
  KitchenToyDispenserParticles particles;
  // Where the dispenser sits on the current screen shape.
  engine::Handle<AspectRatioPositioner> positioner;
  // Placed on the play plane where the first screen shows it.
  engine::Handle<engine::Transform> toyCollider;
  engine::AnimationCurve shootOutFrequency;

  template <class V>
  void Visit(V& v) {
    v("lid", lid);
    v("shooter", shooter);
    v("recycler", recycler);
    v("particles", particles);
    v("positioner", positioner);
    v("toyCollider", toyCollider);
    v("shootOutFrequency", shootOutFrequency);
  }

  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void Tick() override;
  void Unsetup() override;

  void Register(KitchenToy* toy);
  void AddToActive(KitchenToy* toy);
  void AddToQueue(KitchenToy* toy, bool animate);
  void RecycleToy(KitchenToy* toy);
  // A toy of that shape: the first in play, else the first queued, put in play; none if neither.
  // `except` lists toys a caller has already taken (a restore binds each toy once).
  KitchenToy* GetToy(ToyShapeEnum shape, const std::vector<KitchenToy*>& except = {});
  void CleanPlayArea();
  const std::vector<engine::Handle<KitchenToy>>& GetActiveToys() const { return _activeToys; }
  const std::vector<engine::Handle<KitchenToy>>& queuedToys() const { return _disabledToys; }

  KitchenToy* ShootToy();
  bool CanShoot() const;
  int NumbAvalableToysInQueue() const;
  int NumbActiveToys() const { return static_cast<int>(_activeToys.size()); }
  int NumbActiveRecycableToys() const;
  int NumbActiveNonRecycableToys() const { return NumbActiveToys() - NumbActiveRecycableToys(); }
  int NumbToysLeftToShootOut() const;
  float CalculateShootingIntervall() const;
  void OnTouch(SimplyTouch::TouchList& touches);
  void OnAudioMarker();
  int maxNumberOfToys() const { return _maxNumberOfToys; }

 private:
  void TakeOutOfQueue(KitchenToy* toy);
  void UpdateAvailability();
  KitchenToy* FirstRecyclable() const;
  bool HitsLid(const STTouch& touch) const;
  void PlayRelease();
  void PlaceToyCollider();
  void FollowPositioner();

  engine::Handle<engine::Collider> _lidCollider;
  std::vector<engine::Handle<KitchenToy>> _disabledToys;
  std::vector<engine::Handle<KitchenToy>> _activeToys;
  STTouch* _lidTouch = nullptr;
  SASourceHandle _source;
  bool _isShotAchievement = false;
  float _shootTimeStamp = -1000.0f;
  engine::Vector3 _startPostion;
  int _maxNumberOfToys = 30;
  TouchRegistration _registration;
  engine::Subscription _markerSubscription;
};

}  // namespace zanthe
