#pragma once
// The base of every cube puzzle: a behaviour placed beside the cube, hidden until the cube's
// step for it activates it. It gives its puzzles a table shadow and a confetti burst whose
// sound outlives a puzzle that hides itself as it completes.
#include "effects/shadow_manager.h"
#include "engine/render/mesh.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

class TopFloorCubePuzzle;

class TopFloorCubePuzzleBase : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorCubePuzzleBase, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> shadowPivot;
  float shadowScale = 1.0f;
  engine::Handle<engine::Mesh> shadowMesh;
  engine::Vector3 shadowBoundsScaleCorrection{1.0f, 1.0f, 1.0f};
  bool destroyShadowOnCompletion = true;

  template <class V>
  void Visit(V& v) {
    v("shadowPivot", shadowPivot);
    v("shadowScale", shadowScale);
    v("shadowMesh", shadowMesh);
    v("shadowBoundsScaleCorrection", shadowBoundsScaleCorrection);
    v("destroyShadowOnCompletion", destroyShadowOnCompletion);
  }

  // The step that drives this puzzle; set by that step, owned by the cube.
  TopFloorCubePuzzle* sequence = nullptr;

  // Setup hides the puzzle; the tick counts the confetti down whether the puzzle shows or not.
  void _Setup() override;
  void _Tick() override;

  virtual void OnActivated() {}
  virtual void ActiveTick() {}
  virtual void OnCompleted() {}
  virtual void OnReset() {}
  virtual bool IsCompleted() { return false; }
  virtual void OnTouchStart(STTouch&) {}
  virtual void OnTouchUpdate(STTouch&) {}
  virtual void OnTouchEnd(STTouch&) {}

  void _OnActivated();
  void _OnCompleted();
  void _OnReset();

  // A table shadow for the pivot's object; none without a shadow manager.
  ShadowManager::Shadow* DoShadowFor(engine::Transform* pivot);
  void DestroyShadow(bool animate);
  void PlayConfettiAt(const engine::Vector3& position);

  ShadowManager::Shadow* shadow() const { return _shadowOwner.Get() != nullptr ? _shadow : nullptr; }
  float confettiTimer() const { return _confettiTimer; }

 private:
  // Pooled by the shadow manager: read only while that manager lives.
  ShadowManager::Shadow* _shadow = nullptr;
  engine::Handle<ShadowManager> _shadowOwner;
  float _confettiTimer = -1.0f;
  SASourceHandle _confettiLoopSource;
};

// A shortcut puzzle: solved as soon as it is shown, it puts the cube's food on the plates.
class TopFloorSpawnFoodCube : public TopFloorCubePuzzleBase {
  ENGINE_OBJECT(TopFloorSpawnFoodCube, TopFloorCubePuzzleBase)

 public:
  void OnActivated() override { _isCompleted = true; }
  void OnCompleted() override;
  void OnReset() override { _isCompleted = false; }
  bool IsCompleted() override { return _isCompleted; }

 private:
  bool _isCompleted = false;
};

}  // namespace zanthe
