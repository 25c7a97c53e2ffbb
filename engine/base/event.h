#pragma once
// Multicast events with immediate delivery. Safe against change during invocation:
// listeners added while invoking are first called by the next Invoke; listeners removed
// while invoking are not called again, even later in the same pass.
//
// A listener that reaches an object (a lambda capturing `this`) is added with Subscribe and
// its Subscription kept by that object, so it is removed when the object goes; Add and Remove
// by id are for listeners that reach nothing that can go first.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
// How a subscription reaches its event: owned by the event, watched by its subscriptions.
struct EventAnchor {
  void* event;
  bool (*remove)(void* event, std::uint64_t id);
};
}  // namespace detail

// Owns one listener of an Event: removes it when destroyed, reset or assigned another. Safe to
// outlive the event (it then does nothing). Move-only.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept
      : anchor_(std::move(other.anchor_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      anchor_ = std::move(other.anchor_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the listener now.
  void Reset() {
    if (auto anchor = anchor_.lock()) anchor->remove(anchor->event, id_);
    anchor_.reset();
    id_ = 0;
  }

 private:
  template <class...>
  friend class Event;
  Subscription(std::weak_ptr<detail::EventAnchor> anchor, std::uint64_t id) : anchor_(std::move(anchor)), id_(id) {}

  std::weak_ptr<detail::EventAnchor> anchor_;
  std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Event() = default;
  // A copy calls the same listeners; the subscriptions stay with the original.
  Event(const Event& other) : entries_(other.entries_), nextId_(other.nextId_) {}
  Event& operator=(const Event& other) {
    if (this != &other) {
      entries_ = other.entries_;
      nextId_ = other.nextId_;
      anchor_.reset();  // the listeners the old subscriptions owned are gone
    }
    return *this;
  }
  // A move takes the subscriptions along.
  Event(Event&& other) noexcept
      : entries_(std::move(other.entries_)), nextId_(other.nextId_), anchor_(std::move(other.anchor_)) {
    if (anchor_) anchor_->event = this;
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      entries_ = std::move(other.entries_);
      nextId_ = other.nextId_;
      anchor_ = std::move(other.anchor_);
      if (anchor_) anchor_->event = this;
    }
    return *this;
  }
  ~Event() = default;

  Id Add(Listener listener) {
    entries_.push_back({nextId_, std::move(listener), true});
    return nextId_++;
  }
  // Adds a listener that stays until the returned subscription goes.
  Subscription Subscribe(Listener listener) {
    if (!anchor_) anchor_ = std::make_shared<detail::EventAnchor>(detail::EventAnchor{this, &RemoveFrom});
    return Subscription(anchor_, Add(std::move(listener)));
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
  static bool RemoveFrom(void* event, Id id) { return static_cast<Event*>(event)->Remove(id); }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
  }

  std::deque<Entry> entries_;  // deque: references stay valid while listeners add listeners
  Id nextId_ = 1;
  int depth_ = 0;
  std::shared_ptr<detail::EventAnchor> anchor_;  // made by the first Subscribe
};

}  // namespace engine
