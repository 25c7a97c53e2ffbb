/*
 * Pairs each shared material with one copy and searches the pairs in either direction.
 */
#include "effects/material_cache.h"

namespace zanthe {

engine::Material* MaterialCache::Get(engine::Material* sharedMaterial) {
  if (sharedMaterial == nullptr) return nullptr;
  for (const MaterialCacheEntry& e : _materials) {
    if (e.sharedMaterial.Get() == sharedMaterial) return e.materialInstance.get();
  }
  MaterialCacheEntry entry;
  entry.sharedMaterial = sharedMaterial;
  entry.materialInstance = std::make_unique<engine::Material>(*sharedMaterial);
  // Growing the vector moves the unique_ptrs, not the materials they own, so pointers handed out
  // earlier stay valid.
  _materials.push_back(std::move(entry));
  return _materials.back().materialInstance.get();
}

engine::Material* MaterialCache::GetShared(const engine::Material* cachedMaterial) const {
  if (cachedMaterial == nullptr) return nullptr;
  for (const MaterialCacheEntry& e : _materials) {
    if (e.materialInstance.get() == cachedMaterial) return e.sharedMaterial.Get();
  }
  return nullptr;
}

void MaterialCache::ForEachMaterial(const ForEachDelegate& action) const {
  // Calling an empty std::function would throw, so an empty action is ignored.
  if (!action) return;
  for (const MaterialCacheEntry& e : _materials) action(e.materialInstance.get());
}

}  // namespace zanthe
