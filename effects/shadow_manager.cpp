/*
 * Hands out shadows, moves them each frame and recycles them. DoShadowFor takes a Shadow from the
 * pool or builds one, sets it up and puts it on the active list; LateUpdate then calls Tick on
 * each active one. A shadow ends when its target is cleared or no longer active: the next Tick
 * returns false and the manager moves it back to the pool. Callers hold plain pointers to objects
 * that get reused, so a pointer kept after the end may later drive another target's shadow.
 */
#include "effects/shadow_manager.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/graphics.h"
#include "engine/scene/instantiate.h"

namespace zanthe {

using engine::Mathf;
using engine::Vector3;

namespace {

// A flat mesh has a zero side: dividing by it would give an endless scale that the smoothing
// turns into NaN for good, so that side keeps the shadow size as it is.
float CoverFactor(float size, float extent) { return extent < 1e-6f ? size : size / extent; }

// Compared with a squared length, so it stands for a scale length of 1e-5.
constexpr float kZeroScale = 1e-10f;

// An inactive object counts as gone, so switching a target off also frees its shadow.
bool Live(const engine::GameObject* g) { return g != nullptr && g->activeInHierarchy(); }

// Without a template, a bare mesh object that takes the shape meshes.
engine::GameObject* PlainShadow(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("Shadow", parent);
  g->AddComponent<engine::MeshFilter>();
  g->AddComponent<engine::MeshRenderer>();
  return g;
}

}  // namespace

// Clears what an earlier user of a pooled shadow left behind: renderers, offset, factors, mesh,
// material, lock and animation state.
void ShadowManager::Shadow::Setup(engine::GameObject* followed, const Vector3& scale) {
  if (engine::GameObject* own = shadow.Get()) own->SetActive(true);
  _targetRenderer.clear();
  target = followed;
  _shadowScale = scale;
  _shadowOffset = Vector3::Zero();
  _shadowScaleFactor = 1.0f;
  _targetRendererScaleCorrection = Vector3::One();
  // Reads _shadowScale, so it must come after the assignment above. It also brings back the
  // template's mesh if the last user had another shape.
  SetMesh(_mesh.Get());
  SetMaterial(_defaultMaterial.Get());
  _isLockingShadowPlane = false;
  _isFreeing = false;
  // A negative time means no appear animation is running; AnimateShadowAppear starts one by
  // setting 0.
  _shadowAppearAnimationTime = -1.0f;
}

// Scales the object so the mesh's bounds match _shadowScale: a size of 2 on a mesh 4 wide gives a
// scale of 0.5. A null mesh empties the filter but leaves the scale alone.
void ShadowManager::Shadow::SetMesh(engine::Mesh* mesh) {
  if (engine::MeshFilter* filter = _shadowMeshFilter.Get()) filter->SetSharedMesh(mesh);
  engine::Transform* t = transform.Get();
  if (mesh == nullptr || t == nullptr) return;
  const Vector3 extent = mesh->bounds().size();
  t->SetLocalScale({CoverFactor(_shadowScale.x, extent.x), CoverFactor(_shadowScale.y, extent.y),
                    CoverFactor(_shadowScale.z, extent.z)});
}

void ShadowManager::Shadow::SetMaterial(engine::Material* material) {
  if (material == nullptr) return;
  if (engine::MeshRenderer* r = _shadowRenderer.Get()) r->SetSharedMaterial(material);
}

// Fixes the floor height used by Tick. Stencil shadows ignore the request unless it is forced.
void ShadowManager::Shadow::LockShadowPlane(float plane, bool forceLocking) {
  const ShadowManager* manager = _shadowManager.Get();
  if (manager != nullptr && manager->useStencilShadows && !forceLocking) return;
  _shadowYPlane = plane;
  _isLockingShadowPlane = true;
}

// Replaces any earlier list. If no renderer is found, TargetSize falls back to the size given to
// Setup.
void ShadowManager::Shadow::FollowRendererBounds(const std::vector<engine::Renderer*>& renderers) {
  _targetRenderer.clear();
  std::vector<engine::Renderer*> found = renderers;
  if (found.empty()) {
    if (const engine::GameObject* t = target.Get()) found = t->GetComponentsInChildren<engine::Renderer>();
  }
  for (engine::Renderer* r : found) {
    if (r != nullptr) _targetRenderer.emplace_back(r);
  }
}

// Flattens only x and z, so ApplyGrowth can grow the shadow out from nothing while its height
// stays.
void ShadowManager::Shadow::ResetScale() {
  engine::Transform* t = transform.Get();
  if (t == nullptr) return;
  const Vector3 s = t->localScale();
  t->SetLocalScale({0.0f, s.y, 0.0f});
}

// Starts the shrink that Tick carries out at the stored position. It runs only while the target
// stays active; otherwise Tick frees the shadow at once.
void ShadowManager::Shadow::DestroyWithAnimation() {
  if (const engine::Transform* t = transform.Get()) _lastActivePosition = t->position();
  _isFreeing = true;
}

// Leaves the manager's lists alone: the cleared target makes the next Tick return false, and
// LateUpdate does the move to the pool.
void ShadowManager::Shadow::Destroy() {
  if (engine::GameObject* own = shadow.Get()) own->SetActive(false);
  target.Reset();
}

// Joins the world bounds of the renderers that still exist and corrects x and z: a joint width of
// 2 with a correction of 1.5 gives 3. Once all of them are gone, x and z come from _shadowScale.
Vector3 ShadowManager::Shadow::TargetSize() const {
  if (_targetRenderer.empty()) return _shadowScale;
  bool any = false;
  engine::Bounds all;
  for (const auto& h : _targetRenderer) {
    const engine::Renderer* r = h.Get();
    if (r == nullptr) continue;
    if (!any) all = r->bounds();
    else all.Encapsulate(r->bounds());
    any = true;
  }
  const engine::Transform* t = transform.Get();
  const float y = t != nullptr ? t->localScale().y : _shadowScale.y;
  if (!any) return {_shadowScale.x, y, _shadowScale.z};
  const Vector3 size = all.size();
  return {size.x * _targetRendererScaleCorrection.x, y, size.z * _targetRendererScaleCorrection.z};
}

void ShadowManager::Shadow::ApplyGrowth(Vector3& scale, const Vector3& size, float f, float dt) {
  // The share of the gap closed this frame: 0.2 at a dt of 0.02. The clamp keeps a long frame from
  // overshooting.
  const float k = Mathf::Clamp01(10.0f * dt);
  const bool stencil = _shadowManager && _shadowManager->useStencilShadows;
  scale.x = Mathf::Lerp(scale.x, size.x * f, k);
  scale.z = Mathf::Lerp(scale.z, size.z * f, k);
  // In stencil mode the height stays as SetMesh made it.
  if (!stencil) scale.y = Mathf::Lerp(scale.y, size.y * f, k);
  if (_shadowAppearAnimationTime < 0.0f) return;
  _shadowAppearAnimationTime += dt;
  const float grow = Mathf::Lerp(0.0f, 1.0f, 2.0f * _shadowAppearAnimationTime);
  scale.x *= grow;
  scale.z *= grow;
  // The appear animation lasts half a second, as time counts double; the negative value then
  // switches it off.
  if (2.0f * _shadowAppearAnimationTime > 1.0f) _shadowAppearAnimationTime = -1.0f;
}

// Places the shadow first, then scales it, and draws last so a stencil mesh uses this frame's
// matrix.
bool ShadowManager::Shadow::Tick() {
  engine::GameObject* followed = target.Get();
  engine::Transform* t = transform.Get();
  if (!Live(followed) || t == nullptr) {
    target.Reset();
    if (engine::GameObject* own = shadow.Get()) own->SetActive(false);
    return false;
  }
  const float dt = engine::Time::deltaTime();
  const bool stencil = _shadowManager && _shadowManager->useStencilShadows;
  Vector3 p = _isFreeing ? _lastActivePosition : followed->transform()->position();
  if (stencil) p.y += -0.4f * _shadowScale.y;

  float fade = 1.0f;
  // Without a lock the floor is the object's own height, so the shadow moves up and down with it.
  float floor = p.y;
  if (_isLockingShadowPlane) {
    floor = _shadowYPlane;
    if (!stencil && p.y < floor) {
      // Fades over the first 0.1 units below the floor: 0.05 below gives 0.5.
      fade = Mathf::Lerp(1.0f, 0.0f, (floor - p.y) / 0.1f);
      Vector3 s = t->localScale();
      s.y *= fade * 0.01f;
      t->SetLocalScale(s);
    }
    p.x += _shadowOffset.x;
    p.z += _shadowOffset.z;
    // Added after the fade test, so the offset does not affect the fade, though it does count in
    // the height used for shrinking below.
    floor += _shadowOffset.y;
  }
  t->SetPosition({p.x, floor, p.z});

  if (_isFreeing) {
    // At a dt of 0.02 the shadow loses 0.4 of its scale each frame.
    Vector3 s = Vector3::Lerp(t->localScale(), Vector3::Zero(), Mathf::Clamp01(20.0f * dt));
    // Shrinking by a fraction only nears zero; within the engine's vector tolerance it is zero.
    if (s.SqrMagnitude() < kZeroScale) s = Vector3::Zero();
    t->SetLocalScale(s);
    // This Tick still returns true; the shadow reaches the pool on the next one.
    if (s == Vector3::Zero()) Destroy();
  } else {
    // Shrinks with height over the floor: 2 units up gives 0.55 and 3 units up gives 0.1.
    const float h = Mathf::Lerp(1.0f, 0.1f, (p.y - floor - 1.0f) * 0.5f);
    Vector3 s = t->localScale();
    ApplyGrowth(s, TargetSize(), fade * h * _shadowScaleFactor, dt);
    t->SetLocalScale(s);
  }
  if (stencil) DrawStencil();
  return true;
}

void ShadowManager::Shadow::DrawStencil() const {
  const ShadowManager* manager = _shadowManager.Get();
  const engine::Transform* t = transform.Get();
  const engine::MeshFilter* filter = _shadowMeshFilter.Get();
  engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (manager == nullptr || t == nullptr || mesh == nullptr || !shadow) return;
  const int layer = shadow->layer();
  const engine::Matrix4x4& m = t->localToWorldMatrix();
  // Split mode submits the same mesh twice, start pass before end pass, each with its own
  // material.
  if (manager->splitStencilPasses) {
    engine::Graphics::DrawMesh(mesh, m, manager->stencilShadowStartPassMaterial.Get(), layer);
    engine::Graphics::DrawMesh(mesh, m, manager->stencilShadowEndPassMaterial.Get(), layer);
  } else {
    engine::Graphics::DrawMesh(mesh, m, manager->stencilShadowMaterial.Get(), layer);
  }
}

// Climbs from the object to its root, putting each parent in front, as in "Root>Arm>Hand". A null
// object gives an empty text.
std::string ShadowManager::Shadow::GetTransformFullPath(const engine::Transform* obj, const std::string& /*name*/) {
  std::string path;
  for (const engine::Transform* t = obj; t != nullptr; t = t->parent()) {
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + ">" + path;
  }
  return path;
}

ShadowManager::Shadow* ShadowManager::DoShadowFor(engine::GameObject* go, const Vector3& bounds, float initialScaleY,
                                                  ShadowShapeEnum shadowType) {
  ShadowManager* manager = Instance();
  if (manager == nullptr) return nullptr;
  Shadow* s = nullptr;
  if (!manager->_shadowPool.empty()) {
    s = manager->_shadowPool.back();
    manager->_shadowPool.pop_back();
  } else {
    s = manager->NewShadow();
  }
  // Stencil mode ignores initialScaleY and uses four times the bounds' height: 1.5 becomes 6.
  const float y = manager->useStencilShadows ? bounds.y * 4.0f : initialScaleY;
  // Must come before the shape, lock and material below, because Setup resets all three.
  s->Setup(go, {bounds.x, y, bounds.z});
  if (shadowType != ShadowShapeEnum::None) {
    // A shape missing from the table keeps the template's mesh.
    if (engine::Mesh* mesh = GetShadowMesh(shadowType)) s->SetMesh(mesh);
  }
  if (manager->setStartingLockPosition) s->LockShadowPlane(manager->startingLockPositionY, false);
  // Without a default material this changes nothing and the template's own, set in Setup, stays.
  s->SetMaterial(manager->defaultShadowMaterial.Get());
  manager->_activeShadows.push_back(s);
  return s;
}

// The first entry for a shape wins if the table lists it twice.
engine::Mesh* ShadowManager::GetShadowMesh(ShadowShapeEnum shadowShape) {
  const ShadowManager* manager = Instance();
  if (manager == nullptr) return nullptr;
  for (const ShadowShapeInfo& info : manager->shadowShapes) {
    if (info.shadowShape == shadowShape) return info.mesh.Get();
  }
  return nullptr;
}

ShadowManager::Shadow* ShadowManager::NewShadow() {
  auto owned = std::make_unique<Shadow>();
  Shadow* s = owned.get();
  // The unique_ptr keeps the Shadow at one address while the vector grows, so the plain pointers
  // in the lists and with callers stay valid.
  owned_.push_back(std::move(owned));
  s->_shadowManager = this;
  engine::GameObject* copy = shadowPrefab ? engine::Instantiate(shadowPrefab.Get(), transform()) : PlainShadow(transform());
  s->shadow = copy;
  s->transform = copy->transform();
  s->_shadowRenderer = copy->GetComponent<engine::MeshRenderer>();
  s->_shadowMeshFilter = copy->GetComponent<engine::MeshFilter>();
  // Remembers the template's look so that Setup can restore it on each reuse.
  if (s->_shadowRenderer) s->_defaultMaterial = s->_shadowRenderer->sharedMaterial();
  if (s->_shadowMeshFilter) s->_mesh = s->_shadowMeshFilter->sharedMesh();
  copy->SetActive(false);
  // DrawStencil submits the mesh itself, so an enabled renderer would show it a second time.
  if (useStencilShadows && s->_shadowRenderer) s->_shadowRenderer->SetEnabled(false);
  return s;
}

// Callers keep their shadows as plain pointers and may still call them while the scene comes
// down, after the manager: the shadows outlive it, their handles empty, so such calls do nothing.
void ShadowManager::OnDestroy() {
  // Static, so the retired shadows last until the program ends.
  static std::vector<std::unique_ptr<Shadow>> retired;
  for (auto& s : owned_) retired.push_back(std::move(s));
  owned_.clear();
  _activeShadows.clear();
  _shadowPool.clear();
}

void ShadowManager::LateUpdate() {
  // Runs backwards because of the erase: removing index 1 of 3 only shifts index 2, which has
  // already had its Tick.
  for (std::size_t i = _activeShadows.size(); i-- > 0;) {
    Shadow* s = _activeShadows[i];
    if (s->Tick()) continue;
    _shadowPool.push_back(s);
    _activeShadows.erase(_activeShadows.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace zanthe
