/*
 * Runs a fixed pool of blob records and draws them as one mesh. Emit takes a record and gives
 * birth to it; LateTick joins the last job, uploads its corners, snapshots transforms and starts
 * Calculate for the next frame. Calculate advances the blobs, applies pending wobble and
 * attraction requests and queues finished records for reuse. Records, queue, requests and caches
 * are shared with the job without a lock, so the main-thread methods here that touch them call
 * WaitForJob first.
 */
#include "rooms/kitchen/sticky_particles.h"

#include <cmath>

#include "core/level/level_manager.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/platform/worker_pool.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "framework/util/utils.h"

namespace zanthe {

using engine::Vector2;
using engine::Vector3;
using State = StickyParticle2D::StickyParticleState;

namespace {
float Draw(Vector2 range) { return engine::Random::Range(range.x, range.y); }
float Distance2D(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void StickyParticles::Setup() {
  auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
  if (filter == nullptr) filter = gameObject()->AddComponent<engine::MeshFilter>();
  auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  _mesh = std::make_unique<engine::Mesh>("sticky particles");
  _mesh->MarkDynamic();
  filter->SetSharedMesh(_mesh.get());
  if (material) renderer->SetSharedMaterial(material.Get());

  particleCount = std::max(0, particleCount);
  // Both are used as divisors below, so they are kept at 1 or more.
  const int sx = std::max(1, textureSheetX), sy = std::max(1, textureSheetY);
  _meshVerticesCache.assign(static_cast<size_t>(4 * particleCount), Vector3());
  _meshUvsCache.assign(static_cast<size_t>(4 * particleCount), Vector2());
  _meshTrianglesCache.assign(static_cast<size_t>(6 * particleCount), 0);
  particles.clear();
  particles.reserve(static_cast<size_t>(particleCount));
  for (int i = 0; i < particleCount; ++i) {
    // Walks the texture sheet row by row and starts over after the last cell. On a 2 by 2 sheet,
    // record 5 gets column 1, row 0, so its uvs run from (0.5, 0) to (1, 0.5).
    const int column = i % sx, row = (i / sx) % sy;
    StickyParticle2D::Draw d{};
    d.appearTime = Draw(appearTime);
    d.dyingTime = Draw(deathTime);
    d.maxScale = Draw(particleScale);
    d.slideTime = Draw(slideTime);
    d.slideAmount = Draw(slideAmount);
    d.uvStart = {static_cast<float>(column) / sx, static_cast<float>(row) / sy};
    d.uvEnd = {static_cast<float>(column + 1) / sx, static_cast<float>(row + 1) / sy};
    d.attractionEndOffset = {engine::Random::Range(-0.2f, 0.2f), engine::Random::Range(-0.2f, 0.2f)};
    const StickyParticle2D& p = particles.emplace_back(d);
    for (int c = 0; c < 4; ++c) {
      _meshUvsCache[static_cast<size_t>(4 * i + c)] = p.uvs[static_cast<size_t>(c)];
      _meshVerticesCache[static_cast<size_t>(4 * i + c)] = p.verticesCalculated[static_cast<size_t>(c)];
    }
    // Each record owns four consecutive vertices, so its indices are shifted by 4 * i: record 3
    // uses vertices 12 to 15. They never change afterwards.
    for (int t = 0; t < 6; ++t) _meshTrianglesCache[static_cast<size_t>(6 * i + t)] = p.triangles[static_cast<size_t>(t)] + 4 * i;
  }
  UploadMesh();
}

// Reads the caches the job writes, so it may run only once the job has been joined. Parked records
// are uploaded too, which keeps the index layout constant.
void StickyParticles::UploadMesh() {
  _mesh->Clear();
  _mesh->SetVertices(_meshVerticesCache);
  _mesh->SetUVs(_meshUvsCache);
  _mesh->SetTriangles(_meshTrianglesCache);
  _mesh->RecalculateNormals();
  _mesh->RecalculateBounds();
  _meshUpdateRequired = false;
}

// After it returns, no job is touching the records. `_failed` makes sure a failure is logged and
// the quit requested only once, however many callers come through here.
void StickyParticles::WaitForJob() {
  _job.Wait();
  if (!_job.Failed() || _failed) return;
  // The failure is reported here, on the main thread, where quitting is safe.
  _failed = true;
  engine::Debug::LogError(_job.Error());
  engine::Debug::LogError("Terminating application due to exception in the asynchronous thread.");
  engine::Application::Quit();
}

void StickyParticles::Unsetup() { WaitForJob(); }

// Places a blob on a hit surface. With an empty pool it does nothing.
void StickyParticles::Emit(Vector3 position, Vector3 collisionNormal, engine::Transform* collisionTransform,
                           int collisionLayer, float scaleMultiplier) {
  WaitForJob();
  if (particles.empty()) return;
  int index;
  // Records that finished dying come first. The round robin runs only while none are queued, so it
  // can't hand out a record that is still waiting in the queue; once it has gone round, it may
  // take over a blob that is still visible.
  if (!_birthQueue.empty()) {
    index = _birthQueue.front();
    _birthQueue.pop_front();
  } else {
    index = _birthIndex;
    _birthIndex = (_birthIndex + 1) % particleCount;
  }
  StickyParticle2D::BirthInfo b;
  b.transform = collisionTransform;
  b.isDynamic = Utils::IsInMask(dynamicLayer, collisionLayer);
  b.slide = slidingOnGravity && Utils::IsInMask(slidingSurfaceLayer, collisionLayer);
  b.useDynamicRotation = dynamicRotation;
  b.position = position;
  b.normal = collisionNormal;
  b.offset = b.isDynamic ? dynamicNormalOffset : normalOffset;
  b.rotation = setRotationAlongNormal ? engine::Quaternion::FromToRotation(Vector3::Up(), collisionNormal)
                                      : engine::Quaternion::Identity();
  b.scaleMultiplier = scaleMultiplier;
  particles[static_cast<size_t>(index)].Birth(b);
  // Only an idling record may be pushed to die: a free one is already queued for reuse.
  StickyParticle2D& oldest = particles[static_cast<size_t>(_oldestIndex)];
  // Frees records ahead of need: with 100 records and a buffer of 10, a birth retires the oldest
  // idling blob once more than 90 are alive. Both the count and the oldest index come from the
  // last finished pass.
  if (_particlesAlive > particleCount - deathBufferCount && oldest.IsIdling()) oldest.Die();
}

// Stores one request for the next pass; a second call before that replaces the first.
void StickyParticles::AttractParticles(Vector2 centerPosition, engine::Transform* targetTransform, float radius) {
  WaitForJob();
  _attractionEffector.enabled = true;
  _attractionEffector.effectorPosition = centerPosition;
  _attractionEffector.radius = radius;
  _attractionEffector.targetTransform = targetTransform;
}

void StickyParticles::WobbleParticles(Vector2 centerPosition, float radius) {
  WaitForJob();
  _wobbleEffector.enabled = true;
  _wobbleEffector.effectorPosition = centerPosition;
  _wobbleEffector.radius = radius;
}

// Blobs still appearing are sent dying too. A null object matches nothing, so blobs born without a
// transform are left alone.
void StickyParticles::RemoveParticlesOnObject(const engine::Transform* objectTransform) {
  WaitForJob();
  for (StickyParticle2D& p : particles) {
    if (p.IsAlive() && objectTransform != nullptr && p.collisionTransform() == objectTransform) p.Die();
  }
}

void StickyParticles::LateTick() {
  WaitForJob();
  if (_failed || !_mesh) return;
  // Shows the corners of the previous pass, so the drawn blobs lag one tick behind the
  // calculation.
  if (_meshUpdateRequired) UploadMesh();
  // Has to happen before the job starts, since live transforms may move while it runs.
  for (StickyParticle2D& p : particles) {
    if (p.IsAlive()) p.UpdateSafeTransforms();
  }
  _deltaTime = engine::Time::deltaTime();
  const LevelManager* levels = LevelManager::Instance();
  const bool loading = levels != nullptr && levels->IsLoadingScene();
  const float dt = _deltaTime;
  if (useMultithreading) {
    // Time and loading state are passed by value, so the job doesn't query the engine for them.
    _job = engine::WorkerPool::Shared().Run([this, dt, loading] { Calculate(dt, loading); });
  } else {
    Calculate(dt, loading);
  }
}

void StickyParticles::Calculate(float dt, bool loading) {
  // While a scene loads, everything freezes: timers, counts and pending requests stay as they are.
  if (loading) return;
  int alive = 0, oldest = 0;
  // Starts below zero so that a blob which has only just begun idling can still be the oldest.
  float oldestTime = -1.0f;
  bool wobbleUsed = false, attractionUsed = false;
  bool meshChanged = false;
  for (size_t i = 0; i < particles.size(); ++i) {
    StickyParticle2D& p = particles[i];
    if (!p.Update(dt)) continue;
    // An idling blob keeps the scale it was last given, unless a wobble replaces it below.
    Vector3 s = p.scale;
    bool needsMatrix = false;
    if (p.IsDying()) {
      const Vector2 c = deathScaleCurve.Evaluate(p.GetNormalizedDeathTime());
      s = Vector3(c.x * p.maxScale, c.y * p.maxScale, 1.0f);
      needsMatrix = true;
    } else if (p.IsAppearing()) {
      const Vector2 c = appearScaleCurve.Evaluate(p.GetNormalizedAppearTime());
      s = Vector3(c.x * p.maxScale, c.y * p.maxScale, 1.0f);
      needsMatrix = true;
    } else if (p.IsIdling()) {
      if (_wobbleEffector.enabled) {
        wobbleUsed = true;
        const float d = Distance2D(p.position, _wobbleEffector.effectorPosition);
        if (d < _wobbleEffector.radius) p.Wobble(_wobbleEffector.radius - d);
      }
      if (_attractionEffector.enabled) {
        attractionUsed = true;
        const float d = Distance2D(p.position, _attractionEffector.effectorPosition);
        // The inner half of the radius sucks blobs off, the outer half only shakes them. With
        // radius 2, a blob at 0.8 is taken and one at 1.5 wobbles with 0.5.
        if (d < _attractionEffector.radius * 0.5f) {
          p.Attract(_attractionEffector.targetTransform.Get());
          p.Die();
        } else if (d < _attractionEffector.radius) {
          p.Wobble(_attractionEffector.radius - d);
        }
      }
      if (p.isWobbling) {
        const Vector2 c = wobbleScaleCurve.Evaluate(p.wobbleTime);
        const Vector2 w(c.x * p.maxScale, c.y * p.maxScale);
        const float k = engine::Mathf::Clamp01(p.wobbleAmount);
        // Blends from the resting size to the curve's size by the remaining amount, so the wobble
        // fades out smoothly. With size 0.1, a curve value of 1.5 and amount 0.5, the result is
        // 0.125.
        s = Vector3(p.maxScale + k * (w.x - p.maxScale), p.maxScale + k * (w.y - p.maxScale), 1.0f);
      }
      needsMatrix = p.isWobbling || p.IsDynamic();
      // Asked again because the attraction above may just have sent this blob dying.
      if (p.IsIdling() && p.totalTimeAlive > oldestTime) {
        oldestTime = p.totalTimeAlive;
        oldest = static_cast<int>(i);
      }
    }
    if (slidingOnGravity && p.isSliding) {
      // Stored as an offset from the anchor, so a blob on a moving object slides and follows it at
      // once. It keeps its last value when the slide ends.
      p.positionOffset.y = slideTargetCurve.Evaluate(p.GetNormalizedSlideTime()) * p.slideAmount;
      needsMatrix = true;
    }
    // Obliviate leaves the record in None, so its index is queued once per life. It also drops
    // anchor and attraction, so the matrix update below can't move the record out of its parking
    // place.
    if (p.IsDead() && p.IsAlive()) {
      _birthQueue.push_back(static_cast<int>(i));
      p.Obliviate();
    }
    ++alive;
    if (needsMatrix) p.UpdateParticleMatrix(s.x, s.y, 1.0f);
    if (p.IsDirty()) {
      for (size_t c = 0; c < 4; ++c) _meshVerticesCache[4 * i + c] = p.verticesCalculated[c];
      p.SetDirty(false);
      meshChanged = true;
    }
  }
  if (meshChanged) _meshUpdateRequired = true;
  // A request is used up only by a pass in which an idling blob was tested against it; until then
  // it stays pending.
  if (wobbleUsed) _wobbleEffector.enabled = false;
  if (attractionUsed) _attractionEffector.enabled = false;
  _oldestIndex = oldest;
  _particlesAlive = alive;
}

}  // namespace zanthe
