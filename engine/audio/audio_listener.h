#pragma once
// The ears of the scene: positioned sources are heard relative to the first enabled listener
// (its position for distance, its right axis for panning). Without one, every source is heard
// as if it were 2D. The listener volume is one gain over everything, set from anywhere.
#include "engine/object/behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
  ENGINE_OBJECT(AudioListener, Behaviour)

 public:
  AudioListener() = default;

  // Process-wide output gain, [0, 1]; a value that is not a number is ignored.
  static float volume();
  static void SetVolume(float volume);

  template <class V>
  void Visit(V& /*v*/) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
