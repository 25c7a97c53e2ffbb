#pragma once
// The base of the rooms' particle data assets; it holds nothing itself.
#include "engine/scene/data_asset.h"

namespace zanthe {

class ParticlesHub : public engine::DataAsset {
  ENGINE_OBJECT(ParticlesHub, engine::DataAsset)

 public:
  ParticlesHub() = default;

  template <class V>
  void Visit(V&) {}
};

}  // namespace zanthe
