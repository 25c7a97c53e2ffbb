#pragma once
// A vacuum's particles, whose emission follows its speed, and the suction look of a swallowed
// object that is not a node: its materials swap to suction copies that stretch it into the
// nozzle, and it is hidden once the stretch has run.
#include <memory>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "rooms/kitchen/kitchen_vacuum_interfaces.h"
#include "rooms/kitchen/kitchen_vacuum_sub_component.h"

namespace zanthe {

class KitchenVacuumParticles : public KitchenVacuumSubComponent {
 public:
  engine::Handle<engine::ParticleSystem> suckParticles, blowParticles, slimeCollisionParticles,
      slimeShootingParticles;

  template <class V>
  void Visit(V& v) {
    v("suckParticles", suckParticles);
    v("blowParticles", blowParticles);
    v("slimeCollisionParticles", slimeCollisionParticles);
    v("slimeShootingParticles", slimeShootingParticles);
  }

  void Setup() override;
  void Tick() override;
  bool isSucking() const { return _isSucking; }
  bool isBlowing() const { return _isBlowing; }

 private:
  float _suckRate = 0.0f, _blowRate = 0.0f, _slimeCollisionRate = 0.0f;
  bool _isSucking = false, _isBlowing = false;
};

class KitchenVacuumSuctionRendering : public SubComponent, public ISuctionable {
 public:
  struct MaterialTranslator {
    engine::Handle<engine::Material> material;
    engine::Handle<engine::Material> suctionVersion;
    template <class V>
    void Visit(V& v) {
      v("material", material);
      v("suctionVersion", suctionVersion);
    }
  };

  std::vector<MaterialTranslator> materials;
  engine::AnimationCurve suctionSizeCurve, suctionLoopCurve;

  template <class V>
  void Visit(V& v) {
    v("materials", materials);
    v("suctionSizeCurve", suctionSizeCurve);
    v("suctionLoopCurve", suctionLoopCurve);
  }

  void Setup() override;
  ISuctionable* OnSuctionStart(engine::GameObject* suctionedObject);
  void Suction(engine::Vector3 position, engine::Vector3 direction) override;
  void OnSuctionEnd();
  engine::Material* GetTranslatedMaterial(const engine::Material* material) const;

 private:
  struct TranslatedMaterial {
    engine::Handle<engine::Renderer> renderer;
    engine::Handle<engine::Material> originalMaterial;
    engine::Material* materialInstance = nullptr;
  };
  // The suction copies, one per translator, owned here.
  std::vector<std::shared_ptr<engine::Material>> _copies;
  std::vector<TranslatedMaterial> _translatedMaterials;
  engine::Handle<engine::Transform> _suctionedTrans;
  float _suctionTime = 0.0f;
  int _localPositionID = 0;
  float _suctionDuration = 0.0f;
};

}  // namespace zanthe
