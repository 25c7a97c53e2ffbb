#pragma once
// A screen button driven by its owner: the owner listens to the dispatcher, asks the button
// whether a touch hits it and tells it when it is pressed, entered, left and released. The
// button answers with its legacy clips, cross-faded; missing clips are skipped.
#include <string>

#include "engine/animation/animation.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

class UiButton : public MasterBehaviour {
  ENGINE_OBJECT(UiButton, MasterBehaviour)

 public:
  float fadeLength = 0.2f;  // seconds
  bool hideOnStart = false;
  bool visible = false;
  bool onButton = false;
  // Looked up when the button wakes; the editor may preset the collider, animation and renderer.
  engine::Handle<engine::Collider> ccCollider;
  engine::Handle<engine::Animation> ccAnimation;
  engine::Handle<engine::GameObject> ccGameObject;
  engine::Handle<engine::Renderer> ccRenderer;
  engine::Handle<engine::Transform> graphicsTransform;
  bool isPressed = false;
  // Whether entering and leaving play the press and release-outside clips.
  bool _animationsPlayOnLogicChange = false;
  // A touch an owner may park on the button; not owned.
  STTouch* touch = nullptr;

  static inline const std::string _pressAnimation = "ButtonPressAnimation";
  static inline const std::string _releaseAnimation = "ButtonReleaseAnimation";
  static inline const std::string _releaseOutsideAnimation = "ButtonReleaseOutsideAnimation";

  template <class V>
  void Visit(V& v) {
    v("fadeLength", fadeLength);
    v("hideOnStart", hideOnStart);
    v("ccCollider", ccCollider);
    v("ccAnimation", ccAnimation);
    v("ccRenderer", ccRenderer);
  }

  // Plays `animationClipName` at once; `touch` is not used.
  virtual void Press(const std::string& animationClipName, STTouch* touch);
  // `activate` is not used.
  virtual void Press(bool playAnimation, bool activate);
  virtual void Release(bool playAnimation);
  virtual void Release(const std::string& animationClipName);
  virtual void ReleaseOutside(const std::string& animationClipName);
  virtual void ReleaseOutside(bool playAnimation);
  // A text literal would otherwise pick the bool forms.
  void Press(const char* clip, STTouch* t) { Press(std::string(clip), t); }
  void Release(const char* clip) { Release(std::string(clip)); }
  void ReleaseOutside(const char* clip) { ReleaseOutside(std::string(clip)); }

  virtual bool IsPressed() const { return isPressed; }
  // Sets the named clip's time (seconds) and plays it.
  virtual void SetAnimation(const std::string& animationName, float animationTime);
  virtual bool RaycastTouch(const STTouch& t, const engine::Camera* camera) const;
  // Whether the ray of `camera` (the dispatcher's when null) through the touch hits ccCollider
  // within 100 units; never while a touch is parked and ignoreIfHasOne, nor without a collider.
  virtual bool InterestedInTouch(const STTouch& t, bool ignoreIfHasOne, const engine::Camera* camera) const;
  // Drops the parked touch once it reads Release.
  virtual void UpdateTouch();
  virtual void TakeTouch(STTouch* t) { touch = t; }
  virtual void ReleaseTouch() { touch = nullptr; }
  virtual bool Compare(const engine::Collider* other) const { return other != nullptr && other == ccCollider.Get(); }
  virtual void Show() { visible = true; }
  virtual void Hide() { visible = false; }
  virtual void OnOut();
  virtual void OnIn();
  // Turns edges of `onButton` into OnIn / OnOut; true when the button is not visible.
  virtual bool UpdateOnButton(bool onButton);

  // Shows or hides every renderer of the button (the scene interface's back-button switch).
  void SetRendered(bool rendered);

  void Setup() override;

 protected:
  void Awake() override;
  // Only when the animation component has a clip of that name.
  void CrossFadeClip(const std::string& clip);

 private:
  void EndPressWithClip(const std::string& clip);
};

}  // namespace zanthe
