#pragma once
// A pool of retain-counted items. Every acquire first releases the temporary retains made in
// earlier frames, then takes back up to three items in use whose retain count is 0, then hands
// out the most recently freed item or creates one. The pool only grows: its maximum size is
// reported, not enforced.
//
// Plain items are owned by the pool. Engine objects stay owned by their scene and are held by
// handle: one destroyed by its scene reads empty and is dropped from the pool when met.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "framework/pool/reusable.h"

namespace zanthe {

template <class T>
class ReusePool final : public IReusePool {
  static_assert(std::is_base_of_v<IReusable, T>, "pooled items implement IReusable");
  static constexpr bool kPoolOwnsItems = !std::is_base_of_v<engine::Object, T>;

 public:
  // How the pool's lists hold an item.
  using ItemRef = std::conditional_t<kPoolOwnsItems, T*, engine::Handle<T>>;

  // Creates startPoolSize items at once, all free.
  ReusePool(int startPoolSize, int maxPoolSize, InitReusableDelegate<T> initReusableDelegate = {})
      : _maxPoolSize(maxPoolSize), _initReusableDelegate(std::move(initReusableDelegate)) {
    const auto capacity = static_cast<std::size_t>(std::max(startPoolSize, 0));
    _unusedPool.reserve(capacity);
    _usedList.reserve(capacity);
    _temporaryRetains.reserve(capacity);
    for (int i = 0; i < startPoolSize; ++i) {
      if (T* item = CreateNew()) _unusedPool.push_back(item);
    }
  }
  ReusePool(const ReusePool&) = delete;
  ReusePool& operator=(const ReusePool&) = delete;

  // An item, now in use, with whatever retain count it has; null only when the factory gives
  // nothing.
  T* AcquireReusable() {
    std::lock_guard lock(_popLock);
    UnretainFrameRetained();
    AttemptRecycle(3);
    T* item = nullptr;
    while (item == nullptr && !_unusedPool.empty()) {
      item = Resolve(_unusedPool.back());
      _unusedPool.pop_back();
    }
    if (item == nullptr) item = CreateNew();
    if (item != nullptr) _usedList.push_back(item);
    return item;
  }

  // Acquired and retained once; the caller unretains it when done.
  T* GetRetainedReusable() {
    T* item = AcquireReusable();
    if (item != nullptr) item->Retain();
    return item;
  }

  // Acquired and retained until the first acquire of a later frame.
  T* GetTemporaryReusable() {
    T* item = AcquireReusable();
    if (item != nullptr) {
      item->Retain();
      _temporaryRetains.push_back(item);
    }
    return item;
  }

  // Takes the item back at once, whatever its retain count.
  void ForceRecycle(T* reusable) { Recycle(reusable); }

  // Prepares the item, removes it from the items in use and frees it. An item that is not in
  // use is left alone, so it can never be handed out twice; one being destroyed is only dropped.
  void Recycle(T* reusable) {
    if (reusable == nullptr) return;
    const auto it = std::find_if(_usedList.begin(), _usedList.end(), [reusable](const ItemRef& r) { return Holds(r, reusable); });
    if (it == _usedList.end()) return;
    const bool alive = Resolve(*it) != nullptr;
    _usedList.erase(it);
    if (!alive) return;
    reusable->PrepareForRecycle();
    _unusedPool.push_back(reusable);
  }

  T* CreateNew() {
    T* item = nullptr;
    if (_initReusableDelegate) {
      item = _initReusableDelegate();
    } else if constexpr (kPoolOwnsItems && std::is_default_constructible_v<T>) {
      item = new T();
    } else {
      engine::Debug::LogError("ReusePool: no factory to make an item");
    }
    if (item == nullptr) return nullptr;
    if constexpr (kPoolOwnsItems) _owned.emplace_back(item);
    ++_poolSize;
    return item;
  }

  // Unless done already in this frame: unretains every temporary retain once, in order.
  void UnretainFrameRetained() {
    const std::int64_t frame = engine::Time::frameCount();
    if (_temporaryRetainFrame == frame) return;
    for (const ItemRef& ref : _temporaryRetains) {
      if (T* item = Resolve(ref)) item->Unretain();
    }
    _temporaryRetains.clear();
    _temporaryRetainFrame = frame;
  }

  // Recycles items in use at retain count 0, from the oldest, until count were recycled; every
  // item is looked at once, also the one that moves into a recycled item's place. Items their
  // scene destroyed are dropped on the way, without counting.
  void AttemptRecycle(int count) {
    int recycled = 0;
    std::size_t i = 0;
    while (i < _usedList.size() && recycled < count) {
      T* item = Resolve(_usedList[i]);
      if (item == nullptr) {
        _usedList.erase(_usedList.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (item->GetRetainCount() == 0) {
        Recycle(item);
        ++recycled;
      } else {
        ++i;
      }
    }
  }

  int GetActiveCount() const { return static_cast<int>(_usedList.size()); }
  // The live list of items in use, oldest first.
  std::vector<ItemRef>& GetUsedList() { return _usedList; }

  std::string ToString() const {
    const int unused = static_cast<int>(_unusedPool.size());
    return "max: " + std::to_string(_maxPoolSize) + " currentSize " + std::to_string(_poolSize) +
           " unused: " + std::to_string(unused) + " used: " + std::to_string(_poolSize - unused);
  }

 private:
  static T* Resolve(const ItemRef& ref) {
    if constexpr (kPoolOwnsItems) {
      return ref;
    } else {
      return ref.Get();
    }
  }
  static bool Holds(const ItemRef& ref, const T* item) {
    if constexpr (kPoolOwnsItems) {
      return ref == item;
    } else {
      return ref.Refers(item);
    }
  }

  std::mutex _popLock;
  std::vector<ItemRef> _unusedPool;  // a stack: the back is the top
  std::vector<ItemRef> _usedList;
  std::vector<ItemRef> _temporaryRetains;
  std::int64_t _temporaryRetainFrame = 0;
  int _poolSize = 0;
  int _maxPoolSize = 0;
  InitReusableDelegate<T> _initReusableDelegate;
  std::vector<std::unique_ptr<T>> _owned;
};

}  // namespace zanthe
