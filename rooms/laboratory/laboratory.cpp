/*
 * Connects the laboratory's parts and runs its small controllers. Init hooks up the introduction
 * and the two areas and registers the room with LabMix, Setup fetches the save record, and
 * LoadData and UpdateSaveData move mixes between that record and the flask, the monster and the
 * balloon rail. When a mix changes, the callbacks at the end pass the news to the panel, the flask
 * reaction and the lighting. Scene parts are reached through handles that may be empty, so a
 * missing one is skipped.
 */
#include "rooms/laboratory/laboratory.h"

#include <algorithm>
#include <string>

#include "core/game/game.h"
#include "core/save/application_data_manager.h"
#include "core/save/lab_save_data.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_ingredient_container.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/shootable_pool.h"
#include "rooms/laboratory/vial.h"

namespace zanthe {

// ---- introduction

void LaboratoryIntroductionController::Setup() {
  // If the master is not a Laboratory the camera handle stays empty, and an introduction would
  // then keep waiting for the pan.
  if (auto* lab = dynamic_cast<Laboratory*>(master.Get())) _cameraTargetController = lab->labCCameraTargetController;
  _triggerWaveTimer = triggerWaveTimer;
}

void LaboratoryIntroductionController::Tick() {
  const float dt = engine::Time::deltaTime();
  if (_triggerWaveTimer > 0.0f) {
    // A long frame counts for at most 1/15 second, so a loading hitch cannot use up the delay: a
    // timer of 1.0 takes about 15 ticks or more.
    _triggerWaveTimer -= std::min(dt, 1.0f / 15.0f);
    // Counts once, since the timer is no longer positive afterwards. A configured time of zero or
    // less gives no wave.
    if (_triggerWaveTimer <= 0.0f) ++waves_;
  }
  if (_state == State::WaitingForPanToEnd) {
    CameraController* camera = _cameraTargetController.Get();
    if (camera != nullptr && camera->CameraTimeIsOne()) {
      _state = State::IntroducingTable;
      _introductionAnimationTime = 0.0f;
    }
  } else if (_state == State::IntroducingTable) {
    const int count = static_cast<int>(containers.size());
    _introductionAnimationTime += dt;
    const float p = animationTriggerCurve.Evaluate(_introductionAnimationTime);
    // One container has no share i / (n - 1): it starts as soon as the curve rises.
    const float threshold = count > 1 ? static_cast<float>(_containerTriggerIndex) / static_cast<float>(count - 1) : 0.0f;
    // Five containers have the thresholds 0, 0.25, 0.5, 0.75 and 1. The comparison is strict, so
    // the curve must rise above 1 to start the last one. At most one container starts per tick.
    if (_containerTriggerIndex < count && p > threshold) {
      if (LabBaseIngredientContainer* container = containers[static_cast<std::size_t>(_containerTriggerIndex)].Get()) {
        container->PlayIntro();
      }
      // Advances past an empty handle too, so a missing container does not hold up the rest.
      ++_containerTriggerIndex;
    }
    // An empty list ends the introduction on its first tick in this state.
    if (_containerTriggerIndex >= count) _state = State::None;
  }
}

// ---- areas

float LabTableAreaController::ShareOf(int index, int count) {
  // Falls evenly from 1 to 0.2: five spawners get 1, 0.8, 0.6, 0.4 and 0.2. The early return also
  // avoids dividing by zero for a single one.
  if (count <= 1) return 1.0f;
  return 1.0f + (0.2f - 1.0f) * static_cast<float>(index) / static_cast<float>(count - 1);
}

void LabTableAreaController::Explode(float strength) {
  const int count = static_cast<int>(vialSpawners.size());
  for (int i = 0; i < count; ++i) {
    // A missing spawner keeps its place in the count, so the shares of the others do not shift.
    if (VialSpawner* spawner = vialSpawners[static_cast<std::size_t>(i)].Get()) spawner->Explode(ShareOf(i, count) * strength);
  }
}

void LabThrowingAreaController::Explode(float strength) {
  for (auto& transformation : simpleTransformations) {
    if (SimpleTransformation* t = transformation.Get()) t->Play();
  }
  for (auto& rotation : simpleRotations) {
    // Replaces the current spin instead of adding to it; a strength of 0.5 gives 250. The
    // transformations above play the same way at any strength.
    if (SimpleRotateInteractible* r = rotation.Get()) r->_angularVelocity = strength * 500.0f;
  }
}

// ---- lighting and particles

void LabLightingController::Init() {
  // A repeated Init keeps the groups already built instead of adding a second set.
  if (groups_.empty()) {
    for (const LightingGroupInfo& info : lightingGroups) {
      auto group = std::make_unique<LightingGroup>();
      group->lightingGroupEnum = info.lightingGroupEnum;
      group->mainParentName = info.mainParentName;
      group->renderers = info.renderers;
      group->addColorCurve = info.addColorCurve;
      groups_.push_back(std::move(group));
    }
  }
  // Passes raw pointers while groups_ keeps ownership, so the groups must not be removed from it
  // while they are registered.
  for (auto& group : groups_) AddSubComponent(group.get());
}

// Several groups may share one enum value, and each match receives the colour.
void LabLightingController::AddLightingColor(const engine::Color& color, LightingGroupEnum group) {
  for (auto& g : groups_) {
    if (g->lightingGroupEnum == group) g->AddColor(color);
  }
}

StrengthBasedParticleSystem* LaboratoryParticlesHub::GetHitParticlesForComponent(LabFluidComponentType type) {
  for (HitParticlesInfo& info : ingredientHitParticles) {
    // Points into the vector itself, so the result must not be kept across a change to the list.
    if (info.componentType == type) return &info.particles;
  }
  return &vialBreakParticles;
}

// ---- the room

Laboratory* Laboratory::Current() {
  Game* game = Game::Instance();
  return game != nullptr ? game->laboratoryRoom() : nullptr;
}

void Laboratory::Init() {
  Room::Init();
  labIntroductionController = &introduction_;
  AddSubComponent(labIntroductionController);
  throwingAreaController = &throwingArea_;
  AddSubComponent(throwingAreaController);
  tableAreaController = &tableArea_;
  AddSubComponent(tableAreaController);
  // From here on LabMix has this room as its receiver; OnDestroy takes the registration back.
  LabMix::SetRoom(this);
}

void Laboratory::Setup() {
  Room::Setup();
  if (TouchController* touch = touchController.Get()) {
    if (Flask* flask = mainFlask.Get()) {
      // The touch plane is set 0.2 along z from the flask, once; it does not follow a flask that
      // moves later.
      touch->interactionPlanePosition = flask->transform()->position() + engine::Vector3(0, 0, 0.2f);
    }
  }
  if (applicationDataManager != nullptr) labSaveData = applicationDataManager->GetRoomSaveData<LabSaveData>();
}

void Laboratory::OnDestroy() {
  // Cleared only if still registered: another laboratory may have taken the place already, and its
  // registration must survive.
  if (LabMix::GetRoom() == this) LabMix::SetRoom(nullptr);
  Room::OnDestroy();
}

// Needs the record that Setup fetched; without one nothing is restored.
void Laboratory::LoadData() {
  if (labSaveData == nullptr) return;
  if (Flask* flask = mainFlask.Get()) flask->LoadLabMix(labSaveData->GetFlaskMix());
  if (LabMixingController* mixing = mixingController.Get()) mixing->LoadMixOnMonster(labSaveData->GetLastAppliedMix());
  if (labSaveData->IsDoingTableTutorial() && labIntroductionController != nullptr) labIntroductionController->DoIntroduction();
  if (ShootablePool* pool = shootablePool.Get()) pool->SetBalloonsOnRail(labSaveData->GetSavedMixes());
}

// If the mixing controller or the pool is missing, the record's own values are written back, so
// saving without them does not erase the stored mixes.
void Laboratory::UpdateSaveData() {
  if (labSaveData == nullptr) return;
  const LabMixingController* mixing = mixingController.Get();
  const LabMix lastApplied = mixing != nullptr ? mixing->GetLastAppliedMix() : labSaveData->GetLastAppliedMix();
  const ShootablePool* pool = shootablePool.Get();
  const std::vector<LabMix> balloons = pool != nullptr ? pool->GetOnRailBalloonMixes() : labSaveData->GetSavedMixes();
  std::vector<const LabMix*> balloonMixes;
  // These pointers refer to elements of balloons, which must stay unchanged until UpdateMixesInfo
  // returns.
  for (const LabMix& mix : balloons) balloonMixes.push_back(&mix);
  const Flask* flask = mainFlask.Get();
  labSaveData->UpdateMixesInfo(&lastApplied, flask != nullptr ? &flask->labMix : nullptr, balloonMixes);
}

// The panel, the flask reaction and the lighting are independent of one another, so one missing
// part does not silence the others. The table light takes its colour from the item's flask
// reaction.
void Laboratory::OnMixItemAdded(const LabMixItem& item) {
  if (const Flask* flask = mainFlask.Get()) {
    engine::Debug::Log("laboratory: the flask's mix is [" + flask->labMix.ToString() + "] (id " +
                       std::to_string(flask->labMix.id()) + ")");
  }
  if (MixPanel* panel = mixPanel.Get()) panel->AddIngredient(item.componentType);
  if (LabFlaskReactionController* reactions = flaskReactionController.Get()) reactions->DoEffectReaction(item.flaskEffectReaction);
  if (LabLightingController* lighting = labLightingController.Get()) {
    lighting->AddLightingColor(item.flaskEffectReaction.color, LightingGroupEnum::Table);
  }
}

void Laboratory::OnMixEmptied(DisappearDirectionEnum direction) {
  if (MixPanel* panel = mixPanel.Get()) panel->EmptyAllIngredients(direction);
}

}  // namespace zanthe
