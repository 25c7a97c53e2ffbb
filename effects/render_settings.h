#pragma once
// One-shot render settings placed in scenes: a renderer's sorting layer and order, and the
// render queue of a renderer's own material.
#include <string>

#include "engine/object/behaviour.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class SetSortingLayer : public MasterBehaviour {
  ENGINE_OBJECT(SetSortingLayer, MasterBehaviour)

 public:
  engine::Handle<engine::Renderer> rendererRef;  // the object's own renderer when unset
  std::string sortingLayerName;
  int sortingOrder = 0;

  template <class V>
  void Visit(V& v) {
    v("rendererRef", rendererRef);
    v("sortingLayerName", sortingLayerName);
    v("sortingOrder", sortingOrder);
  }

  void Init() override;
};

class SetRenderQueue : public engine::Behaviour {
  ENGINE_OBJECT(SetRenderQueue, engine::Behaviour)

 public:
  int renderQueue = 0;

  template <class V>
  void Visit(V& v) {
    v("renderQueue", renderQueue);
  }

 protected:
  void Start() override;
};

}  // namespace zanthe
