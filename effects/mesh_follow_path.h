#pragma once
// Bends a mesh along a spline: copies of the base mesh laid end to end along the path, with the
// first texture coordinate running along its length. The bending is a plain function, so a
// content tool can bake the mesh; at play time the component only switches itself off and the
// baked mesh is part of the scene.
#include <memory>

#include "core/rails/ferrow_spline.h"
#include "engine/base/text.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"
#include "engine/render/mesh.h"

namespace zanthe {

class MeshFollowPath : public engine::Behaviour {
  ENGINE_OBJECT(MeshFollowPath, engine::Behaviour)

 public:
  enum class MeshDistributionMode : int { SpatiallyDistributed = 0, TemporalDistributed = 1 };

  struct UVRemap {
    engine::Vector2 referencePoint;
    float startOffset = 0.0f;
    float endOffset = 0.0f;
    int mappingDimension = 0;  // 0 x, 1 y, 2 z
  };

  static constexpr float MAX_CLAMPED_VALUE = 0.9999f;

  engine::Handle<engine::Mesh> baseMesh;
  engine::Handle<FerrowSpline> path;
  engine::Vector3 offset;
  engine::Vector3 scale = engine::Vector3::One();
  MeshDistributionMode distributionMode = MeshDistributionMode::SpatiallyDistributed;
  float temporalInterval = 0.1f;
  float spatialInterval = 0.1f;

  template <class V>
  void Visit(V& v) {
    v("baseMesh", baseMesh);
    v("path", path);
    v("offset", offset);
    v("scale", scale);
    v("distributionMode", distributionMode);
    v("temporalInterval", temporalInterval);
    v("spatialInterval", spatialInterval);
  }

  void UpdateMesh() { _triggerUpdate = true; }
  void Init() {}
  // The editing tool's pass: rebuilds into this object's mesh filter when asked or when the
  // spline changed; true when it rebuilt.
  bool EditorUpdate();

  // Copies of `base` along `spline`, each placed by `placement` (the object's world-to-local
  // matrix times the offset), merged into one mesh with one sub-mesh.
  static std::unique_ptr<engine::Mesh> Bend(const engine::Mesh& base, FerrowSpline& spline,
                                            const MeshFollowPath& settings, const engine::Matrix4x4& placement);
  static float ComputeUVY(const engine::Vector3& vertex, const engine::Vector2& uv, const engine::Bounds& bounds);

 protected:
  void Start() override { SetEnabled(false); }

 private:
  bool _initialized = false;
  bool _triggerUpdate = false;
  int _splineChangeHash = 0;
  std::unique_ptr<engine::Mesh> built_;
};

ENGINE_ENUM_NAMES(MeshFollowPath::MeshDistributionMode,
                  {MeshFollowPath::MeshDistributionMode::SpatiallyDistributed, "SpatiallyDistributed"},
                  {MeshFollowPath::MeshDistributionMode::TemporalDistributed, "TemporalDistributed"})

}  // namespace zanthe
