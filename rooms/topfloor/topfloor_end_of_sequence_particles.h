#pragma once
// An effect inside a ceremony show: its particles run while the show's middle lasts, and with a
// custom camera the main camera's view blends to that camera's in half a second and back when
// the effect fades out. The primitive particles also tell their material where they are.
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class TopFloorEndOfSequenceParticles : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorEndOfSequenceParticles, MasterBehaviour)

 public:
  engine::Handle<engine::Renderer> overlayRenderer;
  engine::Handle<engine::Camera> customCamera;

  template <class V>
  void Visit(V& v) {
    v("overlayRenderer", overlayRenderer);
    v("customCamera", customCamera);
  }

  void _Init() override;
  void _Setup() override;
  void Tick() override;

  void StartSequence();
  void FadeOutSequence() { _fadeOutAnimationTime = 0.0f; }
  void StopSequence();

 protected:
  engine::Handle<engine::ParticleSystem> _particleSystem;
  engine::Handle<engine::Renderer> _renderer;

 private:
  float _fadeInAnimationTime = -1.0f;
  float _fadeOutAnimationTime = -1.0f;
  float _customCameraOriginalFieldOfView = 60.0f;
};

class TopFloorPrimitiveParticles : public TopFloorEndOfSequenceParticles {
  ENGINE_OBJECT(TopFloorPrimitiveParticles, TopFloorEndOfSequenceParticles)

 public:
  void Tick() override;
};

class TopFloorTrippyCircles : public TopFloorEndOfSequenceParticles {
  ENGINE_OBJECT(TopFloorTrippyCircles, TopFloorEndOfSequenceParticles)
};

}  // namespace zanthe
