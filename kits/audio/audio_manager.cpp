/*
 * Turns a screen x, a touch or a world position into a stereo pan and hands the sound to the
 * SimplyAudio instance. The touch and position overloads reduce their argument to a pan and call a
 * float overload, so the volume and pitch sentinels are handled there. Effects are dropped while a
 * scene loads; loops play on and take levelLoadingVolume instead.
 */
#include "kits/audio/audio_manager.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "kits/audio/simply_audio.h"
#include "kits/touch/scene_queries.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

namespace {

constexpr float kPanWidth = 0.8f;

// A width of 0 or less becomes 1, so the divisions in GetPan and GetVolume stay finite.
float ScreenWidth() {
  int w = engine::Screen::width();
  return w > 0 ? static_cast<float>(w) : 1.0f;
}

engine::Camera* MainCamera() { return SceneQueries::MainCamera(); }

// The front's effect volume factor: 0 or less means the asset's BaseVolume.
float EffectFactor(const SAEffect& effect, float volume) {
  return volume <= 0.0f ? effect.BaseVolume : volume;
}

// The comparison is exact, so only the constant itself selects the asset's pitch; 0 and -1 pass
// through unchanged.
float LoopPitch(const SALoop& loop, float pitch) {
  return pitch == AudioManager::kLoopOwnPitch ? loop.FixedPitch() : pitch;
}

SASourceHandle SetPan(SASourceHandle h, float pan) {
  if (SASource* s = h.Get(); s != nullptr && s->Source) s->Source->SetPanStereo(pan);
  return h;
}

}  // namespace

// A missing engine counts as loading, which lets PlayEffect use Instance() without a null test of
// its own.
bool AudioManager::IsLoadingScene() {
  if (SimplyAudio::Instance() == nullptr) return true;
  return SceneQueries::IsSceneLoading();
}

// Not clamped: on a 1000 pixel wide screen x = 750 gives 0.2, and x = 2000, off screen, gives 1.2.
float AudioManager::GetPan(float horizontalPixelValue) {
  return (horizontalPixelValue / ScreenWidth() - 0.5f) * kPanWidth;
}

float AudioManager::GetPan(const engine::Vector3& position, const engine::Camera* camera) {
  if (camera == nullptr) return 0.0f;
  return GetPan(camera->WorldToScreenPoint(position).x);
}

float AudioManager::GetVolume(const engine::Vector3& position, const engine::Camera* camera) {
  if (camera == nullptr) return 1.0f;
  // u is the distance from the centre in half screens: 0 in the middle, 1 at either edge. At x =
  // 1.5 widths u is 2, so the factor is 0.5 and the volume 0.5. On screen the factor is 0 or less,
  // and Lerp's clamp keeps the volume at 1.
  float u = std::fabs(camera->WorldToScreenPoint(position).x / ScreenWidth() - 0.5f) * 2.0f;
  return engine::Mathf::Lerp(1.0f, 0.0f, (u - 1.0f) * 0.5f);
}

float AudioManager::WorldPan(const engine::Vector3& pos) {
  engine::Camera* camera = MainCamera();
  if (camera == nullptr) return 0.0f;
  engine::Vector3 screen = camera->WorldToScreenPoint(pos);
  return GetPan(screen.z < 0.0f ? -screen.x : screen.x);
}

float AudioManager::TouchPan(const STTouch* touch) {
  return touch != nullptr ? GetPan(touch->Position.x) : 0.0f;
}

SASourceHandle AudioManager::PlayEffect(SAEffect* effect, float pan, float volume, float pitch) {
  if (effect == nullptr || IsLoadingScene()) return {};
  // Only the volume sentinel is resolved here; the pitch goes on as given, -1 included.
  return SimplyAudio::Instance()->PlayEffectSetPan(effect, EffectFactor(*effect, volume), pan,
                                                   pitch);
}

SASourceHandle AudioManager::PlayEffect(SAEffect* effect, const STTouch* touch, float volume,
                                        float pitch) {
  return PlayEffect(effect, TouchPan(touch), volume, pitch);
}

SASourceHandle AudioManager::PlayEffect(SAEffect* effect, const engine::Vector3& pos,
                                        float volume, float pitch) {
  // Tested before WorldPan so that a sound that will not play costs no camera lookup; the float
  // overload tests again.
  if (effect == nullptr || IsLoadingScene()) return {};
  return PlayEffect(effect, WorldPan(pos), volume, pitch);
}

SASourceHandle AudioManager::PlayLoop(SALoop* effect, const SASourceHandle& source, float pan,
                                      float volumeMultiplier, float pitch) {
  SimplyAudio* audio = SimplyAudio::Instance();
  if (effect == nullptr || audio == nullptr) return {};
  return SetPan(audio->PlayLoop(effect, source, levelLoadingVolume * volumeMultiplier,
                                LoopPitch(*effect, pitch)),
                pan);
}

SASourceHandle AudioManager::PlayLoop(SALoop* effect, const SASourceHandle& source,
                                      const STTouch* touch, float volumeMultiplier, float pitch) {
  return PlayLoop(effect, source, TouchPan(touch), volumeMultiplier, pitch);
}

SASourceHandle AudioManager::PlayLoop(SALoop* effect, const SASourceHandle& source,
                                      const STTouch* touch, float volumeMultiplier) {
  return PlayLoop(effect, source, TouchPan(touch), volumeMultiplier, kLoopOwnPitch);
}

SASourceHandle AudioManager::PlayLoop(SALoop* effect, const SASourceHandle& source,
                                      const engine::Vector3& pos, float volumeMultiplier,
                                      float pitch) {
  if (effect == nullptr) return {};
  return PlayLoop(effect, source, WorldPan(pos), volumeMultiplier, pitch);
}

SASourceHandle AudioManager::PlayLoop(SALoop* effect, const SASourceHandle& source, float pan) {
  SimplyAudio* audio = SimplyAudio::Instance();
  if (effect == nullptr || audio == nullptr) return {};
  SASourceHandle h = SetPan(audio->PlayLoop(effect, source), pan);
  // Assigned rather than multiplied in, so calling this every frame does not compound it and a
  // running loop follows the screen fade.
  if (SASource* s = h.Get()) s->VolumeMultiplier = levelLoadingVolume;
  return h;
}

SASourceHandle AudioManager::PlayLoop(SALoop* effect, const SASourceHandle& source,
                                      const STTouch* touch) {
  return PlayLoop(effect, source, TouchPan(touch));
}

SASourceHandle AudioManager::PlayLoop(SALoop* effect, const SASourceHandle& source,
                                      const engine::Vector3& pos) {
  if (effect == nullptr) return {};
  return PlayLoop(effect, source, WorldPan(pos));
}

}  // namespace zanthe
