#pragma once
// The scene's touch dispatcher. Each frame a touch source turns the engine's touches into pooled
// records, and the frame's list goes to every listener, highest priority first; a listener claims
// a touch by setting its Used flag. Listeners are bound methods: one whose object is gone is
// dropped instead of called.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/loop/routine.h"
#include "engine/render/camera.h"
#include "framework/behaviour/single_behaviour.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

class SimplyTouch : public SingleBehaviour<SimplyTouch> {
  ENGINE_OBJECT(SimplyTouch, engine::Behaviour)

 public:
  using TouchList = std::vector<STTouch*>;
  using OnTouchDelegate = engine::BoundMethod<void(TouchList&)>;
  using TouchCondition = std::function<bool(const STTouch&)>;

  struct TouchDelegate {
    OnTouchDelegate Delegate;
    int Priority = 0;
  };

  // The touch source.
  class TouchProxy {
   public:
    virtual ~TouchProxy() = default;
    // Reports this frame's touches; true when it reported at least one.
    virtual bool Update() = 0;
    virtual void ReleaseAllTouches() = 0;
  };

  bool ForceTouchMode = false;
  // Editor-set camera used for every touch ray.
  engine::Handle<engine::Camera> MainCamera;

  template <class V>
  void Visit(V& v) {
    v("ForceTouchMode", ForceTouchMode);
    v("MainCamera", MainCamera);
  }

  // Ignored when an equal delegate is registered; otherwise kept sorted by priority, highest
  // first (equal priorities keep their registration order).
  void AddTouchDelegate(const OnTouchDelegate& dg, int priority);
  bool RemoveTouchDelegate(const OnTouchDelegate& dg);
  int GetIndexOfTouchDelegate(const OnTouchDelegate& dg) const;
  void SubmitTouch(STTouch* touch) { activeTouch_.push_back(touch); }
  void ReleaseAll() { releaseAll_ = true; }
  void Deactivate();
  void Reactivate() { running_ = true; }
  bool IsRunning() const { return running_; }
  bool IsReleasingTouches() const { return isReleasingTouches_; }
  const TouchList& activeTouch() const { return activeTouch_; }
  const std::vector<TouchDelegate>& touchDelegates() const { return touchDelegates_; }

  // First record in the given state, unclaimed unless useUsedTouches, passing condition if given.
  static STTouch* FilterTouch(const TouchList& list, STTouchState state, const TouchCondition& condition,
                              bool useUsedTouches);
  static STTouch* FilterTouch(const TouchList& list, const TouchCondition& condition, bool useUsedTouches);
  static STTouch* FilterTouch(const TouchList& list, STTouchState state, bool useUsedTouches);
  STTouch* FilterTouch(STTouchState state, const TouchCondition& condition, bool useUsedTouches) const;
  STTouch* FilterTouch(STTouchState state, bool useUsedTouches) const;

  // The world point under a screen point on the plane of world depth z, through MainCamera.
  static engine::Vector3 ScreenPositionAtZ(const engine::Vector3& touchPos, float z);
  // Where the MainCamera ray through the point meets the plane z = const.
  static engine::Vector3 ScreenPositionAtZPerspective(const engine::Vector3& touchPos, float z);
  // The dispatcher's camera, or the scene's main camera when it has none.
  static const engine::Camera* TouchCamera(const engine::Camera* preferred = nullptr);

  // For tests: replace the source the start routine chose.
  void SetProxy(std::unique_ptr<TouchProxy> proxy) { proxy_ = std::move(proxy); }
  TouchProxy* proxy() const { return proxy_.get(); }
  bool started() const { return started_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine StartWhenReady();
  void CallListeners();
  void CarryOutReleaseAll();

  std::unique_ptr<TouchProxy> proxy_;
  TouchList activeTouch_;
  std::vector<TouchDelegate> touchDelegates_;
  bool started_ = false;
  bool running_ = false;
  bool releaseAll_ = false;
  bool isReleasingTouches_ = false;
};

// The touch-screen source: 100 pooled records, recycled at the end of the frame they end in.
class STTouchProxy : public SimplyTouch::TouchProxy {
 public:
  explicit STTouchProxy(SimplyTouch* st);
  bool Update() override;
  void ReleaseAllTouches() override;

  static constexpr int kPoolSize = 100;

 private:
  STTouch* FindDown(int fingerId) const;

  SimplyTouch* st_;
  std::vector<std::unique_ptr<STTouch>> records_;
  std::vector<STTouch*> touchPool_;  // a stack
  std::vector<STTouch*> touchList_;  // fingers that are down
};

// The desktop source reports nothing, by design.
class STMouseProxy : public SimplyTouch::TouchProxy {
 public:
  bool Update() override { return false; }
  void ReleaseAllTouches() override {
    for (STTouch* t : {&mouseTouch1, &mouseTouch2, &mouseTouch3, &holdTouch}) t->State = STTouchState::Release;
  }
  STTouch mouseTouch1, mouseTouch2, mouseTouch3, holdTouch;
};

}  // namespace zanthe
