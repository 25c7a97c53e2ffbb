#pragma once
// One copy per shared material for one owner, so a group of renderers sharing a material is
// tinted through a single copy. The cache owns its copies.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/material.h"

namespace zanthe {

class MaterialCache {
 public:
  using ForEachDelegate = std::function<void(engine::Material*)>;

  struct MaterialCacheEntry {
    engine::Handle<engine::Material> sharedMaterial;
    std::unique_ptr<engine::Material> materialInstance;
  };

  // The copy of `sharedMaterial`, made on the first request; none for none.
  engine::Material* Get(engine::Material* sharedMaterial);
  // The material a copy of this cache was made from; none for anything else.
  engine::Material* GetShared(const engine::Material* cachedMaterial) const;
  void ForEachMaterial(const ForEachDelegate& action) const;
  // Frees every copy at once; renderers still holding one read it as none.
  void Destroy() { _materials.clear(); }
  std::size_t size() const { return _materials.size(); }

 private:
  std::vector<MaterialCacheEntry> _materials;
};

}  // namespace zanthe
