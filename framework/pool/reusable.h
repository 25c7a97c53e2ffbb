#pragma once
// Pooled items carry a retain count; an item whose count is 0 may be taken back by its pool.
#include <functional>

namespace zanthe {

class IReusable {
 public:
  virtual ~IReusable() = default;
  // Called when the pool takes the item back.
  virtual void PrepareForRecycle() = 0;
  virtual void Unretain() = 0;
  virtual void Retain() = 0;
  virtual int GetRetainCount() const = 0;
};

// The counting part; items still say how they get ready for reuse.
class Reusable : public IReusable {
 public:
  void Unretain() override { --_retainCount; }
  void Retain() override { ++_retainCount; }
  int GetRetainCount() const override { return _retainCount; }

 private:
  int _retainCount = 0;
};

// Marker of pools.
class IReusePool {
 public:
  virtual ~IReusePool() = default;
};

struct RetainCount {
  int count = 0;
  IReusePool* pool = nullptr;
};

// A pool's factory: a new item. For plain items the pool takes ownership of what it returns;
// engine objects stay owned by their scene.
template <class T>
using InitReusableDelegate = std::function<T*()>;

}  // namespace zanthe
