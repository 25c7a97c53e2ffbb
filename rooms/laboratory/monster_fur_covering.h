#pragma once
// Fur over one of the monster's body meshes: a copy of the chosen fur piece on every vertex the
// mesh's red vertex colour marks, sized by that weight, outside the no-fur areas, all combined
// into one fur object that is made once and kept; a scale of 0 hides it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace zanthe {

class MonsterFurCovering : public engine::Behaviour {
  ENGINE_OBJECT(MonsterFurCovering, engine::Behaviour)

 public:
  static constexpr const char* kFurObjectName = "Fur GameObject";

  struct NoFurAreaInfo {
    engine::Handle<engine::Transform> transform;
    float radius = 0.0f;
    bool useCustomDistance = false;
    engine::Vector3 noFurLocalPosition;

    template <class V>
    void Visit(V& v) {
      v("transform", transform);
      v("radius", radius);
      v("useCustomDistance", useCustomDistance);
    }
    // Compared as the squared distance over the radius.
    bool Covers(const engine::Vector3& localVertex) const;
  };

  std::vector<engine::Handle<engine::Mesh>> accessories;
  engine::Handle<engine::GameObject> targetGameObject;
  float randomScale = 0.0f;
  float scaleFactor = 1.0f;
  std::vector<NoFurAreaInfo> noFurAreas;

  float accessoryScale = 1.0f;
  std::int32_t currentAccessory = 0;
  std::int32_t blendShapeIndex = -1;

  template <class V>
  void Visit(V& v) {
    v("accessories", accessories);
    v("targetGameObject", targetGameObject);
    v("randomScale", randomScale);
    v("scaleFactor", scaleFactor);
    v("noFurAreas", noFurAreas);
  }

  void Awake() override;
  void Start() override;
  // Builds or hides the fur.
  void Furify();
  // The covered mesh and its renderer's material; none when the target has neither.
  engine::Mesh* GetMesh() const;
  engine::Material* GetMaterial() const;

  engine::GameObject* furObject() const { return _furGO.Get(); }
  engine::Renderer* furRenderer() const { return _furRenderer.Get(); }
  // The pieces placed by the last build.
  int furPieceCount() const { return _furPieceCount; }

 private:
  struct Surface;
  Surface ReadSurface(const engine::Mesh& covered) const;
  std::unique_ptr<engine::Mesh> BuildFur(const Surface& surface, const engine::Mesh& piece);
  void ShowFur(std::unique_ptr<engine::Mesh> mesh);

  engine::Handle<engine::GameObject> _furGO;
  engine::Handle<engine::Renderer> _furRenderer;
  std::unique_ptr<engine::Mesh> _furMesh;
  int _furPieceCount = 0;
};

}  // namespace zanthe
