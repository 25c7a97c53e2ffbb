/*
 * Keeps the touch listeners sorted by priority and hands them, frame by frame, the records that a
 * touch source has submitted. Update empties the list, lets the source fill it through SubmitTouch
 * and passes it to the listeners, which share the records and so see each other's Used flags. A
 * request to release everything is only noted in a flag and carried out at the end of Update. The
 * touch-screen source recycles a fixed pool of records and tracks which fingers are down.
 */
#include "kits/touch/simply_touch.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/platform/input.h"
#include "engine/platform/system_info.h"

namespace zanthe {

// ---- registration ---------------------------------------------------------------------------

void SimplyTouch::AddTouchDelegate(const OnTouchDelegate& dg, int priority) {
  // A second registration of an equal delegate changes nothing, not even its priority.
  if (GetIndexOfTouchDelegate(dg) >= 0) return;
  // After every listener of the same or a higher priority: equal priorities keep their order.
  auto at = std::upper_bound(touchDelegates_.begin(), touchDelegates_.end(), priority,
                             [](int p, const TouchDelegate& d) { return p > d.Priority; });
  // With priorities 10, 7 and 3 listed, a new 7 is not above 10 or the old 7 but is above 3, so it
  // goes between the old 7 and the 3.
  touchDelegates_.insert(at, {dg, priority});
}

bool SimplyTouch::RemoveTouchDelegate(const OnTouchDelegate& dg) {
  const int i = GetIndexOfTouchDelegate(dg);
  if (i < 0) return false;
  touchDelegates_.erase(touchDelegates_.begin() + i);
  return true;
}

int SimplyTouch::GetIndexOfTouchDelegate(const OnTouchDelegate& dg) const {
  for (std::size_t i = 0; i < touchDelegates_.size(); ++i) {
    if (touchDelegates_[i].Delegate == dg) return static_cast<int>(i);
  }
  return -1;
}

// Update checks the release request outside its running_ test, so the touches are still released
// after polling has stopped.
void SimplyTouch::Deactivate() {
  running_ = false;
  releaseAll_ = true;
}

// ---- filters --------------------------------------------------------------------------------

STTouch* SimplyTouch::FilterTouch(const TouchList& list, STTouchState state, const TouchCondition& condition,
                                  bool useUsedTouches) {
  for (STTouch* t : list) {
    if (t->State != state || (t->Used && !useUsedTouches)) continue;
    if (!condition || condition(*t)) return t;
  }
  return nullptr;
}

STTouch* SimplyTouch::FilterTouch(const TouchList& list, const TouchCondition& condition, bool useUsedTouches) {
  // With no state to go by, an empty condition finds nothing, whereas the overload with a state
  // then accepts the first match.
  if (!condition) return nullptr;
  for (STTouch* t : list) {
    if ((!t->Used || useUsedTouches) && condition(*t)) return t;
  }
  return nullptr;
}

STTouch* SimplyTouch::FilterTouch(const TouchList& list, STTouchState state, bool useUsedTouches) {
  return FilterTouch(list, state, TouchCondition(), useUsedTouches);
}

STTouch* SimplyTouch::FilterTouch(STTouchState state, const TouchCondition& condition, bool useUsedTouches) const {
  return FilterTouch(activeTouch_, state, condition, useUsedTouches);
}

STTouch* SimplyTouch::FilterTouch(STTouchState state, bool useUsedTouches) const {
  return FilterTouch(activeTouch_, state, TouchCondition(), useUsedTouches);
}

// ---- frame ----------------------------------------------------------------------------------

void SimplyTouch::Awake() {
  activeTouch_.clear();
  touchDelegates_.clear();
}

void SimplyTouch::Start() { StartRoutine(StartWhenReady(), "StartWhenReady"); }

engine::Routine SimplyTouch::StartWhenReady() {
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  started_ = true;
  running_ = true;
  if (proxy_) co_return;  // a test put its own source in
  const engine::DeviceType kind = engine::SystemInfo::deviceType();
  // ForceTouchMode picks the touch source on any device. A device that is neither handheld nor
  // desktop gets no source.
  if (ForceTouchMode || kind == engine::DeviceType::Handheld) {
    proxy_ = std::make_unique<STTouchProxy>(this);
  } else if (kind == engine::DeviceType::Desktop) {
    proxy_ = std::make_unique<STMouseProxy>();
  }
}

void SimplyTouch::CallListeners() {
  // Count and list re-read before every call: changes by a listener apply in this pass.
  for (std::size_t i = 0; i < touchDelegates_.size(); ++i) {
    // Copied, because the listener may add or remove entries during the call and so move or free
    // the one at i.
    const OnTouchDelegate dg = touchDelegates_[i].Delegate;
    if (!dg.Invoke(activeTouch_)) {
      // The listener's object is gone: drop it rather than call into it.
      const int at = GetIndexOfTouchDelegate(dg);
      if (at >= 0) {
        touchDelegates_.erase(touchDelegates_.begin() + at);
        // Erasing at or before i shifts the next listener down to i, so i steps back to meet the
        // loop's increment. At i = 0 the unsigned value wraps round and the increment brings it
        // back to 0.
        if (static_cast<std::size_t>(at) <= i) --i;
      }
    }
  }
}

void SimplyTouch::Update() {
  if (!started_) return;
  if (running_) {
    activeTouch_.clear();
    if (proxy_ && proxy_->Update()) {
      // The engine's UI event system is not part of this host, so no selected UI object can
      // hold the touches back here.
      CallListeners();
    }
  }
  if (releaseAll_) CarryOutReleaseAll();
}

void SimplyTouch::CarryOutReleaseAll() {
  isReleasingTouches_ = true;
  if (proxy_) {
    // This changes the records' State but submits nothing: the listeners get the list as it
    // stands, where a finger still held down now shows Release.
    proxy_->ReleaseAllTouches();
    CallListeners();
  }
  isReleasingTouches_ = false;
  activeTouch_ = TouchList();
  releaseAll_ = false;
}

void SimplyTouch::OnApplicationPause(bool paused) {
  if (paused) releaseAll_ = true;
}

// ---- touch-screen source --------------------------------------------------------------------

STTouchProxy::STTouchProxy(SimplyTouch* st) : st_(st) {
  records_.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    records_.push_back(std::make_unique<STTouch>());
    // records_ owns the records as long as the proxy lives, so the raw pointers stay valid while
    // records move between pool and list.
    touchPool_.push_back(records_.back().get());
  }
}

STTouch* STTouchProxy::FindDown(int fingerId) const {
  for (STTouch* t : touchList_) {
    if (t->Index == fingerId) return t;
  }
  return nullptr;
}

bool STTouchProxy::Update() {
  const auto& touches = engine::Input::touches();
  if (touches.empty()) return false;
  bool reported = false;
  std::vector<STTouch*> ended;
  for (const engine::Touch& et : touches) {
    STTouch* t = nullptr;
    switch (et.phase) {
      case engine::TouchPhase::Began:
        // With all 100 records in use the finger is dropped, and its later phases find no record
        // and are skipped too.
        if (touchPool_.empty()) continue;
        t = touchPool_.back();
        touchPool_.pop_back();
        touchList_.push_back(t);
        t->Index = et.fingerId;
        ++t->Generation;
        t->UserData.reset();
        t->State = STTouchState::Press;
        t->FramesDown = 0;
        t->Used = false;
        t->StartPosition = t->PrevPosition = et.position;
        t->StartTime = engine::Time::time();
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        t = FindDown(et.fingerId);
        if (t == nullptr) continue;
        t->State = STTouchState::Hold;
        ++t->FramesDown;
        // Must come before Position is overwritten below, or the movement since the last report
        // would be lost.
        t->PrevPosition = t->Position;
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        t = FindDown(et.fingerId);
        if (t == nullptr) continue;
        t->State = STTouchState::Release;
        std::erase(touchList_, t);
        ended.push_back(t);
        break;
    }
    t->Position = et.position;
    st_->SubmitTouch(t);
    reported = true;
  }
  // Back to the pool only now, so a record released this frame is not reused this frame.
  for (STTouch* t : ended) touchPool_.push_back(t);
  return reported;
}

void STTouchProxy::ReleaseAllTouches() {
  for (STTouch* t : touchList_) {
    t->State = STTouchState::Release;
    touchPool_.push_back(t);
  }
  touchList_.clear();
}

}  // namespace zanthe
