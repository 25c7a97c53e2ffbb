#pragma once
// A one-shot sound asset.
#include "engine/math/vector3.h"
#include "kits/audio/sa_base.h"

namespace zanthe {

class SAEffect : public SABase {
  ENGINE_OBJECT(SAEffect, SABase)

 public:
  float Delay = 0.0f;         // seconds before the play starts; 0 plays at once
  bool DontOverride = false;  // the source picker passes over a source still playing this

  template <class V>
  void Visit(V& v) {
    SABase::Visit(v);
    v("Delay", Delay);
    v("DontOverride", DontOverride);
  }

  // For events bound in scenes: the scene's engine at the asset's own pitch; a call with a 3D
  // vector plays the effect panned from that world position.
  void Play();
  void Play(const engine::Vector3& position);

  static void DeclareMethods(engine::MethodTable<SAEffect>& t) {
    t.Add("Play", static_cast<void (SAEffect::*)()>(&SAEffect::Play));
    t.Add("Play", static_cast<void (SAEffect::*)(const engine::Vector3&)>(&SAEffect::Play));
  }
};

}  // namespace zanthe
