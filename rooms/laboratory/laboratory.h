/*
 * Declares the room object and the helper components it works with. Scene values enter through the
 * Visit templates, which hand a visitor the stored name of each listed field together with the
 * field itself. The introduction, throwing area and table area live inside Laboratory by value,
 * and Init publishes them through pointers that are null until then. Lighting and particles are
 * separate behaviours reached through handles.
 */
#pragma once
// The laboratory: the hub through which its parts find each other. It loads and refreshes the
// laboratory's save record, answers the mix's fan-out (panel, flask reaction, table lighting),
// and owns the table introduction and the two areas that shake after a potion.
#include <memory>
#include <string>
#include <vector>

#include "core/camera/camera_target_controller.h"
#include "core/game/room.h"
#include "core/save/lab_mix.h"
#include "effects/lighting_group.h"
#include "effects/particle_effect_group.h"
#include "effects/trail_effect_group.h"
#include "effects/particles_hub.h"
#include "effects/strength_based_particle_system.h"
#include "engine/physics3d/collider.h"
#include "kits/interactibles/simple_rotate_interactible.h"
#include "kits/interactibles/simple_transformation.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_flask_reaction_controller.h"
#include "rooms/laboratory/mix_panel.h"

namespace zanthe {

// Declarations are enough for the handles and pointers below; a source file that calls into one of
// these types includes its header.
class Flask;
class LabBaseIngredientContainer;
class LabMixingController;
class LabMonster;
class LabMonsterColorSetController;
class LabSaveData;
class LiquidTubeConnector;
class MixingButton;
class ShootablePool;
class SuctionTube;
class TouchControllerShootableLiquid;
class Vial;
class VialSpawner;

// Runs two independent things from Tick: a countdown to one wave, and an introduction that waits
// for the camera and then starts the containers one after another.
class LaboratoryIntroductionController : public SubComponent {
 public:
  // DoIntroduction enters WaitingForPanToEnd, the end of the camera move leads to
  // IntroducingTable, and starting the last container returns to None.
  enum class State : std::int32_t { None = 0, WaitingForPanToEnd = 1, IntroducingTable = 2 };

  // The list order is the order in which the containers start.
  std::vector<engine::Handle<LabBaseIngredientContainer>> containers;
  // Read with the seconds since the table phase began; its value is compared with each container's
  // share of the sequence.
  engine::AnimationCurve animationTriggerCurve;
  // Seconds until the wave. Setup copies it, so a change after that has no effect on the running
  // countdown.
  float triggerWaveTimer = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("containers", containers);
    v("animationTriggerCurve", animationTriggerCurve);
    v("triggerWaveTimer", triggerWaveTimer);
  }

  void Setup() override;
  void Tick() override;
  void DoIntroduction() { _state = State::WaitingForPanToEnd; }
  // Already true while the camera is still panning, before a container has started.
  bool IsDoingTableIntroduction() const { return _state != State::None; }
  State state() const { return _state; }
  int containerTriggerIndex() const { return _containerTriggerIndex; }
  // The monster waves once when the timer runs out; counted until the monster exists.
  int waves() const { return waves_; }

 private:
  State _state = State::None;
  // Index of the next container to start; equal to the size of the list once they have all had
  // their turn.
  int _containerTriggerIndex = 0;
  // Stays at -1 until the pan has ended, then counts up from 0.
  float _introductionAnimationTime = -1.0f;
  float _triggerWaveTimer = 0.0f;
  // Copied from the laboratory in Setup, so a camera assigned to the room later is not picked up.
  engine::Handle<CameraController> _cameraTargetController;
  int waves_ = 0;
};

// Passes a shock to the vial spawners, weaker the further down the list they stand.
class LabTableAreaController : public SubComponent {
 public:
  // Order matters here: the first spawner takes the full strength and the last of several takes a
  // fifth of it.
  std::vector<engine::Handle<VialSpawner>> vialSpawners;

  template <class V>
  void Visit(V& v) {
    v("vialSpawners", vialSpawners);
  }

  // Spawner i of n by (1 + (0.2 - 1) x i / (n - 1)) x strength.
  void Explode(float strength);
  // Expects an index from 0 to count - 1; a larger one would continue the slope below 0.2.
  static float ShareOf(int index, int count);
};

// Answers a shock by playing the listed transformations and setting the listed objects spinning;
// only the spin depends on the strength.
class LabThrowingAreaController : public SubComponent {
 public:
  std::vector<engine::Handle<SimpleTransformation>> simpleTransformations;
  std::vector<engine::Handle<SimpleRotateInteractible>> simpleRotations;

  template <class V>
  void Visit(V& v) {
    v("simpleTransformations", simpleTransformations);
    v("simpleRotations", simpleRotations);
  }

  void Explode(float strength);
};

// Builds live lighting groups from the scene's descriptions and sends added colour to those with
// the requested enum value.
class LabLightingController : public MasterBehaviour {
  ENGINE_OBJECT(LabLightingController, MasterBehaviour)

 public:
  // A group as the scene describes it; the live groups are built from these at initialisation.
  struct LightingGroupInfo {
    // A description left at None makes a group that reacts only when colour is added for None.
    LightingGroupEnum lightingGroupEnum = LightingGroupEnum::None;
    std::string mainParentName;
    std::vector<engine::Handle<engine::Renderer>> renderers;
    engine::AnimationCurve addColorCurve;

    template <class V>
    void Visit(V& v) {
      v("lightingGroupEnum", lightingGroupEnum);
      v("mainParentName", mainParentName);
      v("renderers", renderers);
      v("addColorCurve", addColorCurve);
    }
  };

  // Copied into the live groups by the first Init that finds none; later edits do not reach them.
  std::vector<LightingGroupInfo> lightingGroups;

  template <class V>
  void Visit(V& v) {
    v("lightingGroups", lightingGroups);
  }

  void Init() override;
  void AddLightingColor(const engine::Color& color, LightingGroupEnum group);
  // The list cannot be changed through this, but the groups it points to can.
  const std::vector<std::unique_ptr<LightingGroup>>& groups() const { return groups_; }

 private:
  // Held by pointer so that a group keeps its address while the vector grows; the sub-component
  // registration relies on that address.
  std::vector<std::unique_ptr<LightingGroup>> groups_;
};

// Chooses the particles for a hit by fluid component, with the vial-break particles as the
// fallback.
class LaboratoryParticlesHub : public ParticlesHub {
  ENGINE_OBJECT(LaboratoryParticlesHub, ParticlesHub)

 public:
  struct HitParticlesInfo {
    // An entry whose type was not filled in by the scene therefore answers for Pink.
    LabFluidComponentType componentType = LabFluidComponentType::Pink;
    StrengthBasedParticleSystem particles;

    template <class V>
    void Visit(V& v) {
      v("componentType", componentType);
      v("particles", particles);
    }
  };

  engine::Handle<engine::Template> vialBreakParticleSystem;
  // Returned for component types without an entry, so the lookup does not give null.
  StrengthBasedParticleSystem vialBreakParticles;
  std::vector<HitParticlesInfo> ingredientHitParticles;

  template <class V>
  void Visit(V& v) {
    v("vialBreakParticleSystem", vialBreakParticleSystem);
    v("vialBreakParticles", vialBreakParticles);
    v("ingredientHitParticles", ingredientHitParticles);
  }

  // The first entry's particles for that component, else the vial-break particles.
  StrengthBasedParticleSystem* GetHitParticlesForComponent(LabFluidComponentType type);
};

// Also the receiver of mix events: Init registers it with LabMix as an ILabMixRoom, and the two
// OnMix callbacks pass changes on to the parts.
class Laboratory : public Room, public ILabMixRoom {
  ENGINE_OBJECT(Laboratory, Room)

 public:
  // Separate from the next handle although the type is the same; mix reactions go through this
  // one.
  engine::Handle<LabFlaskReactionController> flaskReactionController;
  engine::Handle<LabFlaskReactionController> labFlaskReactionController;
  engine::Handle<LabLightingController> labLightingController;
  // The introduction waits on this camera, so it must be assigned before the introduction's Setup
  // runs.
  engine::Handle<CameraController> labCCameraTargetController;
  engine::Handle<Flask> mainFlask;
  engine::Handle<MixPanel> mixPanel;
  engine::Handle<LaboratoryParticlesHub> labParticlesHub;
  std::vector<engine::Handle<Vial>> vials;
  engine::Handle<engine::Transform> tableTransform;
  engine::Handle<engine::Transform> floorTransform;
  engine::Handle<engine::Transform> floorLevelPivotTransform;
  engine::Handle<engine::Collider> vialHolderCillider;
  engine::Handle<LabMonster> labMonster;
  engine::Handle<LabMixingController> mixingController;
  engine::Handle<LabMonsterColorSetController> labMonsterColorSetController;
  engine::Handle<MixingButton> mixLiquidButton;
  engine::Handle<MixingButton> deleteLiquidButton;
  engine::Handle<LiquidTubeConnector> liquidTube;
  engine::Handle<SuctionTube> suctionTube;
  engine::Handle<ShootablePool> shootablePool;
  engine::Handle<TouchControllerShootableLiquid> touchControllerBalloons;
  engine::Handle<ParticleEffectGroup> particleEffects;
  engine::Handle<TrailEffectGroup> trailEffects;

  // These three point at the members at the end of the class once Init has run. They own nothing
  // and must not be deleted.
  LaboratoryIntroductionController* labIntroductionController = nullptr;
  LabThrowingAreaController* throwingAreaController = nullptr;
  LabTableAreaController* tableAreaController = nullptr;
  // Fetched from the application data manager in Setup; null before that or without a manager, and
  // loading and saving then do nothing.
  LabSaveData* labSaveData = nullptr;

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("flaskReactionController", flaskReactionController);
    v("labFlaskReactionController", labFlaskReactionController);
    v("labLightingController", labLightingController);
    v("labCCameraTargetController", labCCameraTargetController);
    v("mainFlask", mainFlask);
    v("mixPanel", mixPanel);
    v("labParticlesHub", labParticlesHub);
    v("particleEffects", particleEffects);
    v("trailEffects", trailEffects);
    v("vials", vials);
    v("tableTransform", tableTransform);
    v("floorTransform", floorTransform);
    v("floorLevelPivotTransform", floorLevelPivotTransform);
    v("vialHolderCillider", vialHolderCillider);
    v("labMonster", labMonster);
    v("mixingController", mixingController);
    v("labMonsterColorSetController", labMonsterColorSetController);
    v("mixLiquidButton", mixLiquidButton);
    v("deleteLiquidButton", deleteLiquidButton);
    v("liquidTube", liquidTube);
    v("suctionTube", suctionTube);
    v("shootablePool", shootablePool);
    v("touchControllerBalloons", touchControllerBalloons);
    // The stored names match the public pointers, but the values go into the members themselves,
    // so this can be visited before Init has set the pointers.
    v("labIntroductionController", introduction_);
    v("throwingAreaController", throwingArea_);
    v("tableAreaController", tableArea_);
  }

  // The laboratory of the current scene, through the game root; none elsewhere.
  static Laboratory* Current();

  void Init() override;
  void Setup() override;
  void OnDestroy() override;
  // Writes the present mixes into the save record.
  void UpdateSaveData() override;
  void LoadData() override;

  void OnMixItemAdded(const LabMixItem& item) override;
  void OnMixEmptied(DisappearDirectionEnum direction) override;

 private:
  // The public pointers and the sub-component registration refer to these objects by address, so
  // they must stay in place as long as the room is in use.
  LaboratoryIntroductionController introduction_;
  LabThrowingAreaController throwingArea_;
  LabTableAreaController tableArea_;
};

}  // namespace zanthe
