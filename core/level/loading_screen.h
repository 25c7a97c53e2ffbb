#pragma once
// The one loading screen of the process, made from the resource "LoadingScreen/LoadingScreen"
// and kept across scene loads. It shows a room icon only for loads longer than half a second,
// and then keeps it for at least two seconds, so short loads show nothing and long ones do not
// flash.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"

namespace zanthe {

class LoadingScreen : public engine::Behaviour {
  ENGINE_OBJECT(LoadingScreen, engine::Behaviour)

 public:
  enum class LoadingAnimationIconType : int { Laboratory = 0, Kitchen = 1, TopFloor = 2, Basement = 3 };

  struct LoadingAnimationData {
    LoadingAnimationIconType iconType = LoadingAnimationIconType::Laboratory;
    std::string PrefabPath;
    template <class V>
    void Visit(V& v) {
      v("iconType", iconType);
      v("PrefabPath", PrefabPath);
    }
    bool operator==(const LoadingAnimationData&) const = default;
  };

  engine::Handle<engine::Camera> loadingScreenCamera;
  engine::Handle<engine::Transform> animationLocation;
  engine::AnimationCurve loadingFade;
  float loadingFadeTime = 0.2f;     // seconds, icon fade in and out
  float loadingScreenDelay = 0.5f;  // seconds before the icon starts to fade in
  std::vector<LoadingAnimationData> loadingAnimationsData;

  static constexpr float _LOADING_MIN_TIME = 2.0f;

  template <class V>
  void Visit(V& v) {
    v("loadingScreenCamera", loadingScreenCamera);
    v("animationLocation", animationLocation);
    v("loadingFade", loadingFade);
    v("loadingFadeTime", loadingFadeTime);
    v("loadingScreenDelay", loadingScreenDelay);
    v("loadingAnimationsData", loadingAnimationsData);
  }

  // Created on first use; none (error logged) when the resource is missing.
  static LoadingScreen* Instance();

  void ShowLoadingScreen(bool isWhite);
  void HideLoadingScreen() { _loadingScreenActiveTarget = false; }
  bool IsActive() const { return _loadingScreenActive; }
  bool IsTargetActive() const { return _loadingScreenActiveTarget; }
  // The level manager lets go of the screen through this flag.
  void SetTargetActive(bool active) { _loadingScreenActiveTarget = active; }

  // A random room type, then a random entry of that type; none when there is none.
  const LoadingAnimationData* GetAnimationData() const;
  const LoadingAnimationData* GetAnimationData(LoadingAnimationIconType iconType) const;
  void LoadNextAnimation();
  void SetWhite();
  void HideLoadingScreenCompleted();

  float animationTime() const { return _animationTime; }
  engine::SpriteRenderer* iconSprite() const { return _loadingAnimationSprite.Get(); }

 protected:
  void Awake() override;
  void Start() override { LoadNextAnimation(); }
  void Update() override;

 private:
  void AdvanceAnimation(float dt);
  void TakeLoadedIcon();
  void ApplyIconLook();

  static inline engine::Handle<LoadingScreen> _instance;

  engine::Handle<engine::SpriteRenderer> _loadingAnimationSprite;
  std::shared_ptr<engine::ResourceRequest> _animationRequest;
  std::optional<LoadingAnimationData> _currentData;
  int _invertColorID = 0, _startColorID = 0, _progressID = 0;
  bool _isWhite = true;
  bool _loadingScreenActiveTarget = false;
  bool _loadingScreenActive = false;
  bool _completedFade = false;
  bool _fadeStarted = false;
  float _fadeStartedTimeStamp = 0.0f;
  float _loadingScreenShowTimeStamp = 0.0f;
  float _animationTime = -1.0f;
  static constexpr LoadingAnimationIconType _loadingIconTypes[4] = {
      LoadingAnimationIconType::Basement, LoadingAnimationIconType::Kitchen, LoadingAnimationIconType::Laboratory,
      LoadingAnimationIconType::TopFloor};
};

ENGINE_ENUM_NAMES(LoadingScreen::LoadingAnimationIconType, {LoadingScreen::LoadingAnimationIconType::Laboratory, "Laboratory"},
                  {LoadingScreen::LoadingAnimationIconType::Kitchen, "Kitchen"},
                  {LoadingScreen::LoadingAnimationIconType::TopFloor, "TopFloor"},
                  {LoadingScreen::LoadingAnimationIconType::Basement, "Basement"})

}  // namespace zanthe
