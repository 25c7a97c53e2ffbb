#pragma once
// Scene-wide behaviours that the root does not tick. SingleBehaviour: `Instance()` is the
// enabled instance (disabling any instance empties it). MultiBehaviour: `Instances()` lists the
// enabled instances in the order they were enabled, as handles (an instance being destroyed
// reads empty until its disable removes it).
#include <algorithm>
#include <vector>

#include "engine/object/behaviour.h"

namespace zanthe {

template <class T>
class SingleBehaviour : public engine::Behaviour {
 public:
  static T* Instance() { return instance_.Get(); }

 protected:
  void OnEnable() override { instance_ = static_cast<T*>(this); }
  void OnDisable() override { instance_.Reset(); }

 private:
  static inline engine::Handle<T> instance_;
};

template <class T>
class MultiBehaviour : public engine::Behaviour {
 public:
  static const std::vector<engine::Handle<T>>& Instances() { return instances_; }

 protected:
  void OnEnable() override { instances_.emplace_back(static_cast<T*>(this)); }
  void OnDisable() override {
    auto it = std::find_if(instances_.begin(), instances_.end(), [this](const auto& h) { return h.Refers(this); });
    if (it != instances_.end()) instances_.erase(it);
  }

 private:
  static inline std::vector<engine::Handle<T>> instances_;
};

}  // namespace zanthe
