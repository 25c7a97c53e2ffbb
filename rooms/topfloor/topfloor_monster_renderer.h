#pragma once
// A traveller's cloak: all its rope renderers share one cloth material, whose pattern scrolls
// round once every four seconds.
#include <vector>

#include "effects/monster.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace zanthe {

class TopFloorMonster;

class TopFloorMonsterRenderer : public MonsterSubComponent<TopFloorMonster> {
 public:
  std::vector<engine::Handle<engine::Renderer>> mainRopeRenderers;
  template <class V>
  void Visit(V& v) {
    v("mainRopeRenderers", mainRopeRenderers);
  }

  void Setup() override;
  void Tick() override;
  void SetClothFloat(int id, float value);
  engine::Material* clothMaterial() const { return _mainClothMaterial.Get(); }

 private:
  engine::Handle<engine::Material> _mainClothMaterial;
  int _uvOffsetId = 0;
  float _time = 0.0f;
  float _timeSpeed = 0.25f;
};

}  // namespace zanthe
