#pragma once
// The static audio front. Only the level-loading volume the level flow sets is here yet.
namespace zanthe {

class AudioManager {
 public:
  // 1 minus the transition overlay's alpha: effects fade with the screen.
  static inline float levelLoadingVolume = 1.0f;
};

}  // namespace zanthe
