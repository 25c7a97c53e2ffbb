#pragma once
// Draws every node monster as one merged slime: a second camera renders a blob field of all
// nodes into a small texture, which a quad in the scene shows through the slime material.
#include <memory>
#include <string>
#include <vector>

#include "core/device/device_lock_filter.h"
#include "engine/math/vector4.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class KitchenNodeMonsterManager;

class SlimeCheapRendering : public MasterBehaviour {
  ENGINE_OBJECT(SlimeCheapRendering, MasterBehaviour)

 public:
  // The blob-field shader sums at most this many blobs.
  static constexpr int kMaxBlobs = 32;

  struct FeatureConfig {
    std::string name;
    engine::Handle<DeviceLockFilter> filter;
    template <class V>
    void Visit(V& v) {
      v("name", name);
      v("filter", filter);
    }
  };

  engine::Handle<engine::Material> computeShapeMaterial;
  engine::Handle<engine::Material> computeSlimeMaterial;
  std::vector<FeatureConfig> featureConfigs;
  // Tried in order for the field texture.
  std::vector<engine::RenderTextureFormat> supportedFormats{
      engine::RenderTextureFormat::R8, engine::RenderTextureFormat::Default, engine::RenderTextureFormat::RHalf};

  template <class V>
  void Visit(V& v) {
    v("computeShapeMaterial", computeShapeMaterial);
    v("computeSlimeMaterial", computeSlimeMaterial);
    v("featureConfigs", featureConfigs);
  }

  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void LateTick() override;
  void Unsetup() override;

  void CreateRenderTexture();
  void CalculatePixelCorrection();
  engine::RenderTextureFormat GetCompatibleRenderTextureFormat() const;

  engine::Material* shapeMaterial() const { return _shapeMaterial.get(); }
  engine::Material* slimeMaterial() const { return _slimeMaterial.get(); }
  engine::Camera* slimeCamera() const { return _camera.Get(); }
  engine::RenderTexture* texture() const { return _texture.get(); }
  const std::vector<engine::Vector4>& blobPositions() const { return _blobPositionsList; }

 private:
  void MakeCamera();
  void ApplyFeatureKeywords();
  void RebuildLists();
  void UpdateBlob(std::size_t i);
  void SetBlowPosition();

  engine::Handle<engine::Renderer> _targetRenderer;
  std::unique_ptr<engine::Material> _shapeMaterial, _slimeMaterial;
  engine::Handle<engine::Camera> _camera;
  std::unique_ptr<engine::RenderTexture> _texture;
  int _renderLayer = -1;
  int _blobPositionsArrayLengthId = 0, _blobPositionsId = 0, _blobDeformsId = 0, _blowPositionId = 0;
  std::vector<engine::Vector4> _blobPositionsList, _blobDeformsList;
  engine::Handle<KitchenNodeMonsterManager> _nodeManager;
};

}  // namespace zanthe
