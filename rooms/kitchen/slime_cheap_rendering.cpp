/*
 * Renders the node monsters as blobs into a small texture and shows it on a quad as one slime.
 * Init builds what lasts: material copies, camera and texture. Setup binds them to the renderers
 * of the current aspect layout, and LateTick repeats that binding when the layout's target
 * changes. Each LateTick then turns node positions, speeds and sizes into two parallel vector
 * lists for the shape material, and the vacuum's nozzle into a blow position for the slime
 * material.
 */
#include "rooms/kitchen/slime_cheap_rendering.h"

#include <algorithm>

#include "core/camera/camera_controller.h"
#include "core/game/game.h"
#include "engine/platform/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/geometry.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/scene/layer_mask.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_monster_body.h"
#include "rooms/kitchen/kitchen_monster_renderer.h"

namespace zanthe {

namespace {

constexpr int kTextureHeight = 128;

// Works on a private copy so that keywords and vectors set here stay off the shared material. A
// null source gives null, which LateTick checks before drawing.
std::unique_ptr<engine::Material> CopyOf(const engine::Material* m) {
  return m != nullptr ? std::make_unique<engine::Material>(*m) : nullptr;
}

// The kitchen's own camera; the game's main camera outside a kitchen or without a controller.
engine::Camera* KitchenCamera() {
  if (const Kitchen* kitchen = Kitchen::Current()) {
    if (const CameraController* c = kitchen->cameraController.Get(); c != nullptr && c->mainCamera) {
      return c->mainCamera.Get();
    }
  }
  const Game* game = Game::Instance();
  if (game != nullptr && game->mainCamera) return game->mainCamera.Get();
  return engine::Camera::main();
}

KitchenAspectAssetGroup* AspectGroup() {
  const Kitchen* kitchen = Kitchen::Current();
  return kitchen != nullptr ? kitchen->aspectAssetGroup.Get() : nullptr;
}

// Base blob radius by shape; every shape other than Light and Heavy falls to 0.6.
float SizeFactor(NodeShapeEnum shape) {
  if (shape == NodeShapeEnum::Light) return 0.7f;
  if (shape == NodeShapeEnum::Heavy) return 1.0f;
  return 0.6f;
}

}  // namespace

// The order matters: the camera needs the render layer for its culling mask, the texture is
// attached to the camera and the slime material, and the pixel correction reads the camera last.
void SlimeCheapRendering::Init() {
  if (!engine::Application::isPlaying()) return;
  _shapeMaterial = CopyOf(computeShapeMaterial.Get());
  _slimeMaterial = CopyOf(computeSlimeMaterial.Get());
  if (!_shapeMaterial || !_slimeMaterial) engine::Debug::LogError("SlimeCheapRendering: a compute material is missing; the slime is not drawn");
  _blobPositionsArrayLengthId = engine::Shader::PropertyToID("_BlobPositionsArrayLength");
  _blobPositionsId = engine::Shader::PropertyToID("_BlobPositions");
  _blobDeformsId = engine::Shader::PropertyToID("_BlobDeforms");
  _blowPositionId = engine::Shader::PropertyToID("_BlowPosition");
  _renderLayer = engine::LayerMask::NameToLayer("SlimeRenderLayer");
  MakeCamera();
  CreateRenderTexture();
  ApplyFeatureKeywords();
  CalculatePixelCorrection();
}

void SlimeCheapRendering::MakeCamera() {
  engine::GameObject* go = engine::GameObject::Create("CheapSlimeRendering", transform());
  engine::Camera* camera = go->AddComponent<engine::Camera>();
  if (const engine::Camera* main = KitchenCamera()) {
    camera->CopyFrom(main);
    // Two degrees wider than the view it copies, so the field reaches a little past the screen's
    // edges.
    camera->SetFieldOfView(main->fieldOfView() + 2.0f);
    // Before the screen's cameras, so the quad shows this frame's field.
    camera->SetDepth(main->depth() - 1.0f);
  }
  // Layer 5 gives the mask 32. A layer that was not found is negative and must not be shifted, so
  // the mask becomes 0 and the camera draws nothing.
  camera->SetCullingMask(_renderLayer >= 0 ? 1 << _renderLayer : 0);
  // The field starts at nothing wherever no blob reaches.
  camera->SetBackgroundColor(engine::Color(0, 0, 0, 0));
  _camera = camera;
}

engine::RenderTextureFormat SlimeCheapRendering::GetCompatibleRenderTextureFormat() const {
  // The first format the device supports wins, so the list's order is its preference.
  for (const engine::RenderTextureFormat f : supportedFormats) {
    if (engine::SystemInfo::SupportsRenderTextureFormat(f)) return f;
  }
  return engine::RenderTextureFormat::Default;
}

void SlimeCheapRendering::CreateRenderTexture() {
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(engine::Screen::height(), 1));
  // The width is a whole multiple of the height: 1920x1080 has aspect 1.78, rounded to 2, giving
  // 256x128. A 1080x2400 screen has 0.45, which rounds to 0 and is lifted to 1, giving 128x128.
  const int width = kTextureHeight * std::max(1, engine::Mathf::RoundToInt(aspect));
  auto texture = std::make_unique<engine::RenderTexture>(width, kTextureHeight, 0, GetCompatibleRenderTextureFormat(),
                                                         "CheapSlimeRendering");
  texture->Create();
  // Camera and material take the new texture before the old one is released and destroyed by the
  // move below, so neither is left holding a dead pointer.
  if (_camera) _camera->SetTargetTexture(texture.get());
  if (_slimeMaterial) _slimeMaterial->SetMainTexture(texture.get());
  // A layout change makes a new texture: the old one is let go, not left on the device.
  if (_texture) _texture->Release();
  _texture = std::move(texture);
}

void SlimeCheapRendering::ApplyFeatureKeywords() {
  if (!_slimeMaterial) return;
  bool chosen = false;
  for (FeatureConfig& config : featureConfigs) {
    // At most one entry switches its keyword on: the first whose filter passes. If the second and
    // third both pass, only the second is enabled. An entry without a filter is never chosen.
    const bool on = !chosen && config.filter && config.filter->Passed();
    if (on) _slimeMaterial->EnableKeyword(config.name);
    else _slimeMaterial->DisableKeyword(config.name);
    chosen = chosen || on;
  }
}

// Projects two opposite screen corners onto the plane z = 0 to learn which part of the world the
// texture covers. Both callers run it after CreateRenderTexture, so the camera already has its new
// target.
void SlimeCheapRendering::CalculatePixelCorrection() {
  const engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  const engine::Plane plane({0, 0, 1}, {0, 0, 0});
  auto onPlane = [&](float x, float y) {
    const engine::Ray ray = camera->ScreenPointToRay({x, y, 0});
    float enter = 0.0f;
    plane.Raycast(ray, enter);
    return ray.GetPoint(enter);
  };
  const engine::Vector3 p0 = onPlane(0, 0);
  const engine::Vector3 p1 = onPlane(static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()));
  if (_slimeMaterial) {
    // With corners (-3, -5) and (3, 5) this sends (2.99, -5.05, 6, 10.1): the x of the second
    // corner, the y of the first, then width and height, each but the width slightly adjusted.
    _slimeMaterial->SetVector("_PixelCorrector", {p1.x - 0.01f, p0.y - 0.05f, std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y) * 1.01f});
  }
  if (_shapeMaterial) _shapeMaterial->SetVector("_SlimeHorizontaLimits", {p0.x - 0.2f, p1.x - 0.2f, 0, 0});
}

// Runs again from LateTick after a layout change, so it looks everything up afresh and overwrites
// the old handles.
void SlimeCheapRendering::Setup() {
  const Kitchen* kitchen = Kitchen::Current();
  _nodeManager = kitchen != nullptr ? kitchen->nodeManager : engine::Handle<KitchenNodeMonsterManager>();
  const KitchenAspectAssetGroup* group = AspectGroup();
  _targetRenderer = group != nullptr ? group->slimeTargetRenderer : engine::Handle<engine::Renderer>();
  if (engine::Renderer* target = _targetRenderer.Get()) {
    target->SetSharedMaterial(_slimeMaterial.get());
    target->SetEnabled(true);
  }
  if (engine::Renderer* shape = group != nullptr ? group->slimeComputeShapeRenderer.Get() : nullptr) {
    shape->SetSharedMaterial(_shapeMaterial.get());
    if (_renderLayer >= 0) shape->gameObject()->SetLayer(_renderLayer);
    shape->SetEnabled(true);
    const engine::Vector3 s = shape->transform()->localScale();
    // Flattens the shape along its local z; x and y keep their size.
    shape->transform()->SetLocalScale({s.x, s.y, 0.0f});
  }
  RebuildLists();
}

// Nodes join the manager in their own setup, which may come after this one's.
void SlimeCheapRendering::LateSetup() { RebuildLists(); }

// Sizes both lists to the node count, capped at kMaxBlobs. New blobs start with a squared radius
// of 0 until UpdateBlob fills them. The shader's blob count is sent only here, so any change in
// list length must go through this method.
void SlimeCheapRendering::RebuildLists() {
  const KitchenNodeMonsterManager* manager = _nodeManager.Get();
  const std::size_t count = manager != nullptr ? std::min<std::size_t>(manager->nodes.size(), kMaxBlobs) : 0;
  _blobPositionsList.assign(count, engine::Vector4());
  _blobDeformsList.assign(count, engine::Vector4(1, 1, 1, 1));
  for (std::size_t i = 0; i < count; ++i) {
    if (const KitchenNodeMonster* node = manager->nodes[i].Get()) {
      const engine::Vector3 p = node->transform()->position();
      _blobPositionsList[i] = engine::Vector4(p.x, p.y, p.z, 0.0f);
    }
  }
  if (_shapeMaterial) _shapeMaterial->SetInt(_blobPositionsArrayLengthId, static_cast<int>(count));
}

void SlimeCheapRendering::LateTick() {
  if (!_shapeMaterial || !_slimeMaterial) return;
  const KitchenAspectAssetGroup* group = AspectGroup();
  const engine::Renderer* target = group != nullptr ? group->slimeTargetRenderer.Get() : nullptr;
  // Setup stores the new target, so this branch runs once per change rather than every frame.
  if (target != _targetRenderer.Get()) {
    CreateRenderTexture();
    CalculatePixelCorrection();
    Setup();
  }
  const KitchenNodeMonsterManager* manager = _nodeManager.Get();
  // Uses the same cap as RebuildLists; with 40 nodes both sides of the comparison are 32 and the
  // lists are not rebuilt each frame.
  const std::size_t nodes = manager != nullptr ? std::min<std::size_t>(manager->nodes.size(), kMaxBlobs) : 0;
  if (nodes != _blobPositionsList.size()) RebuildLists();
  for (std::size_t i = 0; i < _blobPositionsList.size(); ++i) UpdateBlob(i);
  _shapeMaterial->SetVectorArray(_blobPositionsId, _blobPositionsList);
  _shapeMaterial->SetVectorArray(_blobDeformsId, _blobDeformsList);
  SetBlowPosition();
}

void SlimeCheapRendering::UpdateBlob(std::size_t i) {
  const KitchenNodeMonsterManager* manager = _nodeManager.Get();
  KitchenNodeMonster* node = manager != nullptr && i < manager->nodes.size() ? manager->nodes[i].Get() : nullptr;
  KitchenMonsterRenderer* renderer = node != nullptr ? node->nodeRenderer : nullptr;
  // The slot is zeroed rather than removed, which keeps list indices equal to node indices.
  if (renderer == nullptr) {
    _blobPositionsList[i] = engine::Vector4();
    return;
  }
  const engine::Vector3 p = node->transform()->position();
  const engine::Vector2 v = node->rigidbody() != nullptr ? node->rigidbody()->velocity() : engine::Vector2();
  // The faster the node, the less the blob follows the body's offset from it: at rest k is 1, at
  // speed 10 it is 0.875 and at speed 20 it is 0.5.
  const float k = engine::Mathf::Clamp01(engine::Mathf::Lerp(1.0f, 0.5f, v.SqrMagnitude() / 400.0f));
  engine::Vector3 centre = p;
  if (const KitchenMonsterBody* body = node->body) {
    const engine::Renderer* bodyRenderer = body->targetRenderer.Get();
    if (bodyRenderer != nullptr) centre = p + (bodyRenderer->transform()->position() - p) * k;
    centre = centre + body->GetOffset();
  }
  // A Light node with normalized size 0.5 and size factor 1 has radius 0.7 * 1.1 = 0.77, stored
  // below squared as about 0.593. The unclamped lerp lets sizes above 1 keep growing.
  const float radius = SizeFactor(node->nodeShape) *
                       engine::Mathf::LerpUnclamped(1.0f, 1.2f, renderer->GetNormalizedBlobSize()) *
                       renderer->GetBlobSizeFactor();
  _blobPositionsList[i] = engine::Vector4(centre.x, centre.y, centre.z, radius * radius);
  const engine::Vector2 deform = renderer->GetBlobNormalizedDeform();
  _blobDeformsList[i] = engine::Vector4(deform.x, deform.y, 1.0f, 1.0f);
}

// The sucking hose wins while it runs; otherwise the blower, on or off, gives the place.
void SlimeCheapRendering::SetBlowPosition() {
  // Swings between 1.0 and 1.1 and back every 0.02 seconds, faster than usual frame rates, so it
  // shows as a jitter.
  const float pulse = 1.0f + engine::Mathf::PingPong(engine::Time::time() * 10.0f, 0.1f);
  const Kitchen* kitchen = Kitchen::Current();
  const KitchenVacuum* vacuum = nullptr;
  if (kitchen != nullptr) {
    vacuum = kitchen->suctioningVacuum.Get();
    if (vacuum == nullptr || !vacuum->IsVacuumOn()) vacuum = kitchen->blowingVacuum.Get();
  }
  const engine::Transform* tip = vacuum != nullptr ? vacuum->nozzleTip.Get() : nullptr;
  if (tip == nullptr) {
    _slimeMaterial->SetVector(_blowPositionId, {0.0f, 0.0f, pulse, 0.0f});
    return;
  }
  const engine::Vector3 at = tip->position();
  // The last component is the strength: 3 while the vacuum runs, 0 when it is off, though the
  // nozzle's place is still sent.
  _slimeMaterial->SetVector(_blowPositionId, {at.x, at.y, pulse, vacuum->IsVacuumOn() ? 3.0f : 0.0f});
}

// Frees the device side only; the texture object stays owned here, so the pointers held by camera
// and material remain valid.
void SlimeCheapRendering::Unsetup() {
  if (_texture) _texture->Release();
}

}  // namespace zanthe
