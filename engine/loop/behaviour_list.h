#pragma once
// One callback list (fixed update, update or late update), ordered by execution order and then
// creation order. Additions wait until the next pass; removals take effect at once.
#include <vector>

namespace engine {

class Behaviour;

class BehaviourList {
 public:
  explicit BehaviourList(int kind) : kind_(kind) {}

  void Add(Behaviour* b);
  void Remove(Behaviour* b);
  std::size_t size() const { return items_.size() - holes_ + pending_.size(); }

  // Calls f for every member, in order; members added during the pass wait for the next one.
  template <class F>
  void ForEach(F&& f) {
    Prepare();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (Behaviour* b = items_[i]) f(b);
    }
  }

 private:
  void Prepare();

  int kind_;
  std::vector<Behaviour*> items_;
  std::vector<Behaviour*> pending_;
  std::size_t holes_ = 0;
};

}  // namespace engine
