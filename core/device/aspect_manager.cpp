/*
 * Turns the screen's shape into one value and applies it to the objects that signed up.
 * Positioners sign up in Setup and filters in Start, and each adjusts itself once at that point.
 * After that, Tick calls them again only when the aspect or the debug value has changed.
 * Positioners ask the manager for the value, while filters measure the screen themselves.
 */
#include "core/device/aspect_manager.h"

#include "core/game/game.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"

namespace zanthe {

// A 16:9 screen has aspect 1.7778, which gives 0.4445 / 0.7667, about 0.58.
float AspectManager::AspectValue(float aspect) {
  return engine::Mathf::Clamp01((aspect - _minAspect) / (_maxAspect - _minAspect));
}

// Without a camera the screen size is used, and a height of 0 falls back to the narrowest aspect,
// so the value becomes 0.
float AspectManager::CameraAspect() const {
  if (const engine::Camera* cam = mainCamera.Get()) return cam->aspect();
  const int h = engine::Screen::height();
  return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : _minAspect;
}

// A changed aspect overwrites debugRange even in debug mode, so a value set by hand lasts until
// the next change of shape.
float AspectManager::GetAspectRangeValue() {
  const float aspect = CameraAspect();
  if (aspect != _cameraAspect) {
    _cameraAspect = aspect;
    debugRange = AspectValue(aspect);
  }
  return useDebug ? debugRange : AspectValue(aspect);
}

void AspectManager::AssignAspectPositioner(AspectRatioPositioner* positioner) { _aspectPositioners.emplace_back(positioner); }
void AspectManager::AssignAspectFilter(AspectRatioFilter* filter) { _aspectFilters.emplace_back(filter); }

void AspectManager::Init() {
  if (!engine::Application::isPlaying()) return;
  _cameraAspect = CameraAspect();
  debugRange = _prevDebugRange = AspectValue(_cameraAspect);
}

void AspectManager::Tick() {
  if (_aspectPositioners.empty() && _aspectFilters.empty()) return;
  if (engine::Camera* cam = mainCamera.Get()) cam->ResetAspect();
  const float aspect = CameraAspect();
  if (aspect == _cameraAspect && (!useDebug || debugRange == _prevDebugRange)) return;
  // Stores the new aspect even when only filters are listed, since they do not call this
  // themselves; otherwise the change would be seen again on every tick.
  GetAspectRangeValue();
  for (auto& p : _aspectPositioners) {
    if (AspectRatioPositioner* positioner = p.Get()) positioner->DoTransformAdjustment();
  }
  for (auto& f : _aspectFilters) {
    if (AspectRatioFilter* filter = f.Get()) filter->UpdateFilter();
  }
  _prevDebugRange = debugRange;
}

// ---- positioner -----------------------------------------------------------------------------

void AspectRatioPositioner::AspectTransform::Init(engine::Transform* transform) {
  _thisTransform = transform;
  _minPosition = transform->position();
  _minScale = transform->localScale();
  _minRotation = transform->rotation();
}

// Starts from the stored position rather than the current one, so repeated calls do not add up:
// from x = 2 to x = 6, a value of 0.5 gives 4 each time.
void AspectRatioPositioner::AspectTransform::SetAspectPosition(float value) {
  engine::Transform* t = _thisTransform.Get();
  engine::Transform* max = maxTransform.Get();
  if (t == nullptr || max == nullptr) return;
  t->SetPosition(_minPosition + (max->position() - _minPosition) * engine::Mathf::Clamp01(value));
}

void AspectRatioPositioner::AspectTransform::SetAspectScale(float value) {
  engine::Transform* t = _thisTransform.Get();
  engine::Transform* max = maxTransform.Get();
  if (t == nullptr || max == nullptr) return;
  t->SetLocalScale(_minScale + (max->localScale() - _minScale) * engine::Mathf::Clamp01(value));
}

void AspectRatioPositioner::AspectTransform::SetAspectRotation(float value) {
  engine::Transform* t = _thisTransform.Get();
  engine::Transform* max = maxTransform.Get();
  if (t == nullptr || max == nullptr) return;
  t->SetRotation(engine::Quaternion::Lerp(_minRotation, max->rotation(), engine::Mathf::Clamp01(value)));
}

void AspectRatioPositioner::Init() {
  if (!engine::Application::isPlaying()) return;
  if (Game* game = Game::Instance()) _aspectManager = game->aspectManager;
  aspectTransform.Init(transform());
}

void AspectRatioPositioner::Setup() {
  if (AspectManager* m = _aspectManager.Get()) m->AssignAspectPositioner(this);
  DoTransformAdjustment();
}

void AspectRatioPositioner::DoTransformAdjustment() {
  AspectManager* m = _aspectManager.Get();
  if (m == nullptr) return;
  const float v = m->GetAspectRangeValue();
  if (aspectTransform.useAspectPosition) aspectTransform.SetAspectPosition(v);
  if (aspectTransform.useAspectScale) aspectTransform.SetAspectScale(v);
  if (aspectTransform.useAspectRotation) aspectTransform.SetAspectRotation(v);
}

// ---- filter ---------------------------------------------------------------------------------

AspectRatioFilter::AspectType AspectRatioFilter::ScreenType() {
  // A height of 0 gives ratio 0 and so counts as iPad. A 4:3 screen (1.333) is iPad and a 3:2
  // screen (1.5) is iPhone.
  const int h = engine::Screen::height();
  const float ratio = h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 0.0f;
  return ratio < 1.4666667f ? AspectType::iPad : AspectType::iPhone;
}

// An object with type None is hidden on every screen. The manager makes the later calls, so a
// hidden object can be shown again when the shape changes.
void AspectRatioFilter::UpdateFilter() { gameObject()->SetActive(aspect != AspectType::None && aspect == ScreenType()); }

void AspectRatioFilter::Start() {
  if (Game* game = Game::Instance()) {
    if (AspectManager* m = game->aspectManager.Get()) m->AssignAspectFilter(this);
  }
  UpdateFilter();
}

}  // namespace zanthe
