/*
 * Copies the x scale of driver transforms into blend shape weights on each Update. A group pairs a
 * list of drivers with a list of renderers, and a driver's position in its list is the shape index
 * it drives on those renderers. Both AddBlendShapeDriver forms append a new group, the single one
 * by way of the list one.
 */
#include "effects/blend_shape_driver.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh.h"

namespace zanthe {

void BlendShapeDriver::AddBlendShapeDriver(const std::vector<engine::Transform*>& blendShapeDrivers,
                                           const std::vector<engine::SkinnedMeshRenderer*>& renderers) {
  BlendShapeDriverGroup group;
  for (engine::Transform* t : blendShapeDrivers) group.blendShapeDrivers.emplace_back(t);
  for (engine::SkinnedMeshRenderer* r : renderers) group.renderers.emplace_back(r);
  drivers.push_back(std::move(group));
}

void BlendShapeDriver::AddBlendShapeDriver(engine::Transform* blendShapeDriver, engine::SkinnedMeshRenderer* renderer) {
  AddBlendShapeDriver(std::vector<engine::Transform*>{blendShapeDriver},
                      std::vector<engine::SkinnedMeshRenderer*>{renderer});
}

void BlendShapeDriver::Update() {
  for (const BlendShapeDriverGroup& group : drivers) {
    for (std::size_t i = 0; i < group.blendShapeDrivers.size(); ++i) {
      const engine::Transform* driver = group.blendShapeDrivers[i].Get();
      // A missing driver keeps its place, so the drivers after it still drive their own shapes.
      if (driver == nullptr) continue;
      const int index = static_cast<int>(i);
      for (const auto& h : group.renderers) {
        engine::SkinnedMeshRenderer* r = h.Get();
        if (r == nullptr) continue;
        const engine::Mesh* mesh = r->sharedMesh();
        // A renderer with fewer shapes than drivers skips the rest, said once.
        if (mesh == nullptr || index >= mesh->blendShapeCount()) {
          // The insert succeeds only the first time, so a renderer lacking several shapes is
          // warned about once, not every frame.
          if (warned_.insert(r).second) {
            engine::Debug::LogWarning("BlendShapeDriver: '" + r->gameObject()->name() + "' has no blend shape " +
                                      std::to_string(index));
          }
          continue;
        }
        // A scale of 0.5 gives weight 50; nothing is clamped here.
        r->SetBlendShapeWeight(index, driver->localScale().x * 100.0f);
      }
    }
  }
}

}  // namespace zanthe
