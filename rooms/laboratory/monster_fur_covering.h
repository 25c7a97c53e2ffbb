#pragma once
// Fur over one of the monster's body meshes: one fur object, made once and kept, that shows the
// chosen fur piece at the chosen scale; a scale of 0 hides it.
#include <cstdint>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace zanthe {

class MonsterFurCovering : public engine::Behaviour {
  ENGINE_OBJECT(MonsterFurCovering, engine::Behaviour)

 public:
  static constexpr const char* kFurObjectName = "Fur GameObject";

  std::vector<engine::Handle<engine::Mesh>> accessories;
  engine::Handle<engine::GameObject> targetGameObject;
  float scaleFactor = 1.0f;

  float accessoryScale = 1.0f;
  std::int32_t currentAccessory = 0;
  std::int32_t blendShapeIndex = -1;

  template <class V>
  void Visit(V& v) {
    v("accessories", accessories);
    v("targetGameObject", targetGameObject);
    v("scaleFactor", scaleFactor);
  }

  void Awake() override;
  void Start() override;
  // Builds or hides the fur.
  void Furify();
  engine::GameObject* furObject() const { return _furGO.Get(); }
  engine::MeshRenderer* furRenderer() const { return _furRenderer.Get(); }

 private:
  engine::Handle<engine::GameObject> _furGO;
  engine::Handle<engine::MeshRenderer> _furRenderer;
};

}  // namespace zanthe
