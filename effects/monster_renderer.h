#pragma once
// A monster's renderer part: the renderers under its renderer group (the set transform, else a
// "geo_GRP" object at or below the part, else the part's own transform).
#include <vector>

#include "effects/monster.h"
#include "effects/monster_material_filter.h"
#include "engine/math/geometry.h"
#include "engine/render/renderer.h"

namespace zanthe {

// Depth first from `from` itself; none when nothing has that name.
engine::Transform* FindDepthFirst(engine::Transform* from, std::string_view name);
// The union of the renderers' world bounds; empty at the origin without any.
engine::Bounds CombinedBounds(const std::vector<engine::Handle<engine::Renderer>>& renderers);

template <class T>
class MonsterRenderer : public MonsterSubComponent<T> {
 public:
  engine::Handle<engine::Transform> rendererGroupTransform;
  std::vector<MonsterMaterialFilter> materialFilters;

  void Init() override {
    MonsterSubComponent<T>::Init();
    HookReferences();
    _renderers.clear();
    if (engine::Transform* group = rendererGroupTransform.Get()) {
      for (engine::Renderer* r : group->gameObject()->template GetComponentsInChildren<engine::Renderer>(true)) {
        _renderers.emplace_back(r);
      }
    }
  }

  void HookReferences() {
    if (rendererGroupTransform) return;
    engine::Transform* own = this->trans.Get();
    engine::Transform* found = FindDepthFirst(own, "geo_GRP");
    rendererGroupTransform = found != nullptr ? found : own;
  }

  engine::Bounds GetBounds() const { return CombinedBounds(_renderers); }
  const std::vector<engine::Handle<engine::Renderer>>& renderers() const { return _renderers; }

 protected:
  std::vector<engine::Handle<engine::Renderer>> _renderers;
};

}  // namespace zanthe
