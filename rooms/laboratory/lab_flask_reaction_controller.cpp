/*
 * Plays the flask's reactions and keeps their particle systems in step with its liquid.
 * DoEffectReaction shakes table and camera, then the particle controller plays the records whose
 * flags match. On each tick, playing systems are placed and scaled from the flask's level and may
 * take its colour. At setup the records exchange their renderers' materials for instances owned by
 * the reaction controller, so SetColor can tint them together.
 */
#include "rooms/laboratory/lab_flask_reaction_controller.h"

#include "engine/math/random.h"
#include "engine/particles/particle_system_renderer.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

namespace {

// The curve at a / its duration; the factor 1 for a curve without keys.
float AtLevel(const engine::AnimationCurve& curve, float level) {
  // An empty curve leaves a multiplied value unchanged. A curve with no duration is read at the
  // level itself, which avoids dividing by zero.
  if (curve.length() == 0) return 1.0f;
  const float duration = AnimationCurveExtensions::Duration(curve);
  return curve.Evaluate(duration > 0.0f ? level / duration : level);
}

}  // namespace

void LabFlaskParticleSystem::Initialize() {
  engine::ParticleSystem* system = particleSystem.Get();
  if (system == nullptr) return;
  // These starting values are the fixed base that UpdateParticles multiplies. Taken again after an
  // update, they would already contain a level factor and the scaling would compound.
  _initRadius = system->shape.radius;
  _initSize = system->main.startSizeMultiplier();
  _initSpeed = system->main.startSpeedMultiplier();
  Laboratory* lab = Laboratory::Current();
  LabFlaskReactionController* reactions = lab != nullptr ? lab->labFlaskReactionController.Get() : nullptr;
  if (reactions == nullptr) return;
  // Child renderers are included. A material not listed in materialInfos comes back unchanged, so
  // its renderer keeps what it had.
  for (auto* renderer : system->gameObject()->GetComponentsInChildren<engine::ParticleSystemRenderer>()) {
    renderer->SetSharedMaterial(reactions->GetMaterial(renderer->sharedMaterial()));
  }
}

void LabFlaskParticleSystem::UpdateParticles(engine::Vector3 flask, float level, const engine::Color& color) {
  engine::ParticleSystem* system = particleSystem.Get();
  if (system == nullptr) return;
  // A record with its own target ignores the flask's position but still follows its level and
  // colour.
  if (targetTransform) flask = targetTransform->position();
  engine::Vector3 at = flask + baseOffset;
  // The curve's value and the level are added together: a curve value of 0.2 at level 0.5 raises
  // the system by 0.7.
  if (setPositionOverLiquidAmount) at.y += AtLevel(heightOffsetOverLiquidAmount, level) + level;
  system->transform()->SetPosition(at);
  // Always computed from the initial value: size 2 with a curve value of 0.5 gives 1, however
  // often this runs. Radius and speed work the same way, and a switched-off setting uses factor 1.
  system->main.SetStartSizeMultiplier(_initSize * (setSizeOverLiquidAmount ? AtLevel(sizeOverLiquidAmount, level) : 1.0f));
  system->shape.radius = _initRadius * (setShapeOverLiquidAmount ? AtLevel(shapeOverLiquidAmount, level) : 1.0f);
  system->main.SetStartSpeedMultiplier(
      _initSpeed * (setStartSpeedOverLiquidAmount ? AtLevel(startSpeedFactorOverLiquidAmount, level) : 1.0f));
  if (inheritFlaskMixColor) {
    // Brightness is applied to a copy, because the colour passed in is const.
    engine::Color c = color;
    c *= colorBrightness;
    system->main.startColor = engine::MinMaxGradient(c);
  }
}

void LabFlaskParticleController::Setup() {
  if (Laboratory* lab = Laboratory::Current()) {
    if (LabFlaskReactionController* reactions = lab->flaskReactionController.Get()) _mixingFlask = reactions->mixingFlask;
  }
  for (LabFlaskParticleSystem& record : flaskParticles) record.Initialize();
}

void LabFlaskParticleController::Tick() {
  Flask* flask = _mixingFlask.Get();
  for (LabFlaskParticleSystem& record : flaskParticles) {
    engine::ParticleSystem* system = record.particleSystem.Get();
    if (system == nullptr) continue;
    // Level and colour matter only while a system plays. An idle one is still kept at its target,
    // if it has one, so it is already in place when started.
    if (system->isPlaying() && flask != nullptr) {
      record.UpdateParticles(flask->transform()->position(), flask->GetNormalizedLiquidLevel(), flask->liquidColor());
    } else if (record.targetTransform) {
      system->transform()->SetPosition(record.targetTransform->position());
    }
  }
}

void LabFlaskParticleController::PlayParticleReaction(const FlaskEffectReaction& effectReaction, bool play) {
  for (LabFlaskParticleSystem& record : flaskParticles) {
    // One common flag is enough, so a single reaction can start several records, and a record can
    // answer several reactions.
    if (!SharesFlag(record.reactionType, effectReaction.flaskParticleReaction)) continue;
    engine::ParticleSystem* system = record.particleSystem.Get();
    if (system == nullptr) continue;
    if (play) {
      system->Play(true);
    } else {
      system->Stop(true);
    }
  }
}

void LabFlaskReactionController::Init() {
  // Points into this same object, so the two share a lifetime and the pointer must not be deleted.
  // Visit fills the owned member directly; the pointer is what other code uses.
  particleController = &ownParticleController_;
  AddSubComponent(particleController);
}

void LabFlaskReactionController::DoEffectReaction(const FlaskEffectReaction& reaction) {
  // Counts every request, even when there is no laboratory or no matching particle system.
  ++reactionsPlayed_;
  if (Laboratory* lab = Laboratory::Current()) {
    if (lab->tableAreaController != nullptr) lab->tableAreaController->Explode(engine::Random::Range(0.5f, 1.0f));
    if (CameraController* camera = lab->cameraController.Get()) camera->ScreenShake(0.05f, 0.02f, 0.015f);
  }
  if (particleController != nullptr) particleController->PlayParticleReaction(reaction, true);
}

void LabFlaskReactionController::StopEffectReaction(const FlaskEffectReaction& reaction) {
  if (particleController != nullptr) particleController->StopParticleReaction(reaction);
}

// The first entry of a type wins. The pointer refers into materialInfos, so it must not be kept
// across a change to that vector's size.
LabFlaskReactionController::MaterialInfo* LabFlaskReactionController::GetMaterialInfo(MaterialType type) {
  for (MaterialInfo& info : materialInfos) {
    if (info.materialType == type) return &info;
  }
  return nullptr;
}

void LabFlaskReactionController::SetColor(int colorID, const engine::Color& color, MaterialType type) {
  // A kind no renderer has asked for yet has no instance: nothing shows it, so nothing to tint.
  MaterialInfo* info = GetMaterialInfo(type);
  if (info == nullptr) return;
  if (engine::Material* instance = info->materialInstance.Get()) instance->SetColor(colorID, color);
}

engine::Material* LabFlaskReactionController::GetMaterial(engine::Material* sharedMaterial) {
  if (sharedMaterial == nullptr) return nullptr;
  for (MaterialInfo& info : materialInfos) {
    if (info.sharedMaterial.Get() != sharedMaterial) continue;
    if (!info.materialInstance) {
      // instances_ owns the copy, and the info only refers to it. Holding it by unique_ptr keeps
      // its address fixed when the vector grows. Later requests for the same shared material get
      // this same instance.
      instances_.push_back(std::make_unique<engine::Material>(*sharedMaterial));
      info.materialInstance = instances_.back().get();
    }
    return info.materialInstance.Get();
  }
  return sharedMaterial;
}

}  // namespace zanthe
