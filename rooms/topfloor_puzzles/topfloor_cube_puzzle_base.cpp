/*
 * Surrounds each puzzle's own hooks with the shared work: showing and hiding the object, making
 * and dropping its table shadow, and firing the confetti. The underscored methods do their part
 * first and then call the puzzle's override, so the object is active and its shadow made before
 * OnActivated runs. Confetti sound is a timer that PlayConfettiAt sets and _Tick spends.
 */
#include "rooms/topfloor_puzzles/topfloor_cube_puzzle_base.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

namespace zanthe {

namespace {
constexpr float kConfettiSeconds = 1.0f;
constexpr float kShadowStartHeight = 0.01f;
}  // namespace

void TopFloorCubePuzzleBase::_Setup() {
  MasterBehaviour::_Setup();
  gameObject()->SetActive(false);
}

void TopFloorCubePuzzleBase::_Tick() {
  MasterBehaviour::_Tick();
  // The loop is asked for anew each frame: with frames of 0.25 s, a timer of 1.0 gives four
  // requests and then stops.
  if (_confettiTimer > 0.0f) {
    _confettiTimer -= engine::Time::deltaTime();
    TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
    if (SALoop* loop = bank != nullptr ? bank->confettiLoop.Get() : nullptr) {
      _confettiLoopSource = AudioManager::PlayLoop(loop, _confettiLoopSource, 0.0f);
    }
  }
}

void TopFloorCubePuzzleBase::_OnActivated() {
  gameObject()->SetActive(true);
  if (shadowPivot) _shadow = DoShadowFor(shadowPivot.Get());
  OnActivated();
}

void TopFloorCubePuzzleBase::_OnCompleted() {
  // With the flag cleared, the shadow outlasts completion and is dropped at reset.
  if (destroyShadowOnCompletion && shadow() != nullptr) DestroyShadow(true);
  OnCompleted();
}

void TopFloorCubePuzzleBase::_OnReset() {
  gameObject()->SetActive(false);
  if (shadow() != nullptr) DestroyShadow(false);
  OnReset();
}

ShadowManager::Shadow* TopFloorCubePuzzleBase::DoShadowFor(engine::Transform* pivot) {
  // Width and depth share one scale: a scale of 2 and a correction y of 1.5 give {2, 1.5, 2}.
  const engine::Vector3 bounds{shadowScale, shadowBoundsScaleCorrection.y, shadowScale};
  ShadowManager::Shadow* s = ShadowManager::DoShadowFor(pivot->gameObject(), bounds, kShadowStartHeight, ShadowShapeEnum::Cube);
  if (s == nullptr) return nullptr;
  _shadowOwner = ShadowManager::Instance();
  s->LockShadowPlane(CubeTableHeight(), true);
  engine::Vector3 forward = pivot->forward();
  // Flattened so the shadow turns about the vertical alone; a pivot facing straight up or down has
  // no heading and leaves the rotation as it is.
  forward.y = 0.0f;
  if (s->transform && forward.SqrMagnitude() > 1e-6f) s->transform->SetRotation(engine::Quaternion::LookRotation(forward));
  // Without a renderer there are no bounds to follow, so the shadow keeps the fixed ones passed
  // above.
  if (pivot->gameObject()->GetComponentsInChildren<engine::Renderer>().empty()) return s;
  s->FollowRendererBounds();
  s->SetRendererBoundsScaleCorrection(shadowBoundsScaleCorrection);
  if (shadowMesh) s->SetMesh(shadowMesh.Get());
  return s;
}

void TopFloorCubePuzzleBase::DestroyShadow(bool animate) {
  if (ShadowManager::Shadow* s = shadow()) {
    if (animate) {
      s->DestroyWithAnimation();
    } else {
      s->Destroy();
    }
  }
  // Cleared even when the manager is already gone, so the old pointer cannot be read later.
  _shadow = nullptr;
  _shadowOwner = nullptr;
}

void TopFloorCubePuzzleBase::PlayConfettiAt(const engine::Vector3& position) {
  TopFloor* room = CubeRoom();
  if (engine::ParticleSystem* burst = room != nullptr ? room->particlesHub.cube.confettiBurst.Get() : nullptr) {
    burst->transform()->SetPosition(position);
    burst->gameObject()->SetActive(true);
    burst->Play();
  }
  PlayTopFloorEffect(&TopFloorAudioHub::confettiEffect, "confettiEffect");
  _confettiTimer = kConfettiSeconds;
}

void TopFloorSpawnFoodCube::OnCompleted() {
  if (TopFloorFoodManager* food = CubeFoodManager()) food->PutFoodOnPlates(false);
}

}  // namespace zanthe
