#pragma once
// Multicast events with immediate delivery. Safe against change during invocation:
// listeners added while invoking are first called by the next Invoke; listeners removed
// while invoking are not called again, even later in the same pass.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Listener listener) {
    entries_.push_back({nextId_, std::move(listener), true});
    return nextId_++;
  }
  // Returns false when no listener had this id.
  bool Remove(Id id) {
    for (auto& e : entries_) {
      if (e.id == id && e.alive) {
        e.alive = false;
        Compact();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e.alive = false;
    Compact();
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.alive ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (entries_[i].alive) entries_[i].fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    Id id;
    Listener fn;
    bool alive;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
  }

  std::deque<Entry> entries_;  // deque: references stay valid while listeners add listeners
  Id nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
