/*
 * Keeps the list of existing renderers, which the constructor and destructor maintain, and manages
 * each renderer's material slots. A slot holds a handle to a shared material until material() or
 * materials() swaps in a private copy through InstanceOf. The copies live in copies_, apart from
 * the slots, so reassigning a slot doesn't free its copy.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/world_bounds.h"

namespace engine {
namespace {

std::vector<Renderer*>& Registry() {
  static auto* all = new std::vector<Renderer*>;
  return *all;
}

}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

Renderer::~Renderer() {
  auto& all = Registry();
  // Removing in place keeps the others in creation order.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

Matrix4x4 Renderer::BoundsSpace() const {
  const Transform* t = transform();
  return t != nullptr ? t->localToWorldMatrix() : Matrix4x4::Identity();
}

Bounds Renderer::bounds() const { return TransformBounds(BoundsSpace(), LocalBounds()); }

Material* Renderer::sharedMaterial() const {
  return sharedRefs_.empty() ? nullptr : sharedRefs_[0].Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (sharedRefs_.empty()) {
    sharedRefs_.emplace_back(material);
  } else {
    sharedRefs_[0] = material;
  }
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  out.reserve(sharedRefs_.size());
  for (const auto& h : sharedRefs_) out.push_back(h.Get());
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  // The slot count becomes the size of the given list, and null entries stay as empty slots.
  sharedRefs_.assign(materials.begin(), materials.end());
}

// The slot must exist; callers check that. With material A in slots 0 and 1, the first call copies
// A into slot 0, and the call for slot 1 finds that copy by its source and shares it, so both
// slots end with one copy.
Material* Renderer::InstanceOf(std::size_t slot) {
  Material* current = sharedRefs_[slot].Get();
  if (current == nullptr) return nullptr;
  for (const OwnedCopy& c : copies_) {
    if (c.copy.get() == current) return current;
  }
  for (const OwnedCopy& c : copies_) {
    if (c.source.Refers(current)) {
      sharedRefs_[slot] = c.copy.get();
      return c.copy.get();
    }
  }
  auto copy = std::make_unique<Material>(*current);
  Material* raw = copy.get();
  // Destroy on the copy frees it here; the slots that showed it read empty then.
  raw->SetRelease([this, raw] { std::erase_if(copies_, [raw](const OwnedCopy& c) { return c.copy.get() == raw; }); });
  // The copy sits behind a unique_ptr, so raw stays valid when copies_ grows.
  copies_.push_back({Handle<Material>(current), std::move(copy)});
  sharedRefs_[slot] = raw;
  return raw;
}

Material* Renderer::material() { return sharedRefs_.empty() ? nullptr : InstanceOf(0); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  out.reserve(sharedRefs_.size());
  for (std::size_t i = 0; i < sharedRefs_.size(); ++i) out.push_back(InstanceOf(i));
  return out;
}

int Renderer::sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName_); }

}  // namespace engine
