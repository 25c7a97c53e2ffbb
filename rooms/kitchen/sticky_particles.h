#pragma once
// The kitchen's pool of slime blobs stuck where slime hit: they pop in, sit, slide down walls,
// wobble when a blower passes, are sucked off towards a nozzle and fade. All of them are one
// mesh of quads; their per-frame animation runs as one job on the worker pool, which reads
// transforms only through snapshots taken on the main thread.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/platform/job_handle.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/kitchen/sticky_particle_2d.h"

namespace zanthe {

struct StickyParticleEffector {
  bool enabled = false;
  engine::Vector2 effectorPosition;
  float radius = 0.0f;
};
struct WobbleEffector : StickyParticleEffector {};
struct AttractionEffector : StickyParticleEffector {
  engine::Handle<engine::Transform> targetTransform;
};

class StickyParticles : public MasterBehaviour {
  ENGINE_OBJECT(StickyParticles, MasterBehaviour)

 public:
  int particleCount = 100;
  int deathBufferCount = 10;
  int dynamicLayer = 0;
  engine::Vector2 appearTime{0.3f, 0.5f};
  VectorCurve2D appearScaleCurve;
  engine::Vector2 deathTime{0.3f, 0.6f};
  VectorCurve2D deathScaleCurve;
  VectorCurve2D wobbleScaleCurve;
  bool slidingOnGravity = true;
  int slidingSurfaceLayer = 0;
  engine::Vector2 slideTime{1.0f, 1.2f};
  engine::Vector2 slideAmount{0.2f, 0.5f};
  engine::AnimationCurve slideTargetCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float normalOffset = -0.1f;
  float dynamicNormalOffset = -0.2f;
  bool setRotationAlongNormal = true;
  bool dynamicRotation = true;
  engine::Vector2 particleScale{0.05f, 0.1f};
  int textureSheetX = 2;
  int textureSheetY = 2;
  engine::Handle<engine::Material> material;
  bool useMultithreading = true;

  template <class V>
  void Visit(V& v) {
    v("particleCount", particleCount);
    v("deathBufferCount", deathBufferCount);
    v("dynamicLayer", dynamicLayer);
    v("appearTime", appearTime);
    v("appearScaleCurve", appearScaleCurve);
    v("deathTime", deathTime);
    v("deathScaleCurve", deathScaleCurve);
    v("wobbleScaleCurve", wobbleScaleCurve);
    v("slidingOnGravity", slidingOnGravity);
    v("slidingSurfaceLayer", slidingSurfaceLayer);
    v("slideTime", slideTime);
    v("slideAmount", slideAmount);
    v("slideTargetCurve", slideTargetCurve);
    v("normalOffset", normalOffset);
    v("dynamicNormalOffset", dynamicNormalOffset);
    v("setRotationAlongNormal", setRotationAlongNormal);
    v("dynamicRotation", dynamicRotation);
    v("particleScale", particleScale);
    v("textureSheetX", textureSheetX);
    v("textureSheetY", textureSheetY);
    v("material", material);
    v("useMultithreading", useMultithreading);
  }

  std::vector<StickyParticle2D> particles;

  // A job still in flight when the pool goes away must not outlive the records it writes.
  ~StickyParticles() override { _job.Wait(); }

  void Setup() override;
  void LateTick() override;
  void Unsetup() override;

  // `collisionLayer` is a layer index, tested against the masks.
  void Emit(engine::Vector3 position, engine::Vector3 collisionNormal, engine::Transform* collisionTransform,
            int collisionLayer, float scaleMultiplier);
  void AttractParticles(engine::Vector2 centerPosition, engine::Transform* targetTransform, float radius);
  void WobbleParticles(engine::Vector2 centerPosition, float radius);
  void RemoveParticlesOnObject(const engine::Transform* objectTransform);
  bool IsDoneThread() const { return _job.IsCompleted(); }
  int particlesAlive() const { return _particlesAlive; }
  const std::deque<int>& birthQueue() const { return _birthQueue; }
  engine::Mesh* mesh() const { return _mesh.get(); }
  // One frame's calculation, as the job runs it; `loading` is sampled on the main thread.
  void Calculate(float deltaTime, bool loading);

 private:
  void WaitForJob();
  void UploadMesh();

  int _birthIndex = 0;
  int _oldestIndex = 0;
  int _particlesAlive = 0;
  std::deque<int> _birthQueue;
  std::vector<engine::Vector3> _meshVerticesCache;
  std::vector<engine::Vector2> _meshUvsCache;
  std::vector<int> _meshTrianglesCache;
  std::unique_ptr<engine::Mesh> _mesh;
  bool _meshUpdateRequired = false;
  WobbleEffector _wobbleEffector;
  AttractionEffector _attractionEffector;
  engine::JobHandle _job;
  float _deltaTime = 0.0f;
  bool _failed = false;
};

}  // namespace zanthe
