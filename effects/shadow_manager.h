#pragma once
// Pooled blob shadows. Each active shadow follows its object over a floor height, shrinks with
// the object's height and fades below the floor; the manager moves them all once a frame after
// the frame updates and takes back the ones whose object is gone. In stencil mode the shadow mesh
// is drawn by hand each frame instead of by a renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/math/geometry.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/single_behaviour.h"

namespace zanthe {

enum class ShadowShapeEnum : int { None = 0, Default = 1, Cube = 2 };
ENGINE_ENUM_NAMES(ShadowShapeEnum, {ShadowShapeEnum::None, "None"}, {ShadowShapeEnum::Default, "Default"},
                  {ShadowShapeEnum::Cube, "Cube"})

struct ShadowShapeInfo {
  ShadowShapeEnum shadowShape = ShadowShapeEnum::None;
  engine::Handle<engine::Mesh> mesh;

  template <class V>
  void Visit(V& v) {
    v("shadowShape", shadowShape);
    v("mesh", mesh);
  }
};

class ShadowManager : public SingleBehaviour<ShadowManager> {
  ENGINE_OBJECT(ShadowManager, engine::Behaviour)

 public:
  class Shadow {
   public:
    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> shadow;
    engine::Handle<engine::Transform> transform;

    void Setup(engine::GameObject* followed, const engine::Vector3& scale);
    void SetMesh(engine::Mesh* mesh);
    void SetMaterial(engine::Material* material);
    void LockShadowPlane(float plane, bool forceLocking);
    // Every renderer at or below the target when `renderers` is empty.
    void FollowRendererBounds(const std::vector<engine::Renderer*>& renderers = {});
    void SetRendererBoundsScaleCorrection(const engine::Vector3& correction) { _targetRendererScaleCorrection = correction; }
    void SetShadowOffset(const engine::Vector3& offset) { _shadowOffset = offset; }
    void SetShadowScaleFactor(float factor) { _shadowScaleFactor = factor; }
    void AnimateShadowAppear() { _shadowAppearAnimationTime = 0.0f; }
    void ResetScale();
    void DestroyWithAnimation();
    void Destroy();
    // False once the shadow is free again.
    bool Tick();
    static std::string GetTransformFullPath(const engine::Transform* obj, const std::string& name);

   private:
    friend class ShadowManager;
    engine::Vector3 TargetSize() const;
    void ApplyGrowth(engine::Vector3& scale, const engine::Vector3& size, float f, float dt);
    void DrawStencil() const;

    engine::Handle<ShadowManager> _shadowManager;
    engine::Handle<engine::Mesh> _mesh;
    engine::Handle<engine::MeshRenderer> _shadowRenderer;
    engine::Handle<engine::MeshFilter> _shadowMeshFilter;
    engine::Handle<engine::Material> _defaultMaterial;
    std::vector<engine::Handle<engine::Renderer>> _targetRenderer;
    engine::Vector3 _targetRendererScaleCorrection = engine::Vector3::One();
    engine::Vector3 _shadowScale;
    engine::Vector3 _shadowOffset;
    float _shadowScaleFactor = 1.0f;
    bool _isFreeing = false;
    engine::Vector3 _lastActivePosition;
    float _shadowYPlane = -1.0f;
    bool _isLockingShadowPlane = false;
    float _shadowAppearAnimationTime = -1.0f;
  };

  bool useStencilShadows = false;
  bool splitStencilPasses = false;
  std::vector<ShadowShapeInfo> shadowShapes;
  bool setStartingLockPosition = false;
  float startingLockPositionY = 0.0f;
  engine::Handle<engine::Template> shadowPrefab;
  engine::Handle<engine::Material> defaultShadowMaterial;
  engine::Handle<engine::Material> stencilShadowMaterial;
  engine::Handle<engine::Material> stencilShadowStartPassMaterial;
  engine::Handle<engine::Material> stencilShadowEndPassMaterial;
  engine::Handle<engine::Material> shadowColorOnlyMaterial;

  template <class V>
  void Visit(V& v) {
    v("useStencilShadows", useStencilShadows);
    v("splitStencilPasses", splitStencilPasses);
    v("shadowShapes", shadowShapes);
    v("setStartingLockPosition", setStartingLockPosition);
    v("startingLockPositionY", startingLockPositionY);
    v("shadowPrefab", shadowPrefab);
    v("defaultShadowMaterial", defaultShadowMaterial);
    v("stencilShadowMaterial", stencilShadowMaterial);
    v("stencilShadowStartPassMaterial", stencilShadowStartPassMaterial);
    v("stencilShadowEndPassMaterial", stencilShadowEndPassMaterial);
    v("shadowColorOnlyMaterial", shadowColorOnlyMaterial);
  }

  // None without a manager in the scene. The caller keeps the shadow; the manager owns it.
  static Shadow* DoShadowFor(engine::GameObject* go, const engine::Vector3& bounds, float initialScaleY,
                             ShadowShapeEnum shadowType);
  static engine::Mesh* GetShadowMesh(ShadowShapeEnum shadowShape);

  const std::vector<Shadow*>& activeShadows() const { return _activeShadows; }
  const std::vector<Shadow*>& shadowPool() const { return _shadowPool; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Shadow* NewShadow();

  std::vector<std::unique_ptr<Shadow>> owned_;
  std::vector<Shadow*> _activeShadows;
  std::vector<Shadow*> _shadowPool;
};

}  // namespace zanthe
