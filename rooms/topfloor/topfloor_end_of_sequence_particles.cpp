/*
 * Shows a particle effect for a stretch of a ceremony and pulls the main camera's field of view
 * towards a second camera's while it runs. StartSequence switches the object on and sets the
 * fade-in timer to zero, Tick turns the timers into a field of view, and StopSequence switches the
 * object off again. A negative timer means that its fade is not running, so FadeOutSequence only
 * has to set its own to zero for Tick to start blending back.
 */
#include "rooms/topfloor/topfloor_end_of_sequence_particles.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "rooms/topfloor/topfloor_end_of_sequence_manager.h"

namespace zanthe {

void TopFloorEndOfSequenceParticles::_Init() {
  _particleSystem = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
  if (const engine::ParticleSystem* particles = _particleSystem.Get()) {
    _renderer = particles->gameObject()->GetComponent<engine::Renderer>();
  }
  MasterBehaviour::_Init();
}

void TopFloorEndOfSequenceParticles::_Setup() {
  MasterBehaviour::_Setup();
  gameObject()->SetActive(false);
}

void TopFloorEndOfSequenceParticles::StartSequence() {
  gameObject()->SetActive(true);
  if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Play();
  if (const engine::Camera* camera = engine::Camera::main()) _customCameraOriginalFieldOfView = camera->fieldOfView();
  _fadeInAnimationTime = 0.0f;
  _fadeOutAnimationTime = -1.0f;
}

void TopFloorEndOfSequenceParticles::StopSequence() {
  // The overlay has to be tested before the object is switched off below, because an overlay
  // beneath it would then no longer count as active in the hierarchy.
  const engine::Renderer* overlay = overlayRenderer.Get();
  TopFloorEndOfSequenceFadingQuad* quad = RoomOverlayLightingQuad();
  if (overlay != nullptr && quad != nullptr && overlay->gameObject()->activeInHierarchy() && overlay->enabled()) {
    const engine::Material* material = overlay->sharedMaterial();
    const engine::Color from = material != nullptr ? material->GetColor(engine::Shader::PropertyToID("_Color")) : engine::Color{};
    engine::Color to = from;
    to.a = 0.0f;
    quad->FadeFromAndToColor(from, to, 1.0f);
  }
  if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Stop();
  _fadeInAnimationTime = -1.0f;
  _fadeOutAnimationTime = -1.0f;
  gameObject()->SetActive(false);
}

void TopFloorEndOfSequenceParticles::Tick() {
  if (_fadeInAnimationTime < 0.0f) return;
  const float dt = engine::Time::deltaTime();
  _fadeInAnimationTime += dt;
  if (_fadeOutAnimationTime >= 0.0f) _fadeOutAnimationTime += dt;
  const engine::Camera* custom = customCamera.Get();
  engine::Camera* camera = engine::Camera::main();
  if (custom == nullptr || camera == nullptr) return;
  const float original = _customCameraOriginalFieldOfView;
  // Doubling the time makes each blend last half a second: from 60 to 40 the view is at 50 after
  // 0.25 seconds, and 0.25 seconds into a later fade-out it is back at 50.
  const float in = engine::Mathf::Lerp(original, custom->fieldOfView(), _fadeInAnimationTime * 2.0f);
  const float out = _fadeOutAnimationTime >= 0.0f ? _fadeOutAnimationTime * 2.0f : 0.0f;
  camera->SetFieldOfView(engine::Mathf::Lerp(in, original, out));
}

void TopFloorPrimitiveParticles::Tick() {
  engine::Renderer* renderer = _renderer.Get();
  engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
  const engine::Vector3 p = transform()->position();
  if (material != nullptr) material->SetVector(engine::Shader::PropertyToID("_maskPosition"), engine::Vector4(p.x, p.y, p.z, 0.0f));
}

}  // namespace zanthe
