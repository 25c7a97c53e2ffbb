#pragma once
// The static audio front rooms play through: stereo pan from a screen x, a touch or a world
// position, no one-shot effects while a scene loads, loops scaled by the level-transition
// volume, and the volume and pitch sentinels.
#include <functional>
#include <limits>

#include "engine/math/vector3.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "kits/audio/sa_source.h"

namespace engine {
class Camera;
}

namespace zanthe {

class STTouch;

class AudioManager {
 public:
  // Effect volume sentinel: 0 or less means the asset's BaseVolume (so it plays at
  // BaseVolume squared, as the engine multiplies by BaseVolume once more).
  static constexpr float kDefaultVolume = -1.0f;
  // Effect pitch sentinel: exactly -1 means the asset's pitch (random when it says so).
  static constexpr float kAssetPitch = -1.0f;
  // Loop pitch sentinel: the lowest finite float means the asset's fixed pitch,
  // 1 + PitchOffset. Any other value, -1 included, is the pitch (negative plays backwards).
  static constexpr float kLoopOwnPitch = std::numeric_limits<float>::lowest();

  // 1 minus the transition overlay's alpha: loops fade with the screen.
  static inline float levelLoadingVolume = 1.0f;

  // One-shot effects: empty for no asset or while IsLoadingScene().
  static SASourceHandle PlayEffect(SAEffect* effect, float pan, float volume = kDefaultVolume,
                                   float pitch = kAssetPitch);
  // Pan from the touch's x; no touch pans to the centre.
  static SASourceHandle PlayEffect(SAEffect* effect, const STTouch* touch,
                                   float volume = kDefaultVolume, float pitch = kAssetPitch);
  static SASourceHandle PlayEffect(SAEffect* effect, const engine::Vector3& pos,
                                   float volume = kDefaultVolume, float pitch = kAssetPitch);

  // Keep-alive loops, once per frame with the handle the previous call returned. Not gated by
  // loading; the volume is levelLoadingVolume x volumeMultiplier.
  static SASourceHandle PlayLoop(SALoop* effect, const SASourceHandle& source, float pan,
                                 float volumeMultiplier, float pitch);
  static SASourceHandle PlayLoop(SALoop* effect, const SASourceHandle& source,
                                 const STTouch* touch, float volumeMultiplier, float pitch);
  static SASourceHandle PlayLoop(SALoop* effect, const SASourceHandle& source,
                                 const STTouch* touch, float volumeMultiplier);
  static SASourceHandle PlayLoop(SALoop* effect, const SASourceHandle& source,
                                 const engine::Vector3& pos, float volumeMultiplier, float pitch);
  // Plain keep-alive at the set-up's pitch; the envelope scales it by levelLoadingVolume.
  static SASourceHandle PlayLoop(SALoop* effect, const SASourceHandle& source, float pan);
  static SASourceHandle PlayLoop(SALoop* effect, const SASourceHandle& source,
                                 const STTouch* touch);
  static SASourceHandle PlayLoop(SALoop* effect, const SASourceHandle& source,
                                 const engine::Vector3& pos);

  // (x / screen width - 0.5) x 0.8: -0.4 at the left edge, 0.4 at the right.
  static float GetPan(float horizontalPixelValue);
  // Through the given camera, with no correction behind it.
  static float GetPan(const engine::Vector3& position, const engine::Camera* camera);
  // 1 on screen, falling linearly to 0 one screen width beyond either edge.
  static float GetVolume(const engine::Vector3& position, const engine::Camera* camera);
  // No sound-effect engine in the scene, or a level load pending.
  static bool IsLoadingScene();

 private:
  // Through the main camera; mirrored when the point lies behind it.
  static float WorldPan(const engine::Vector3& pos);
  static float TouchPan(const STTouch* touch);
};

}  // namespace zanthe
