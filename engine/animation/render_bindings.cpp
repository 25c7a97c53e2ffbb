// Clip bindings for the render module: material values through the renderer's property block
// (the shared material stays untouched), blend-shape weights and the camera's field of view.
//   "material.<name>"            a float
//   "material.<name>.r|g|b|a"    a colour channel
//   "material.<name>.x|y|z|w"    a vector component
//   "blendShape.<shape name>"    a weight, 0..100
//   Camera "fieldOfView"         degrees
#include <string>
#include <string_view>

#include "engine/animation/animation_binding.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

// Turns a suffix letter into a channel index 0 to 3, or -1 for other letters. The flag tells the
// caller whether to treat the value as a Color or a Vector4.
int ChannelOf(char c, bool& colour) {
  colour = c == 'r' || c == 'g' || c == 'b' || c == 'a';
  switch (c) {
    case 'r': case 'x': return 0;
    case 'g': case 'y': return 1;
    case 'b': case 'z': return 2;
    case 'a': case 'w': return 3;
    default: return -1;
  }
}

// Index 3 is the fallback branch, so a -1 from ChannelOf must be rejected before it gets here or
// it would select alpha.
float& Pick(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
float& Pick(Vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }

// Leaves out untouched when it returns false. The shape of the name chooses among three pairs of
// accessors: float, colour channel or vector component.
bool ResolveMaterial(Component& c, std::string_view property, BoundProperty& out) {
  constexpr std::string_view kPrefix = "material.";
  auto* renderer = ComponentCast<Renderer>(&c);
  if (renderer == nullptr || property.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string name(property.substr(kPrefix.size()));
  int channel = -1;
  bool colour = false;
  // "material._Color.g" arrives here as "_Color.g": channel becomes 1, colour true and the name
  // "_Color". An unknown one-letter suffix such as ".q" fails the binding instead of being taken
  // as part of a float's name.
  if (name.size() > 2 && name[name.size() - 2] == '.') {
    channel = ChannelOf(name.back(), colour);
    if (channel < 0) return false;
    name.resize(name.size() - 2);
  }
  if (name.empty()) return false;
  // The closures keep a handle, not the pointer, because the renderer may be destroyed while the
  // binding lives. Reads then give a default and writes do nothing.
  Handle<Renderer> h(renderer);
  out.owner = Handle<Object>(renderer);
  if (channel < 0) {
    out.get = [h, name] {
      Renderer* r = h.Get();
      if (r == nullptr) return 0.0f;
      MaterialPropertyBlock b;
      r->GetPropertyBlock(b);
      // An override in the block wins over the shared material, so a read before the first write
      // gives the material's own value.
      if (b.HasValue(name)) return b.GetFloat(name);
      return r->sharedMaterial() != nullptr ? r->sharedMaterial()->GetFloat(name) : 0.0f;
    };
    out.set = [h, name](float v) {
      Renderer* r = h.Get();
      if (r == nullptr) return;
      // Starts from the renderer's current block so that overrides of other properties are carried
      // along in the write.
      MaterialPropertyBlock b;
      r->GetPropertyBlock(b);
      b.SetFloat(name, v);
      r->SetPropertyBlock(b);
    };
    return true;
  }
  if (colour) {
    auto read = [h, name]() -> Color {
      Renderer* r = h.Get();
      if (r == nullptr) return Color::Clear();
      MaterialPropertyBlock b;
      r->GetPropertyBlock(b);
      if (b.HasValue(name)) return b.GetColor(name);
      return r->sharedMaterial() != nullptr ? r->sharedMaterial()->GetColor(name) : Color::White();
    };
    out.get = [read, channel] {
      Color c = read();
      return Pick(c, channel);
    };
    out.set = [h, name, read, channel](float v) {
      Renderer* r = h.Get();
      if (r == nullptr) return;
      // One channel can't be written alone, so the whole colour is read, changed and stored.
      // Curves for r and then g therefore build on each other, and the first write copies the
      // material's remaining channels into the block.
      Color c = read();
      Pick(c, channel) = v;
      MaterialPropertyBlock b;
      r->GetPropertyBlock(b);
      b.SetColor(name, c);
      r->SetPropertyBlock(b);
    };
    return true;
  }
  // Same scheme as for colours, but without a material the fallback is a default Vector4 instead
  // of white.
  auto read = [h, name]() -> Vector4 {
    Renderer* r = h.Get();
    if (r == nullptr) return {};
    MaterialPropertyBlock b;
    r->GetPropertyBlock(b);
    if (b.HasValue(name)) return b.GetVector(name);
    return r->sharedMaterial() != nullptr ? r->sharedMaterial()->GetVector(name) : Vector4{};
  };
  out.get = [read, channel] {
    Vector4 v = read();
    return Pick(v, channel);
  };
  out.set = [h, name, read, channel](float value) {
    Renderer* r = h.Get();
    if (r == nullptr) return;
    Vector4 v = read();
    Pick(v, channel) = value;
    MaterialPropertyBlock b;
    r->GetPropertyBlock(b);
    b.SetVector(name, v);
    r->SetPropertyBlock(b);
  };
  return true;
}

// Succeeds for a shape name the mesh lacks: such a binding reads 0 and ignores writes until a mesh
// with that shape is set.
bool ResolveBlendShape(Component& c, std::string_view property, BoundProperty& out) {
  constexpr std::string_view kPrefix = "blendShape.";
  auto* skin = ComponentCast<SkinnedMeshRenderer>(&c);
  if (skin == nullptr || property.substr(0, kPrefix.size()) != kPrefix) return false;
  const std::string shape(property.substr(kPrefix.size()));
  Handle<SkinnedMeshRenderer> h(skin);
  // Looked up at each use: the mesh may be swapped after the clip was bound.
  auto index = [h, shape]() -> int {
    SkinnedMeshRenderer* s = h.Get();
    return s != nullptr && s->sharedMesh() != nullptr ? s->sharedMesh()->GetBlendShapeIndex(shape) : -1;
  };
  out.owner = Handle<Object>(skin);
  out.get = [h, index] {
    const int i = index();
    // The handle needs no check of its own here, since an index of 0 or more means that it has
    // just resolved.
    return i >= 0 ? h->GetBlendShapeWeight(i) : 0.0f;
  };
  out.set = [h, index](float v) {
    const int i = index();
    if (i >= 0) h->SetBlendShapeWeight(i, v);
  };
  return true;
}

// The property must match in full, with no prefix or channel suffix. Once the camera is gone,
// reads give 0 and writes are skipped.
bool ResolveCamera(Component& c, std::string_view property, BoundProperty& out) {
  auto* camera = ComponentCast<Camera>(&c);
  if (camera == nullptr || property != "fieldOfView") return false;
  Handle<Camera> h(camera);
  out.owner = Handle<Object>(camera);
  out.get = [h] { return h ? h->fieldOfView() : 0.0f; };
  out.set = [h](float v) {
    if (Camera* cam = h.Get()) cam->SetFieldOfView(v);
  };
  return true;
}

}  // namespace

namespace detail {

void RegisterRenderBindings() {
  AnimationBindings::Register("Renderer", ResolveMaterial);
  AnimationBindings::Register("SkinnedMeshRenderer", ResolveBlendShape);
  AnimationBindings::Register("Camera", ResolveCamera);
}

}  // namespace detail
}  // namespace engine
