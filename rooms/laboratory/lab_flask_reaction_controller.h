#pragma once
// What the mixing flask does when something enters it: the table and the camera shake, and the
// particle systems answering the item's reaction flags play at the flask, sized by its level.
// One material instance per shared material, so one tint reaches every renderer using it.
#include <string>
#include <vector>

#include "core/save/flask_effect_reaction.h"
#include "engine/math/animation_curve.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class Flask;

struct LabFlaskParticleSystem {
  std::string name;
  LabFlaskParticleReaction reactionType = LabFlaskParticleReaction::None;
  engine::Handle<engine::ParticleSystem> particleSystem;
  engine::Vector3 baseOffset;
  bool setSizeOverLiquidAmount = true;
  engine::AnimationCurve sizeOverLiquidAmount;
  bool setShapeOverLiquidAmount = true;
  engine::AnimationCurve shapeOverLiquidAmount;
  bool setPositionOverLiquidAmount = true;
  engine::AnimationCurve heightOffsetOverLiquidAmount;
  bool setStartSpeedOverLiquidAmount = false;
  engine::AnimationCurve startSpeedFactorOverLiquidAmount;
  bool inheritFlaskMixColor = false;
  float colorBrightness = 1.0f;
  engine::Handle<engine::Transform> targetTransform;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("reactionType", reactionType);
    v("particleSystem", particleSystem);
    v("baseOffset", baseOffset);
    v("setSizeOverLiquidAmount", setSizeOverLiquidAmount);
    v("sizeOverLiquidAmount", sizeOverLiquidAmount);
    v("setShapeOverLiquidAmount", setShapeOverLiquidAmount);
    v("shapeOverLiquidAmount", shapeOverLiquidAmount);
    v("setPositionOverLiquidAmount", setPositionOverLiquidAmount);
    v("heightOffsetOverLiquidAmount", heightOffsetOverLiquidAmount);
    v("setStartSpeedOverLiquidAmount", setStartSpeedOverLiquidAmount);
    v("startSpeedFactorOverLiquidAmount", startSpeedFactorOverLiquidAmount);
    v("inheritFlaskMixColor", inheritFlaskMixColor);
    v("colorBrightness", colorBrightness);
    v("targetTransform", targetTransform);
  }

  void Initialize();
  // Follows the flask at position `flask` with normalised level `level`.
  void UpdateParticles(engine::Vector3 flask, float level, const engine::Color& color);

  float _initRadius = 1.0f;
  float _initSize = 1.0f;
  float _initSpeed = 1.0f;
};

class LabFlaskReactionController;

class LabFlaskParticleController : public SubComponent {
 public:
  std::vector<LabFlaskParticleSystem> flaskParticles;

  template <class V>
  void Visit(V& v) {
    v("flaskParticles", flaskParticles);
  }

  void Setup() override;
  void Tick() override;
  // Plays (or stops) every record sharing a flag with the reaction, in order.
  void PlayParticleReaction(const FlaskEffectReaction& effectReaction, bool play);
  void StopParticleReaction(const FlaskEffectReaction& effectReaction) { PlayParticleReaction(effectReaction, false); }

 private:
  engine::Handle<Flask> _mixingFlask;
};

class LabFlaskReactionController : public MasterBehaviour {
  ENGINE_OBJECT(LabFlaskReactionController, MasterBehaviour)

 public:
  enum class MaterialType : std::int32_t { None = 0, Flask = 1, Throw = 2 };

  struct MaterialInfo {
    MaterialType materialType = MaterialType::None;
    engine::Handle<engine::Material> sharedMaterial;
    engine::Handle<engine::Material> materialInstance;  // made on the first request

    template <class V>
    void Visit(V& v) {
      v("materialType", materialType);
      v("sharedMaterial", sharedMaterial);
    }
  };

  LabFlaskParticleController* particleController = nullptr;
  engine::Handle<Flask> mixingFlask;
  FlaskEffectReaction overfillReaction;
  FlaskEffectReaction transformReaction;
  std::vector<MaterialInfo> materialInfos;

  template <class V>
  void Visit(V& v) {
    v("particleController", ownParticleController_);
    v("mixingFlask", mixingFlask);
    v("overfillReaction", overfillReaction);
    v("transformReaction", transformReaction);
    v("materialInfos", materialInfos);
  }

  void Init() override;

  void DoEffectReaction(const FlaskEffectReaction& reaction);
  void StopEffectReaction(const FlaskEffectReaction& reaction);
  void DoOverfillEffectReaction() { DoEffectReaction(overfillReaction); }
  void DoTransformEffectReaction() { DoEffectReaction(transformReaction); }
  void SetColor(int colorID, const engine::Color& color, MaterialType type);
  MaterialInfo* GetMaterialInfo(MaterialType type);
  // The instance for a shared material named in the infos (made on first request), else the
  // shared material itself.
  engine::Material* GetMaterial(engine::Material* sharedMaterial);

  int reactionsPlayed() const { return reactionsPlayed_; }

 private:
  LabFlaskParticleController ownParticleController_;
  std::vector<std::unique_ptr<engine::Material>> instances_;
  int reactionsPlayed_ = 0;
};
ENGINE_ENUM_NAMES(LabFlaskReactionController::MaterialType, {LabFlaskReactionController::MaterialType::None, "None"},
                  {LabFlaskReactionController::MaterialType::Flask, "Flask"},
                  {LabFlaskReactionController::MaterialType::Throw, "Throw"})

}  // namespace zanthe
