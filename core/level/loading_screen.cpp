/*
 * Runs the loading icon as a small timed state machine. Showing only stamps the time and sets
 * flags; the update of each frame then waits out the delay, fades the icon in and, once the target
 * flag drops, fades it out and closes the screen. Closing draws the icon for the next load and
 * requests it in the background, ahead of need. The target flag holds what the caller wants, while
 * the active flag stays up until the fade out has ended.
 */
#include "core/level/loading_screen.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/render/shader.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_asset.h"

namespace zanthe {

LoadingScreen* LoadingScreen::Instance() {
  if (LoadingScreen* s = _instance.Get()) return s;
  auto* prefab = engine::Resources::Load<engine::Template>("LoadingScreen/LoadingScreen");
  if (prefab == nullptr) {
    engine::Debug::LogError("Loading Screen prefab not found");
    return nullptr;
  }
  engine::GameObject* object = engine::Instantiate(prefab);
  if (object == nullptr) return nullptr;
  LoadingScreen* screen = object->GetComponentInChildren<LoadingScreen>(true);
  _instance = screen;
  return screen;
}

void LoadingScreen::Awake() {
  engine::Runtime::Current().DontDestroyOnLoad(gameObject());
  _instance = this;
  _invertColorID = engine::Shader::PropertyToID("_Invert");
  _startColorID = engine::Shader::PropertyToID("_StartColor");
  _progressID = engine::Shader::PropertyToID("_Progress");
}

// The type is drawn before the entry, so types weigh the same however many entries they have: with
// three Kitchen entries and one Basement entry, the Basement one comes up 1 time in 4 and each
// Kitchen one 1 time in 12.
const LoadingScreen::LoadingAnimationData* LoadingScreen::GetAnimationData() const {
  return GetAnimationData(_loadingIconTypes[engine::Random::Range(0, 4)]);
}

// The result points into loadingAnimationsData, so it must not be kept across a change of that
// list.
const LoadingScreen::LoadingAnimationData* LoadingScreen::GetAnimationData(LoadingAnimationIconType iconType) const {
  std::vector<const LoadingAnimationData*> ofType;
  for (const auto& d : loadingAnimationsData) {
    if (d.iconType == iconType) ofType.push_back(&d);
  }
  if (ofType.empty()) return nullptr;
  return ofType[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ofType.size())))];
}

void LoadingScreen::LoadNextAnimation() {
  const LoadingAnimationData* next = GetAnimationData();
  if (next == nullptr) return;  // no icon entry: the screen runs without an icon
  // The same entry drawn again keeps the icon that is already there.
  if (_currentData && *_currentData == *next) return;
  _currentData = *next;
  if (engine::SpriteRenderer* sprite = _loadingAnimationSprite.Get()) engine::Object::Destroy(sprite->gameObject());
  // With no sprite, AdvanceAnimation starts no fade until TakeLoadedIcon has put the new one in
  // place.
  _loadingAnimationSprite.Reset();
  if (!_animationRequest) _animationRequest = engine::Resources::LoadAsync<engine::Template>(next->PrefabPath);
}

void LoadingScreen::ShowLoadingScreen(bool isWhite) {
  _isWhite = isWhite;
  _animationTime = 0.0f;
  _loadingScreenShowTimeStamp = engine::Time::time();
  _loadingScreenActiveTarget = true;
  _loadingScreenActive = true;
  _completedFade = false;
  _fadeStarted = false;
  if (_currentData) ApplyIconLook();
}

void LoadingScreen::ApplyIconLook() {
  engine::SpriteRenderer* sprite = _loadingAnimationSprite.Get();
  if (sprite == nullptr) return;
  SetWhite();
  if (engine::Material* m = sprite->material()) m->SetFloat(_progressID, 0.0f);
}

void LoadingScreen::SetWhite() {
  engine::SpriteRenderer* sprite = _loadingAnimationSprite.Get();
  if (sprite == nullptr) return;
  engine::Material* m = sprite->material();
  if (m == nullptr) return;
  m->SetFloat(_invertColorID, _isWhite ? 0.0f : 1.0f);
  m->SetColor(_startColorID, _isWhite ? engine::Color::White() : engine::Color::Black());
}

void LoadingScreen::Update() {
  if (_loadingScreenActive) AdvanceAnimation(engine::Time::deltaTime());
  TakeLoadedIcon();
}

void LoadingScreen::AdvanceAnimation(float dt) {
  const float now = engine::Time::time();
  engine::SpriteRenderer* sprite = _loadingAnimationSprite.Get();
  // With the default times, a 0.3 s load never starts a fade and closes at once. After a 0.6 s
  // load, an icon that began to fade in at 0.5 s stays until 2.5 s and is gone at about 2.7 s.
  const bool hiding = !_loadingScreenActiveTarget &&
                      (!_fadeStarted || (_completedFade && now - _fadeStartedTimeStamp > _LOADING_MIN_TIME));
  if (hiding) {
    _animationTime = engine::Mathf::Clamp01(_animationTime - dt / loadingFadeTime);
    if (_animationTime == 0.0f) {
      HideLoadingScreenCompleted();
      // Must leave here: completing the hide may have destroyed the icon that the local sprite
      // still points to.
      return;
    }
  } else if (now - _loadingScreenShowTimeStamp > loadingScreenDelay && sprite != nullptr) {
    // Reached only with an icon present. Without one _fadeStarted stays false, so a hide is not
    // held up by the minimum time.
    if (!_fadeStarted) {
      _fadeStarted = true;
      _fadeStartedTimeStamp = now;
    }
    _animationTime = engine::Mathf::Clamp01(_animationTime + dt / loadingFadeTime);
    if (_animationTime >= 1.0f) _completedFade = true;
  }
  if (sprite != nullptr) {
    const float progress = loadingFade.Evaluate(_animationTime);
    if (engine::Material* m = sprite->material()) m->SetFloat(_progressID, progress);
    if (engine::Transform* at = animationLocation.Get()) at->gameObject()->SetActive(progress != 0.0f);
  }
}

void LoadingScreen::TakeLoadedIcon() {
  if (!_animationRequest || !_animationRequest->isDone()) return;
  auto* prefab = _animationRequest->Get<engine::Template>();
  _animationRequest.reset();
  engine::Transform* at = animationLocation.Get();
  if (prefab == nullptr || at == nullptr) return;
  engine::GameObject* icon = engine::Instantiate(prefab, at->position(), at->rotation(), nullptr);
  if (icon == nullptr) return;
  icon->transform()->SetParent(at, true);
  // Set after parenting, so that the scale of one is relative to the anchor.
  icon->transform()->SetLocalScale(engine::Vector3::One());
  _loadingAnimationSprite = icon->GetComponentInChildren<engine::SpriteRenderer>(true);
  // An icon that arrives while the screen is up missed the look set by ShowLoadingScreen.
  if (_loadingScreenActive) ApplyIconLook();
}

void LoadingScreen::HideLoadingScreenCompleted() {
  if (engine::Transform* at = animationLocation.Get()) at->gameObject()->SetActive(false);
  _animationTime = -1.0f;
  _loadingScreenActive = false;
  LoadNextAnimation();
}

}  // namespace zanthe
