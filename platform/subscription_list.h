#pragma once
// A list of call-backs that any of them may change while it is being called: each change swaps
// in a new copy, and a call runs over the copy it started with. So a subscriber added during a
// call is first called on the next one, and one removed during a call still gets this one. The
// lock is held only to read or replace the list, never during a call.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zanthe {

template <class... Args>
class SubscriptionList {
 public:
  using Callback = std::function<void(Args...)>;
  // Names one subscription for Remove; 0 is never given out.
  using Token = std::uint64_t;

  // An empty call-back is not added (token 0).
  Token Add(Callback callback) {
    if (!callback) return 0;
    const Token token = next_.fetch_add(1);
    Swap([&](Entries& entries) {
      entries.push_back({token, callback});
      return true;
    });
    return token;
  }

  // False when no subscription has this token.
  bool Remove(Token token) {
    return Swap([&](Entries& entries) {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->token != token) continue;
        entries.erase(it);
        return true;
      }
      return false;
    });
  }

  bool empty() const { return Snapshot()->empty(); }
  std::size_t size() const { return Snapshot()->size(); }

  void Invoke(Args... args) const {
    const std::shared_ptr<const Entries> snapshot = Snapshot();
    for (const Entry& e : *snapshot) e.callback(args...);
  }

 private:
  struct Entry {
    Token token;
    Callback callback;
  };
  using Entries = std::vector<Entry>;

  std::shared_ptr<const Entries> Snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  // The edited copy replaces the list it was made from.
  template <class Edit>
  bool Swap(Edit edit) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<Entries>(*entries_);
    if (!edit(*next)) return false;
    entries_ = std::move(next);
    return true;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
  std::atomic<Token> next_{1};
};

}  // namespace zanthe
