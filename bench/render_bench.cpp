// Drawing a room-sized scene offscreen on whatever GL the machine has (Mesa's software
// rasterizer without a GPU): 320 lit meshes, 400 particles, 40 particles with trails and a
// skinned mesh of 4 bones, at 1280 x 720. "fps" is frames a second of the whole frame; the headless render phase of the
// same scene (visibility only) runs in the same program as the baseline to compare with.
// "allocs_per_frame" counts the heap allocations of a whole frame (the scene has 322 renderers
// and two cameras: a count far below that shows the render phase allocates nothing per renderer).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_surface.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"

// Every allocation of the program is counted, so a frame can show how many it made. The
// replacement new takes its memory from malloc, so its delete frees it there; the compiler
// cannot see the pair and would warn at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::unique_ptr<Mesh> Sphere(int rings, int segments) {
  auto mesh = std::make_unique<Mesh>("sphere");
  std::vector<Vector3> v, n;
  for (int r = 0; r <= rings; ++r) {
    const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      v.push_back(p * 0.5f);
      n.push_back(p);
    }
  }
  std::vector<int> t;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = r * (segments + 1) + s, b = a + segments + 1;
      t.insert(t.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetTriangles(t);
  return mesh;
}

// The room: a camera, rows of spheres, a particle cloud, trailed sparks and a skinned sphere.
struct Room {
  std::unique_ptr<Shader> shader = std::make_unique<Shader>("Lit");
  std::unique_ptr<Shader> particleShader = std::make_unique<Shader>("Additive");
  std::unique_ptr<Mesh> sphere = Sphere(12, 16);
  std::unique_ptr<Mesh> skin = Sphere(16, 24);
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<GameObject*> bones;

  explicit Room() {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 6, -14});
    cam->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    cam->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
    GameObject* overlay = GameObject::Create("Overlay camera");  // a second view, of a layer nothing is on
    auto* second = overlay->AddComponent<Camera>();
    second->SetDepth(1);
    second->SetClearFlags(CameraClearFlags::Depth);
    second->SetCullingMask(1 << 5);
    for (int i = 0; i < 8; ++i) {
      materials.push_back(std::make_unique<Material>(shader.get()));
      materials.back()->SetColor("_Color", Color(0.2f + 0.1f * static_cast<float>(i), 0.8f - 0.08f * static_cast<float>(i), 0.5f));
    }
    for (int i = 0; i < 320; ++i) {
      GameObject* g = GameObject::Create("Prop");
      g->transform()->SetPosition({static_cast<float>(i % 20) - 9.5f, 0.5f, static_cast<float>(i / 20) * 1.2f});
      g->AddComponent<MeshFilter>()->SetSharedMesh(sphere.get());
      g->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<std::size_t>(i) % materials.size()].get());
    }
    AddParticles();
    AddSparks();
    AddSkinned();
  }

  // Slow sparks, each trailing the last second of its path (a millionth of its lifetime).
  void AddSparks() {
    GameObject* g = GameObject::Create("Sparks");
    g->transform()->SetPosition({0, 2, 6});
    auto* system = g->AddComponent<ParticleSystem>();
    system->emission.enabled = false;  // only the sparks emitted here
    system->trails.enabled = true;
    system->trails.lifetime = MinMaxCurve(1e-6f);
    g->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(materials.back().get());
    for (int i = 0; i < 40; ++i) {
      const float a = static_cast<float>(i) * 0.157f;
      EmitParams p;
      p.position = Vector3(std::cos(a) * 3, std::sin(a) * 1.5f, 0);
      p.velocity = Vector3(-std::sin(a), std::cos(a), 0) * 0.2f;
      p.startSize = 0.15f;
      p.startLifetime = 1e6f;
      p.startColor = Color(0.6f, 0.9f, 1, 0.8f);
      system->Emit(p, 1);
    }
  }

  void AddParticles() {
    GameObject* g = GameObject::Create("Particles");
    g->transform()->SetPosition({0, 3, 8});
    auto* system = g->AddComponent<ParticleSystem>();
    materials.push_back(std::make_unique<Material>(particleShader.get()));
    materials.back()->SetRenderQueue(RenderQueue::Transparent);
    g->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(materials.back().get());
    for (int i = 0; i < 400; ++i) {
      EmitParams p;
      p.position = Vector3(std::sin(static_cast<float>(i)) * 6, std::cos(static_cast<float>(i) * 0.7f) * 2, std::sin(static_cast<float>(i) * 1.3f) * 4);
      p.velocity = Vector3();
      p.startSize = 0.4f;
      p.startLifetime = 1e6f;
      p.startColor = Color(1, 0.8f, 0.3f, 0.6f);
      system->Emit(p, 1);
    }
  }

  void AddSkinned() {
    std::vector<BoneWeight> weights;
    for (const Vector3& v : skin->vertices()) {
      BoneWeight w;
      w.boneIndex0 = v.y > 0 ? 0 : 1;
      w.boneIndex1 = v.x > 0 ? 2 : 3;
      w.weight0 = 0.6f;
      w.weight1 = 0.4f;
      weights.push_back(w);
    }
    skin->SetBoneWeights(std::move(weights));
    skin->SetBindposes(std::vector<Matrix4x4>(4, Matrix4x4::Identity()));
    std::vector<Transform*> transforms;
    for (int b = 0; b < 4; ++b) {
      bones.push_back(GameObject::Create("Bone"));
      bones.back()->transform()->SetPosition({0, 2, 4});
      transforms.push_back(bones.back()->transform());
    }
    GameObject* g = GameObject::Create("Skinned");
    auto* r = g->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(skin.get());
    r->SetBones(transforms);
    r->SetRootBone(transforms[0]);
    r->SetLocalBounds(Bounds({0, 0, 0}, {4, 4, 4}));
    r->SetSharedMaterial(materials[0].get());
  }

  // The bones sway, so the skin is posed anew every frame.
  void Sway(int frame) {
    for (std::size_t b = 0; b < bones.size(); ++b) {
      const float t = static_cast<float>(frame) * 0.05f + static_cast<float>(b);
      bones[b]->transform()->SetPosition({std::sin(t) * 0.5f, 2 + std::cos(t) * 0.3f, 4});
    }
  }
};

void RunFrames(benchmark::State& state, bool draw) {
  Debug::SetEcho(false, false);
  Screen::SetSize(kWidth, kHeight, 0);
  std::string error;
  auto surface = draw ? OffscreenSurface::Create(kWidth, kHeight, &error) : nullptr;
  if (draw && !surface) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  auto renderer = draw ? GlRenderer::Create(*surface, ShaderTable(), &error) : nullptr;
  {
    Runtime runtime;
    RenderSystem render(runtime);
    if (renderer) render.SetBackend(renderer.get());
    Room room;
    int frame = 0;
    runtime.Frame(1.0f / 60.0f);  // the first frame sizes what later frames reuse
    const std::int64_t before = allocations.load();
    for (auto _ : state) {
      room.Sway(frame++);
      runtime.Frame(1.0f / 60.0f);
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
    if (renderer) {
      benchmark::DoNotOptimize(renderer->ReadScreen().rgba.data());  // waits for the last frame
      render.SetBackend(nullptr);
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Screen::ResetToDefaults();
}

void BM_RenderPhaseHeadless(benchmark::State& state) { RunFrames(state, false); }
void BM_RenderRoomOffscreen(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_RenderPhaseHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderRoomOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
