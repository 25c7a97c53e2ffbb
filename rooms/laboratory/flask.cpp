/*
 * Keeps a flask's visible liquid in step with the level held by LiquidContainer. Init records the
 * liquid body's scale and Setup fills the starting amount. Each Tick runs the base class first and
 * then scales, moves and clips the body to the new level. Items and vials enter through the two
 * MixItem overloads, which play sounds, mix in the base class and then check for overfill.
 * OnLiquidAmountChanged records the frame of the last removal, and CanBeFilled later reads it.
 */
#include "rooms/laboratory/flask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "rooms/laboratory/lab_flask_reaction_controller.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/vial.h"

namespace zanthe {

using engine::Vector3;

// Height is ignored: (3, 9, 4) and (0, 0, 0) are 5 apart.
float HorizontalDistance(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Without a transform the opening counts as being at the origin, pointing straight up.
Vector3 FlaskOpening::position() const { return openingTransform ? openingTransform->position() : Vector3(); }

Vector3 FlaskOpening::up() const { return openingTransform ? openingTransform->up() : Vector3::Up(); }

void Flask::Init() {
  // The scale is taken once, because UpdateLiquidBody later overwrites the live scale. A second
  // Init would otherwise record a shrunken body as the original.
  if (liquidRenderer && !_scaleKnown) _originalScale = liquidRenderer->transform()->localScale();
  _scaleKnown = true;
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  if (liquidRenderer && fluidFollowsShape) {
    if (engine::Material* m = liquidRenderer->material()) m->SetFloat("_FitContainerWeight", 1.0f);
  }
  SetLiquidMaterialColor();
}

void Flask::Setup() {
  if (liquidRenderer) {
    if (engine::Material* m = liquidRenderer->material()) m->SetFloat("_DisappearOffset", 0.0f);
  }
  Reset();
}

void Flask::Reset() {
  // Only a body driven by physics has motion to clear; a kinematic one is left alone.
  if (_rigidbody && !_rigidbody->isKinematic()) {
    _rigidbody->SetVelocity(Vector3());
    _rigidbody->SetAngularVelocity(Vector3());
  }
  // startingLiquid is a fraction of the capacity: 0.5 with capacity 2 gives level 1, and 1.5 is
  // capped at 2.
  SetLevel(std::min(startingLiquid * liquidCapacity, liquidCapacity));
  // A copy reset before it has woken keeps the scale it was made with.
  if (liquidRenderer && _scaleKnown) liquidRenderer->transform()->SetLocalScale(_originalScale);
}

void Flask::Tick() {
  // Sampled before the base Tick, so the log line is written once, on the tick that drains the
  // queue, and not on every idle frame.
  const bool flowing = queuedLiquid() > 0.0f;
  LiquidContainer::Tick();
  if (flowing && queuedLiquid() <= 0.0f) NoteLiquid();
  UpdateLiquidBody();
}

void Flask::NoteLiquid() const {
  char level[16];
  std::snprintf(level, sizeof(level), "%.2f", GetNormalizedLiquidLevel());
  engine::Debug::Log("laboratory: " + gameObject()->name() + " holds " + level + " of liquid " + ColorText(liquid.color));
}

void Flask::UpdateLiquidBody() {
  if (!liquidRenderer) return;
  engine::Transform* body = liquidRenderer->transform();
  // While emptying upwards the body keeps its scale and position, and only the material's offset
  // moves. A negative start time means the clock has not started, so the first frame here sets it.
  if (_emptyingDirection == DisappearDirectionEnum::Upwards) {
    if (_emptyingStartTime < 0.0f) _emptyingStartTime = engine::Time::time();
    const float t = emptyAnimationCurve.Evaluate(engine::Time::time() - _emptyingStartTime);
    // A curve value of 0.5 gives an offset of 2. Unclamped, so a curve that goes past 1 also goes
    // past 4.
    if (engine::Material* m = liquidRenderer->material()) m->SetFloat("_DisappearOffset", engine::Mathf::LerpUnclamped(0, 4, t));
    return;
  }
  // Rearms the clock, so the next upward emptying starts its curve from time 0.
  _emptyingStartTime = -1.0f;
  // Shrinks sideways only in the last tenth of the capacity.
  const float k = liquidCapacity > 0.0f ? engine::Mathf::Clamp01(liquidLevel() / (0.1f * liquidCapacity)) : 0.0f;
  // With capacity 2 the narrowing starts below level 0.2, and level 0.1 gives k = 0.5, half the
  // width. Height is untouched, and a capacity of 0 gives width 0.
  body->SetLocalScale(Vector3(k * _originalScale.x, _originalScale.y, k * _originalScale.z));
  if (minLiquidAmount && maxLiquidAmount) {
    body->SetPosition(Vector3::Lerp(minLiquidAmount->position(), maxLiquidAmount->position(),
                                    engine::Mathf::Clamp01(GetNormalizedLiquidLevel())));
  }
  // Must follow the scale and position changes, since the cut is computed in the body's own space.
  ClipLiquidToGlass();
}

// The liquid body reaches below the glass, where the table hides it; a lifted flask would show
// it hanging out. A liquid drawn with a band is cut off at the glass's bottom.
void Flask::ClipLiquidToGlass() {
  static const int bandEnd = engine::Shader::PropertyToID("_BandEnd");
  engine::Material* m = liquidRenderer->material();
  const engine::Renderer* glass = glassRenderer.Get();
  if (m == nullptr || glass == nullptr || !m->HasProperty(bandEnd)) return;
  const Vector3 bottom = glass->bounds().center - Vector3(0, glass->bounds().extents.y, 0);
  // The glass bottom in the liquid's local space sets the cut: a local y of -0.5 gives 1.0, and
  // -0.3 gives 0.8, so a higher bottom lowers the band end.
  m->SetFloat(bandEnd, 0.5f - liquidRenderer->transform()->InverseTransformPoint(bottom).y);
}

// The type picks only the first sound; the smoke sound and the mixing are common to every item.
// The overfill check comes last because it reads labMix after the base class has handled the item.
void Flask::MixItem(const LabMixItem& item) {
  switch (item.componentType) {
    case LabFluidComponentType::Salt: PlayLabEffect(&LabAudioHub::ingredientSkullSaltPutMixInFlask, "ingredientSkullSaltPutMixInFlask"); break;
    case LabFluidComponentType::Flower: PlayLabEffect(&LabAudioHub::ingredientFlowerPutInMixingFlask, "ingredientFlowerPutInMixingFlask"); break;
    case LabFluidComponentType::Eye: PlayLabEffect(&LabAudioHub::ingredientJarEyesPutInMixingFlask, "ingredientJarEyesPutInMixingFlask"); break;
    default: PlayLabEffect(&LabAudioHub::ingredientPutDefaultInFlask, "ingredientPutDefaultInFlask"); break;
  }
  PlayLabEffect(&LabAudioHub::ingredientPutSmokeEffect, "ingredientPutSmokeEffect");
  LiquidContainer::MixItem(item);
  CheckOverfill();
}

void Flask::MixItem(LiquidContainer& other) {
  PlayLabEffect(&LabAudioHub::vialPour, "vialPour");
  PlayLabEffect(&LabAudioHub::ingredientPutSmokeEffect, "ingredientPutSmokeEffect");
  LiquidContainer::MixItem(other);
  CheckOverfill();
}

void Flask::CheckOverfill() {
  // Four items pass quietly; a check that finds five or more plays the reaction, so it can play
  // again for later additions.
  if (labMix.mix.size() <= 4) return;
  if (Laboratory* lab = Laboratory::Current()) {
    if (LabFlaskReactionController* reactions = lab->labFlaskReactionController.Get()) reactions->DoOverfillEffectReaction();
  }
}

void Flask::OnEmptyContainer() {
  if (VialManager* vials = VialManager::Instance()) vials->ResetMixing();
}

void Flask::OnLiquidAmountChanged(float deltaLiquidChange) {
  if (deltaLiquidChange < 0.0f) _lastSuctionFrameCount = engine::Time::frameCount();
  // Reaching exactly 0 ends an upward emptying and clears its offset, so liquid filled in later is
  // drawn normally again.
  if (liquidLevel() == 0.0f) {
    _emptyingDirection = DisappearDirectionEnum::None;
    if (liquidRenderer) {
      if (engine::Material* m = liquidRenderer->material()) m->SetFloat("_DisappearOffset", 0.0f);
    }
  }
  SetLiquidMaterialColor();
}

void Flask::SetLiquidMaterialColor() {
  if (!liquidRenderer) return;
  if (engine::Material* m = liquidRenderer->material()) m->SetColor("_Color", liquid.color);
}

// After a removal in frame 100 this is false up to frame 103 and true from 104. The initial -100
// lets a new flask be filled from frame 0.
bool Flask::CanBeFilled() const {
  // While a button drains the flask every frame removes liquid, so this stays false.
  return engine::Time::frameCount() - _lastSuctionFrameCount > 3;
}

bool Flask::IsOverOpening(const FlaskOpening& other, float margin) const {
  const Vector3 ours = opening.position();
  const Vector3 theirs = other.position();
  // The radius is this flask's own, not the other's, and equal heights do not count as over.
  return theirs.y > ours.y && HorizontalDistance(theirs, ours) < opening.openingRadius * margin;
}

bool Flask::IsInFillingPosition(const FlaskOpening& other) const {
  // A negative dot product means the axes are more than 90 degrees apart, so the other opening is
  // tipped past horizontal relative to this one.
  return IsOverOpening(other, 1.0f) && Vector3::Dot(opening.up(), other.up()) < 0.0f;
}

Vector3 Flask::GetLiquidLevelPosition() const {
  return waterLevelTransform ? waterLevelTransform->position() : transform()->position();
}

void Flask::LoadLabMix(const LabMix& mix) {
  labMix.Set(mix);
  // Five items stand for a full flask: three items ask for 0.6 of the capacity.
  Fill(liquidCapacity * static_cast<float>(mix.mix.size()) / 5.0f, nullptr, nullptr);
  if (Laboratory* lab = Laboratory::Current()) {
    if (MixPanel* panel = lab->mixPanel.Get()) panel->SetLabMix(mix);
  }
}

// The level and labMix are not copied. The tint is applied last, so that it lands on the material
// just assigned and not on the one it replaced.
void Flask::CopyFrom(const Flask& other) {
  liquid.color = other.liquid.color;
  liquid.componentType = other.liquid.componentType;
  liquid.flaskEffectReaction = other.liquid.flaskEffectReaction;
  if (liquidRenderer && other.liquidRenderer) liquidRenderer->SetSharedMaterial(other.liquidRenderer->sharedMaterial());
  if (liquidStencilRenderer && other.liquidStencilRenderer) {
    liquidStencilRenderer->SetSharedMaterial(other.liquidStencilRenderer->sharedMaterial());
  }
  SetLiquidMaterialColor();
}

void Flask::Explode(float strength) {
  // Adds spin about the forward axis to the present spin, so repeated calls build up and a
  // negative strength turns the other way.
  if (_rigidbody) _rigidbody->SetAngularVelocity(_rigidbody->angularVelocity() + transform()->forward() * strength);
}

void Flask::AddForce(const Vector3& force) {
  if (_rigidbody) _rigidbody->AddForce(force, engine::ForceMode::Impulse);
}

}  // namespace zanthe
