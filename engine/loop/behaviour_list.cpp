/*
 * Keeps behaviours sorted by listKey_ while callbacks add and remove members during a pass. A
 * behaviour's listIndex_ for this kind holds its slot in items_, or kPending or kNone, which makes
 * a repeated Add or Remove harmless.
 */
#include "engine/loop/behaviour_list.h"

#include <algorithm>

#include "engine/object/behaviour.h"

namespace engine {
namespace {
constexpr int kPending = -2;
constexpr int kNone = -1;
}  // namespace

void BehaviourList::Add(Behaviour* b) {
  if (b->listIndex_[kind_] != kNone) return;
  b->listIndex_[kind_] = kPending;
  pending_.push_back(b);
}

void BehaviourList::Remove(Behaviour* b) {
  int& index = b->listIndex_[kind_];
  if (index >= 0) {
    // Erasing here would shift the items under a running ForEach, which skips nulls instead.
    items_[static_cast<std::size_t>(index)] = nullptr;
    ++holes_;
  } else if (index == kPending) {
    std::erase(pending_, b);
  }
  index = kNone;
}

void BehaviourList::Prepare() {
  if (holes_ == 0 && pending_.empty()) return;
  // Holes go before the merge, because byKey dereferences its arguments.
  if (holes_ > 0) std::erase(items_, nullptr);
  holes_ = 0;
  if (!pending_.empty()) {
    auto byKey = [](const Behaviour* a, const Behaviour* b) { return a->listKey_ < b->listKey_; };
    std::sort(pending_.begin(), pending_.end(), byKey);
    const auto middle = static_cast<std::ptrdiff_t>(items_.size());
    items_.insert(items_.end(), pending_.begin(), pending_.end());
    std::inplace_merge(items_.begin(), items_.begin() + middle, items_.end(), byKey);
    pending_.clear();
  }
  // Slots have moved, and Remove relies on these indices.
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->listIndex_[kind_] = static_cast<int>(i);
}

}  // namespace engine
