#pragma once
// A few copies of one trail, handed out in turn to follow a moving object. The next copy is
// taken from whoever holds it; no copy is made or destroyed after Init.
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/trail_renderer.h"
#include "engine/scene/template_asset.h"

namespace zanthe {

class TrailReferences {
 public:
  engine::Handle<engine::TrailRenderer> trailRenderer;
  engine::Handle<engine::Transform> transform;
  engine::Handle<engine::GameObject> gameObject;

  // Nothing is drawn: the trail's points last no time.
  void Stop();
  void RestoreInitTime();

 private:
  friend class TrailEffectPooled;
  float _initTime = 0.0f;  // the template's trail time
};

class TrailEffectPooled {
 public:
  std::string effectName = "name";
  engine::Handle<engine::Template> trailReference;
  int poolAmount = 5;

  template <class V>
  void Visit(V& v) {
    v("effectName", effectName);
    v("trailReference", trailReference);
    v("poolAmount", poolAmount);
  }

  void Init(engine::Transform* parentTransform);
  // The next copy, cleared, active and following `parent` at its origin; none when the pool
  // could not be made. The record stays owned by the pool.
  TrailReferences* GetNext(engine::Transform* parent);

  const std::vector<TrailReferences>& pool() const { return _trailPool; }

 private:
  std::vector<TrailReferences> _trailPool;
  int _poolIndex = 0;
};

}  // namespace zanthe
