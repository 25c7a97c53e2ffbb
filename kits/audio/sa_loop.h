#pragma once
// A continuous sound asset, kept alive by its caller asking for it every frame.
#include "kits/audio/sa_base.h"

namespace zanthe {

class SALoop : public SABase {
  ENGINE_OBJECT(SALoop, SABase)

 public:
  float LoopFallOff = 0.2f;  // seconds to fade out once no longer asked for; 0 ends at once
  float LoopFallIn = 0.2f;   // seconds of fade-in after a start; 0 starts at full volume
  bool ContinueFromLastPosition = false;  // a restart resumes where its source last stopped

  template <class V>
  void Visit(V& v) {
    SABase::Visit(v);
    v("LoopFallOff", LoopFallOff);
    v("LoopFallIn", LoopFallIn);
    v("ContinueFromLastPosition", ContinueFromLastPosition);
  }
};

}  // namespace zanthe
