#pragma once
// Feeds transform scales into blend shapes: driver i's local x scale x 100 becomes blend shape
// i's weight on every renderer of its group.
#include <set>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace zanthe {

class BlendShapeDriver : public engine::Behaviour {
  ENGINE_OBJECT(BlendShapeDriver, engine::Behaviour)

 public:
  struct BlendShapeDriverGroup {
    std::vector<engine::Handle<engine::Transform>> blendShapeDrivers;
    std::vector<engine::Handle<engine::SkinnedMeshRenderer>> renderers;

    template <class V>
    void Visit(V& v) {
      v("blendShapeDrivers", blendShapeDrivers);
      v("renderers", renderers);
    }
  };

  std::vector<BlendShapeDriverGroup> drivers;

  template <class V>
  void Visit(V& v) {
    v("drivers", drivers);
  }

  void AddBlendShapeDriver(const std::vector<engine::Transform*>& blendShapeDrivers,
                           const std::vector<engine::SkinnedMeshRenderer*>& renderers);
  void AddBlendShapeDriver(engine::Transform* blendShapeDriver, engine::SkinnedMeshRenderer* renderer);

 protected:
  void Update() override;

 private:
  // Renderers already told that they lack a driven shape.
  std::set<const engine::SkinnedMeshRenderer*> warned_;
};

}  // namespace zanthe
