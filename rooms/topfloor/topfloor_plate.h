/*
 * Declares the plate, its manager and the colour records they share. The manager owns the halo and
 * ring settings, and each plate reads them through RoomPlateManager while keeping its own clocks.
 * Those clocks run from 0 to 1 as shares of a transition, and the halo clocks use -1 for not
 * running. Plates and items are held by handles that can become empty, so lookups may give null.
 */
#pragma once
// The three plates on the top-floor table. A plate finds the item standing on it, shows that in
// its halo animation and sound, bounces under a tap, and passes the feast's commands to its item.
// The manager holds the plates in the order left traveller, right traveller, player.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/geometry.h"
#include "engine/loop/routine.h"
#include "engine/math/gradient.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_plate_object.h"

namespace zanthe {

// One halo transition: the two halos' colours along one gradient, each on its own curve over
// the transition's share done, and its length in seconds.
struct HaloGradiants {
  engine::Gradient gradiant;
  // The default curve is a straight line, so the place on the gradient equals the share of time
  // done.
  engine::AnimationCurve small = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve big = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float time = 0.5f;
  template <class V>
  void Visit(V& v) {
    v("gradiant", gradiant);
    v("small", small);
    v("big", big);
    v("time", time);
  }
};

// The floating ring's colour as it rises into the air and lands again.
struct RingGradiant {
  engine::Gradient gradiant;
  engine::AnimationCurve animation = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Seconds for the full change in either direction.
  float time = 0.5f;
  template <class V>
  void Visit(V& v) {
    v("gradiant", gradiant);
    v("animation", animation);
    v("time", time);
  }
};

// Tells where an item of a given type is eaten. Setup switches the pivot's object off.
struct PlateObjectInfo {
  engine::Handle<engine::Transform> eatingPivot;
  TopFloorPlateObjectType objectType = TopFloorPlateObjectType::None;
  template <class V>
  void Visit(V& v) {
    v("eatingPivot", eatingPivot);
    v("objectType", objectType);
  }
};

class TopFloorPlate : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorPlate, MasterBehaviour)

 public:
  // SetWaitingForObjects moves a plate between the first three states, and StartEndSequence leads
  // to Consuming from any state.
  enum class State : std::int32_t {
    None = 0,
    WaitingForObject = 1,
    // Falls back to WaitingForObject as soon as a search finds no ready item.
    ReceivedObjectAndWaitingForConsumption = 2,
    Consuming = 3,
    // The item was handed over by SetPlateObjectForConsumptionDebug and is not searched for.
    RecievedDebug = 4
  };
  // Which halo record a transition plays.
  enum class Halo { None, Intro, InActiveToWaiting, InActiveToAccepted, WaitingToAccepted, AcceptedToWaiting, AcceptedToInActive, WaitingToInActive };

  // Radius of the sphere around the plate's position in which Search looks for items.
  static constexpr float CAST_RADIUS = 1.0f;
  // How far beside the collider a finger may land and still count.
  static constexpr float TOUCH_DISTANCE = 0.3f;
  // Seconds for the whole bounce when an item arrives.
  static constexpr float ACCEPT_SCALE_TIME = 0.4f;
  // Seconds for the hover clock to go from 0 to 1, and the same again to come back.
  static constexpr float HOVER_TIME = 0.2f;

  engine::Handle<engine::Transform> hoveringRingPivot;
  engine::Handle<engine::Renderer> hoveringRingRender, haloSmallRenderer, haloBigRenderer;
  TopFloorPlateTarget plateTarget = TopFloorPlateTarget::None;
  // The first entry with the item's type is used, so a second one of the same type has no effect.
  std::vector<PlateObjectInfo> plateObjectInfos;
  std::int32_t notePitch = 0;

  template <class V>
  void Visit(V& v) {
    v("hoveringRingPivot", hoveringRingPivot);
    v("hoveringRingRender", hoveringRingRender);
    v("haloSmallRenderer", haloSmallRenderer);
    v("haloBigRenderer", haloBigRenderer);
    v("plateTarget", plateTarget);
    v("plateObjectInfos", plateObjectInfos);
    v("notePitch", notePitch);
  }

  void Setup() override;
  void Tick() override;

  void SetWaitingForObjects(bool isWaiting);
  void SetPlateObjectForConsumptionDebug(ITopFloorPlateObject* item);
  void StartEndSequence();
  void StartEating();
  void StopEndSequence();
  void PlateLanding();
  bool ringInAir() const { return _ringInAir; }
  void PlateLifting(bool skipAnimation);
  void OnTouch(SimplyTouch::TouchList& touches);

  bool ItemReadyAndDown() const;
  // False again once the item's component is destroyed, even before the next search.
  bool HaveItem() const { return GetPlateObject() != nullptr; }
  ITopFloorPlateObject* GetPlateObject() const { return dynamic_cast<ITopFloorPlateObject*>(_plateObject.Get()); }
  State state() const { return _currState; }
  // Covers state transitions only; a running intro is not reported here.
  Halo halo() const { return _haloAnimTime >= 0.0f ? _halo : Halo::None; }
  float haloAnimTime() const { return _haloAnimTime; }
  float acceptTime() const { return _acceptTime; }
  float hoverTime() const { return _hovertime; }
  engine::Collider* touchCollider() const { return _touchCollider.Get(); }
  // The plate's own eating particles; none on the player's plate.
  engine::ParticleSystem* eatingParticles() const { return _eatingParticles.Get(); }

 private:
  int Search();
  void SetState(State next);
  void StartHalo();
  void TickHalo(float dt);
  float HaloDuration() const;
  const HaloGradiants* HaloRecord(Halo halo) const;
  void ShowHalos();
  void ShowRing();
  void MakeEatingParticles();
  void StartEatingParticles(const ITopFloorPlateObject& item);
  engine::Routine FollowWithParticles();
  void TickScale(float dt);
  bool TouchHitsPlate(const STTouch& touch) const;
  void PlayNote(bool press);

  engine::Handle<engine::Collider> _touchCollider;
  engine::Vector3 _origScale;
  engine::Plane _platePlane;
  // Fingers put down on this plate and not yet released. The plate does not own them.
  std::vector<STTouch*> _touches;
  // Items as their components, so that one destroyed reads as gone.
  engine::Handle<engine::Component> _plateObject;
  // Ready items of the last search, packed from slot 0; the other slots are empty.
  std::array<engine::Handle<engine::Component>, 3> _plateObjectResults{};
  State _currState = State::None;
  // Together with _currState it selects the halo, so SetState must update both.
  State _prevState = State::None;
  Halo _halo = Halo::None;
  // -1 when no transition runs, 0 when one waits to start, then the share done.
  float _haloAnimTime = -1.0f;
  // Has its own clock, so a state change during the intro is held back and not lost.
  float _introHaloAnimTime = -1.0f;
  // 0 with the ring down, 1 with it fully in the air.
  float _ringColorTime = 0.0f;
  bool _ringInAir = false;
  float _acceptTime = 0.0f;
  float _hovertime = 0.0f;
  // Set by a tap on an empty plate, and cleared at the top of the bounce or when an item arrives.
  bool _animateHover = false;
  // Either 1 or -1; Tick multiplies the step of _acceptTime by it.
  int _acceptDirection = -1;
  engine::Handle<engine::ParticleSystem> _eatingParticles;
  engine::Vector3 _eatingParticlesOriginalLocalScale{1, 1, 1};
  engine::Handle<engine::Transform> _particlesTarget;
  // Seconds until the particles stop; at or below 0 nothing is counted down.
  float _particlesEndTimer = -1.0f;
  engine::RoutineHandle _particlesRoutine;
};

class TopFloorPlateManager : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorPlateManager, MasterBehaviour)

 public:
  // All three items must have stood ready and untouched for longer than this many seconds.
  static constexpr float READY_TIME = 2.0f;

  // The default has bits 12 and 13 set. Search falls back to the same value when there is no
  // manager.
  std::int32_t plateObjectLayerMask = 0x3000;
  engine::Handle<TopFloorPlate> rightTravelerPlate, leftTraverlerPlate, playerPlate;
  // There is no record for an item being taken away, because waitingToAccepted serves both
  // directions.
  HaloGradiants intro, inActiveToWaiting, inActiveToAccepted, waitingToAccepted, acceptedToInActive, waitingToInActive;
  RingGradiant floatingRing;
  // With an alpha of 0, Tint switches the halo renderers off.
  engine::Color inActive{1.0f, 1.0f, 1.0f, 0.0f};  // both halos of an idle plate
  // Filled in Setup from the three handles above, so before that the commands reach no plate.
  std::array<engine::Handle<TopFloorPlate>, 3> plates;

  template <class V>
  void Visit(V& v) {
    v("plateObjectLayerMask", plateObjectLayerMask);
    v("rightTravelerPlate", rightTravelerPlate);
    v("leftTraverlerPlate", leftTraverlerPlate);
    v("playerPlate", playerPlate);
    v("intro", intro);
    v("inActiveToWaiting", inActiveToWaiting);
    v("inActiveToAccepted", inActiveToAccepted);
    v("waitingToAccepted", waitingToAccepted);
    v("acceptedToInActive", acceptedToInActive);
    v("waitingToInActive", waitingToInActive);
    v("floatingRing", floatingRing);
    v("inActive", inActive);
  }

  void Setup() override;
  void Unsetup() override;
  void Tick() override;

  TopFloorPlate* GetPlate(TopFloorPlateTarget target) const;
  TopFloorPlate* PlateAt(int index) const;
  void SetWaitingForObjects(bool waiting);
  void StartEndSequence();
  void StartEating();
  void StopEating();
  int GetNumberOfReadyPlates() const;
  // Needs all three plates: if one handle is empty, the count stays below 3 and this is never
  // true.
  bool AreAllPlatesReady() const { return GetNumberOfReadyPlates() == 3; }
  bool ArePlatesReady() const { return _readyTime > READY_TIME; }
  engine::Vector3 GetPlateAt(const engine::Vector3& position, float radius) const;
  void PlateLanded(TopFloorPlateTarget target);
  void PlateLifting(TopFloorPlateTarget target, bool skipAnimation);
  void PlatesLifting(bool skipAnimation);
  void OnTouch(SimplyTouch::TouchList& touches);

 private:
  template <class F>
  void ForEach(F f) const {
    // Empty handles are skipped, so a command still reaches the plates that exist.
    for (const auto& plate : plates) {
      if (TopFloorPlate* p = plate.Get()) f(*p);
    }
  }

  // Seconds without a break in which all plates were ready.
  float _readyTime = 0.0f;
  TouchRegistration touchRegistration_;
};

// The room's plate manager, or none outside the top floor.
TopFloorPlateManager* RoomPlateManager();

}  // namespace zanthe
