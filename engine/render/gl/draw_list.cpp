/*
 * Builds the list of draws for one camera from the scene's renderers and the queued mesh requests.
 * CollectDraws culls the renderers, lets a Collector turn what is left into DrawItems, marks the
 * blended ones and only then sorts, since the order depends on that mark. CollectHandDrawn takes
 * the immediate requests instead and keeps them in queued order. An item names geometry built here
 * by its index in the same DrawList, so items and geometries have to travel together. Items hold
 * plain pointers to meshes, materials and renderers, so a list must not outlive those.
 */
#include "engine/render/gl/draw_list.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// The particle trails' lines and points, kept from frame to frame: once they have grown to
// the trails' sizes, drawing the trails allocates only the geometry it hands on.
struct TrailScratch {
  // One polyline per particle, matched to the particles by index.
  std::vector<std::vector<Vector3>> lines;
  std::vector<RibbonPoint> points;
};

// One scratch per thread, so threads never share the buffers. The next particle system drawn on
// the same thread overwrites the contents, so nothing may hold on to them.
TrailScratch& Scratch() {
  thread_local TrailScratch scratch;
  return scratch;
}

// Gathers the draws of one camera. It is aggregate-initialised with camera, empty list, position
// and forward axis, so reordering the fields breaks both places that create it.
struct Collector {
  const Camera& camera;
  DrawList list;
  Vector3 eye;
  Vector3 forward;

  // Signed distance along the forward axis, not the straight-line distance: with the eye at the
  // origin looking along +z, (3, 0, 4) has depth 4, not 5.
  float DepthOf(const Vector3& world) const { return Vector3::Dot(world - eye, forward); }

  // Fills in what every renderer draw shares. Depth is taken at the centre of the renderer's
  // bounds, so draws of one renderer in the same queue tie on it and fall back to their sequence.
  DrawItem Base(const Renderer& r, const Material* m, int defaultQueue) const {
    DrawItem item;
    item.material = m;
    item.renderer = &r;
    item.queue = m != nullptr ? m->renderQueue() : defaultQueue;
    item.sortingLayer = r.sortingLayerID();
    item.sortingOrder = r.sortingOrder();
    item.depth = DepthOf(r.bounds().center);
    return item;
  }

  void Push(DrawItem item) {
    // The count so far numbers the item, which gives Before a distinct last tie-break.
    item.sequence = static_cast<int>(list.items.size());
    list.items.push_back(item);
  }

  // Takes over built geometry and returns its index, or -1 when it has no indices. The index stays
  // valid when the vector grows, where a pointer would not.
  int Keep(GlGeometry g) {
    if (g.empty()) return -1;
    // Skinned geometry arrives with a range per sub-mesh; the rest gets one range, matching an
    // item's default sub-mesh 0.
    if (g.subMeshes.empty()) g.CloseSingleRange();
    list.geometries.push_back(std::move(g));
    return static_cast<int>(list.geometries.size()) - 1;
  }

  // One draw per sub-mesh; sub-mesh i takes material slot i (the last slot when there are fewer).
  void AddMesh(const Renderer& r, const Mesh* mesh, int geometry, const Matrix4x4& model, int subMeshes) {
    const std::size_t slots = r.materialCount();
    for (int s = 0; s < std::max(subMeshes, 1); ++s) {
      // Zero slots is tested first because slots - 1 is unsigned and would wrap. With 2 slots,
      // sub-meshes 0, 1 and 2 take slots 0, 1 and 1.
      const Material* m = slots == 0 ? nullptr : r.sharedMaterialAt(std::min<std::size_t>(static_cast<std::size_t>(s), slots - 1));
      // A material that is no longer alive counts as none, so the item gets the default queue and
      // the fallback look.
      DrawItem item = Base(r, IsAlive(m) ? m : nullptr, RenderQueue::Geometry);
      item.mesh = mesh, item.geometry = geometry, item.subMesh = s, item.model = model;
      Push(item);
    }
  }

  // Builds one quad in the object's space. The sprite must not be null; Add checks that before
  // calling.
  void AddSprite(const SpriteRenderer& r) {
    const Sprite* sprite = r.sprite();
    const Texture2D* texture = sprite->texture();
    const Rect rect = sprite->rect();
    // Without a texture the rect's own size stands in, at least 1 so that the divisions below stay
    // finite.
    const float tw = texture != nullptr ? static_cast<float>(texture->width()) : std::max(rect.width, 1.0f);
    const float th = texture != nullptr ? static_cast<float>(texture->height()) : std::max(rect.height, 1.0f);
    const float w = rect.width / sprite->pixelsPerUnit(), h = rect.height / sprite->pixelsPerUnit();
    // The pivot is a fraction of the size and lands on the object's origin: 200 pixels at 100 per
    // unit are 2 units wide, and a pivot of 0.5 makes x run from -1 to 1.
    const float x0 = -sprite->pivot().x * w, y0 = -sprite->pivot().y * h;
    // Pixels become texture coordinates: a rect at x = 64, 128 wide, in a 256 wide texture gives u
    // from 0.25 to 0.75.
    float u0 = rect.x / tw, u1 = (rect.x + rect.width) / tw, v0 = rect.y / th, v1 = (rect.y + rect.height) / th;
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad stays in place
    // even with an off-centre pivot.
    if (r.flipX()) std::swap(u0, u1);
    if (r.flipY()) std::swap(v0, v1);
    GlGeometry g;
    const Vector3 n(0, 0, -1);
    const Color c = r.color();
    g.Add({x0, y0, 0}, n, {u0, v0}, c);
    g.Add({x0, y0 + h, 0}, n, {u0, v1}, c);
    g.Add({x0 + w, y0 + h, 0}, n, {u1, v1}, c);
    g.Add({x0 + w, y0, 0}, n, {u1, v0}, c);
    g.indices = {0, 1, 2, 0, 2, 3};
    const Material* m = r.sharedMaterial();
    DrawItem item = Base(r, IsAlive(m) ? m : nullptr, RenderQueue::Transparent);
    item.geometry = Keep(std::move(g));
    item.model = r.transform()->localToWorldMatrix();
    item.texture = texture;
    item.fallback = DrawFallback::Sprite;
    item.twoSided = true;
    Push(item);
  }

  // Geometry built this frame for a renderer's first material, drawn from both sides.
  void AddBuilt(const Renderer& r, GlGeometry g, DrawFallback fallback) {
    const Material* m = r.sharedMaterial();
    DrawItem item = Base(r, IsAlive(m) ? m : nullptr, RenderQueue::Transparent);
    item.geometry = Keep(std::move(g));
    item.fallback = fallback;
    item.twoSided = true;
    // Empty geometry, such as a ribbon of fewer than two points, comes back as -1 and makes no
    // draw.
    if (item.geometry >= 0) Push(item);
  }

  // A strip through world positions, width and colour along it from 0 (first) to 1 (last).
  void AddRibbon(const Renderer& r, const std::vector<Vector3>& positions, const AnimationCurve& width,
                 float widthMultiplier, const Gradient& colors) {
    std::vector<RibbonPoint> points;
    // The minimum of 2 keeps the divisor at 1 or more for a single point. Five points give t = 0,
    // 0.25, 0.5, 0.75 and 1.
    const float last = static_cast<float>(std::max<std::size_t>(positions.size(), 2) - 1);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const float t = static_cast<float>(i) / last;
      points.push_back({positions[i], width.Evaluate(t) * widthMultiplier, colors.Evaluate(t)});
    }
    GlGeometry g;
    AppendRibbon(g, points, eye, forward, camera.orthographic());
    AddBuilt(r, std::move(g), DrawFallback::Sprite);
  }

  void AddLine(const LineRenderer& r) {
    std::vector<Vector3> positions;
    r.GetPositions(positions);
    // The first point is repeated before the transform below, so the copy is carried into world
    // space too. Two points are left open, as closing them would only retrace the segment.
    if (r.loop && positions.size() > 2) positions.push_back(positions.front());
    if (!r.useWorldSpace) {
      const Matrix4x4 toWorld = r.transform()->localToWorldMatrix();
      for (Vector3& p : positions) p = toWorld.MultiplyPoint3x4(p);
    }
    AddRibbon(r, positions, r.widthCurve, r.widthMultiplier, r.colorGradient);
  }

  void AddTrail(const TrailRenderer& r) {
    std::vector<Vector3> positions;
    r.GetPositions(positions);
    positions.push_back(r.transform()->position());  // the head follows the object
    // Reversing after the append puts the object's current position at t = 0, so width and colour
    // are read from the head backwards.
    std::reverse(positions.begin(), positions.end());
    AddRibbon(r, positions, r.widthCurve, r.widthMultiplier, r.colorGradient);
  }

  void AddParticles(const ParticleSystemRenderer& r) {
    const auto* system = r.gameObject()->GetComponent<ParticleSystem>();
    if (system == nullptr || system->particleCount() == 0) return;
    const bool world = system->main.simulationSpace == ParticleSystemSimulationSpace::World;
    // Particles simulated in world space are already placed; the object's matrix would move them a
    // second time.
    const Matrix4x4 toWorld = world ? Matrix4x4::Identity() : r.transform()->localToWorldMatrix();
    const Transform* view = camera.transform();
    GlGeometry g;
    AppendBillboards(g, system->particles(), toWorld, view->right(), view->up());
    AddBuilt(r, std::move(g), DrawFallback::Particle);
    // Trails share the billboards' queue, sorting layer and depth, so being pushed second is what
    // draws them after the billboards.
    if (system->trails.enabled) AddParticleTrails(r, *system, system->particles());
  }

  // A ribbon behind each particle, its width and colour along it times the particle's.
  void AddParticleTrails(const ParticleSystemRenderer& r, const ParticleSystem& system,
                         std::span<const Particle> particles) {
    std::vector<std::vector<Vector3>>& trails = Scratch().lines;
    std::vector<RibbonPoint>& points = Scratch().points;
    system.GetParticleTrails(trails);
    GlGeometry g;
    for (std::size_t i = 0; i < trails.size() && i < particles.size(); ++i) {
      const Particle& p = particles[i];
      // One pick per particle, from its seed, serves every point of its trail, so width and colour
      // do not jump along it.
      const float pick = Random::UnitFromBits(p.randomSeed);
      const float last = static_cast<float>(std::max<std::size_t>(trails[i].size(), 2) - 1);
      points.clear();
      for (std::size_t k = 0; k < trails[i].size(); ++k) {
        const float t = static_cast<float>(k) / last;
        points.push_back({trails[i][k], system.trails.widthOverTrail.Evaluate(t, pick) * p.GetCurrentSize(),
                          system.trails.colorOverTrail.Evaluate(t, pick) * p.GetCurrentColor()});
      }
      // All ribbons go into one geometry, so a system's trails cost a single draw.
      AppendRibbon(g, points, eye, forward, camera.orthographic());
    }
    AddBuilt(r, std::move(g), DrawFallback::Sprite);
  }

  void AddSkinned(const SkinnedMeshRenderer& r) {
    bool inWorld = false;
    GlGeometry g = SkinnedGeometry(r, &inWorld);
    // Counted before Keep, because the move leaves g's contents unspecified.
    const int subMeshes = static_cast<int>(g.subMeshes.size());
    const int geometry = Keep(std::move(g));
    if (geometry < 0) return;
    // Vertices already in world space take the identity, or the object's matrix would apply twice.
    AddMesh(r, nullptr, geometry, inWorld ? Matrix4x4::Identity() : r.transform()->localToWorldMatrix(), subMeshes);
  }

  // The first matching type wins, and a renderer of a type not listed here adds nothing.
  void Add(const Renderer& r) {
    if (const auto* mr = dynamic_cast<const MeshRenderer*>(&r)) {
      if (const Mesh* mesh = mr->DrawnMesh()) AddMesh(r, mesh, -1, r.transform()->localToWorldMatrix(), mesh->subMeshCount());
    } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(&r)) {
      if (sr->sprite() != nullptr) AddSprite(*sr);
    } else if (const auto* lr = dynamic_cast<const LineRenderer*>(&r)) {
      AddLine(*lr);
    } else if (const auto* tr = dynamic_cast<const TrailRenderer*>(&r)) {
      AddTrail(*tr);
    } else if (const auto* pr = dynamic_cast<const ParticleSystemRenderer*>(&r)) {
      AddParticles(*pr);
    } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r)) {
      AddSkinned(*skinned);
    }
  }

  void AddRequest(const DrawMeshRequest& q) {
    const Mesh* mesh = q.mesh.Get();
    const Material* m = q.material.Get();
    // Immediate requests are left to CollectHandDrawn. Requests are tested by layer but not
    // against the frustum.
    if (q.immediate || mesh == nullptr || m == nullptr || !camera.Renders(q.layer)) return;
    // An unset camera handle means the request is for every camera; a set one has to refer to this
    // one.
    if (!(q.camera == Handle<Camera>()) && !q.camera.Refers(&camera)) return;
    DrawItem item;
    item.mesh = mesh, item.subMesh = q.subMeshIndex, item.model = q.matrix, item.material = m;
    item.queue = m->renderQueue();
    // There is no renderer to supply sorting values, so the request competes in the Default layer
    // at order 0.
    item.sortingLayer = SortingLayer::NameToID("Default");
    item.depth = DepthOf(q.matrix.MultiplyPoint3x4(mesh->bounds().center));
    Push(item);
  }
};

// A hand-drawn request of this camera: a mesh through its matrix, or a quad over camera pixels
// carried into the world at its depth.
void AddHandDrawn(Collector& c, const DrawMeshRequest& q) {
  const Material* m = q.material.Get();
  // Unlike in AddRequest, the request has to name this camera, and its layer is not looked at.
  if (!q.immediate || m == nullptr || !q.camera.Refers(&c.camera)) return;
  DrawItem item;
  item.material = m, item.pass = q.pass, item.queue = m->renderQueue(), item.twoSided = true;
  if (q.pixelQuad) {
    const Rect& r = q.pixelRect;
    const float z = q.pixelDepth;
    // Corners run bottom-left, top-left, top-right, bottom-right, in step with uvs. They are
    // already in world space, so the item's model stays the identity.
    const Vector3 corners[4] = {c.camera.ScreenToWorldPoint({r.xMin(), r.yMin(), z}), c.camera.ScreenToWorldPoint({r.xMin(), r.yMax(), z}),
                                c.camera.ScreenToWorldPoint({r.xMax(), r.yMax(), z}), c.camera.ScreenToWorldPoint({r.xMax(), r.yMin(), z})};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    GlGeometry g;
    for (int i = 0; i < 4; ++i) g.Add(corners[i], c.forward * -1.0f, uvs[i], Color::White());
    g.indices = {0, 1, 2, 0, 2, 3};
    item.geometry = c.Keep(std::move(g));
  } else {
    const Mesh* mesh = q.mesh.Get();
    if (mesh == nullptr) return;
    item.mesh = mesh, item.subMesh = q.subMeshIndex, item.model = q.matrix;
  }
  c.Push(item);
}

// The first key that differs decides: queue 2000 goes before queue 3000 whatever the depths.
// std::sort is not stable, so sequence keeps full ties in the order collected.
bool Before(const DrawItem& a, const DrawItem& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.depth != b.depth) return a.transparent ? a.depth > b.depth : a.depth < b.depth;
  return a.sequence < b.sequence;
}

}  // namespace

DrawList CollectDraws(const Camera& camera, const std::function<bool(const DrawItem&)>& transparent) {
  Collector c{camera, {}, camera.transform()->position(), camera.transform()->forward()};
  const Frustum frustum = camera.frustum();
  for (const Renderer* r : Renderer::All()) {
    if (!r->isVisible() || r->IsDestroyed() || !camera.Renders(r->gameObject()->layer())) continue;
    // Culling comes before Add, so unseen renderers cost no geometry building.
    if (!frustum.Sees(r->bounds())) continue;
    c.Add(*r);
  }
  for (const DrawMeshRequest& q : Graphics::pending()) c.AddRequest(q);
  // Before reads this flag, so every item needs it ahead of the sort.
  for (DrawItem& item : c.list.items) item.transparent = transparent(item);
  std::sort(c.list.items.begin(), c.list.items.end(), Before);
  // The list is a member of c, so a plain return would copy it.
  return std::move(c.list);
}

DrawList CollectHandDrawn(const Camera& camera) {
  Collector c{camera, {}, camera.transform()->position(), camera.transform()->forward()};
  for (const DrawMeshRequest& q : Graphics::pending()) AddHandDrawn(c, q);
  return std::move(c.list);
}

}  // namespace engine
