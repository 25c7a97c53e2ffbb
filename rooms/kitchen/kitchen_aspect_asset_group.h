#pragma once
// The two renderers the kitchen's cheap slime drawing goes through; the group hands itself to
// the kitchen when the scene starts.
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class KitchenAspectAssetGroup : public MasterBehaviour {
  ENGINE_OBJECT(KitchenAspectAssetGroup, MasterBehaviour)

 public:
  engine::Handle<engine::Renderer> slimeTargetRenderer;
  engine::Handle<engine::Renderer> slimeComputeShapeRenderer;

  template <class V>
  void Visit(V& v) {
    v("slimeTargetRenderer", slimeTargetRenderer);
    v("slimeComputeShapeRenderer", slimeComputeShapeRenderer);
  }

  void Setup() override;
};

}  // namespace zanthe
