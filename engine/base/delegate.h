#pragma once
// Bound delegates: a weak target plus a member function, equal when both match.
// A delegate whose target is gone does nothing and reports it.
#include <algorithm>
#include <vector>

#include "engine/base/object.h"

namespace engine {

template <class Sig>
class BoundMethod;

template <class R, class... Args>
class BoundMethod<R(Args...)> {
 public:
  using Thunk = R (*)(Object*, Args...);

  BoundMethod() = default;
  BoundMethod(Handle<Object> target, Thunk thunk) : target_(target), thunk_(thunk) {}

  bool IsAlive() const { return thunk_ != nullptr && target_.IsAlive(); }
  Object* target() const { return target_.Get(); }

  // Calls the method when the target is alive; returns false otherwise.
  template <class... A>
  bool Invoke(A&&... args) const {
    Object* t = target_.Get();
    if (t == nullptr || thunk_ == nullptr) return false;
    thunk_(t, std::forward<A>(args)...);
    return true;
  }

  bool operator==(const BoundMethod& other) const {
    return target_ == other.target_ && thunk_ == other.thunk_;
  }

 private:
  Handle<Object> target_;
  Thunk thunk_ = nullptr;
};

namespace detail {
template <auto Method>
struct MemberTraits;
template <class C, class R, class... Args, R (C::*Method)(Args...)>
struct MemberTraits<Method> {
  using Class = C;
  using Signature = R(Args...);
  static R Call(Object* o, Args... args) { return (static_cast<C*>(o)->*Method)(std::forward<Args>(args)...); }
};
}  // namespace detail

// Bind<&Listener::OnTouch>(this): one thunk per method, so equal binds compare equal.
template <auto Method>
auto Bind(typename detail::MemberTraits<Method>::Class* target) {
  using Traits = detail::MemberTraits<Method>;
  return BoundMethod<typename Traits::Signature>(Handle<Object>(target), &Traits::Call);
}

// An ordered list of bound delegates: adding a duplicate does nothing; dead targets are skipped
// and dropped; changes during Invoke take effect after it.
template <class... Args>
class DelegateList {
 public:
  using Delegate = BoundMethod<void(Args...)>;

  bool Add(const Delegate& d) {
    if (Contains(d)) return false;
    items_.push_back({d, true});
    return true;
  }
  bool Remove(const Delegate& d) {
    for (auto& e : items_) {
      if (e.alive && e.delegate == d) {
        e.alive = false;
        Compact();
        return true;
      }
    }
    return false;
  }
  bool Contains(const Delegate& d) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return e.alive && e.delegate == d; });
  }
  std::size_t Count() const {
    return std::count_if(items_.begin(), items_.end(), [](const Entry& e) { return e.alive && e.delegate.IsAlive(); });
  }
  void Clear() {
    for (auto& e : items_) e.alive = false;
    Compact();
  }
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!items_[i].alive) continue;
      Delegate d = items_[i].delegate;  // copy: the list may grow during the call
      if (!d.Invoke(args...)) items_[i].alive = false;
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    Delegate delegate;
    bool alive;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(items_, [](const Entry& e) { return !e.alive || !e.delegate.IsAlive(); });
  }
  std::vector<Entry> items_;
  int depth_ = 0;
};

}  // namespace engine
