/*
 * Copies and remaps fields by running a class's Visit template with different visitors. CopyFields
 * visits the source to collect field addresses, then the target to assign from them in the same
 * order. ReferenceRemapper is a separate pass that changes handles in place, to be run on the copy
 * and not on the source.
 */
#pragma once
// Copying the fields a Visit template declares from one instance to another of the same class,
// and remapping the references inside a copied subtree to the copies.
#include <array>
#include <unordered_map>
#include <vector>

#include "engine/base/object.h"
#include "engine/object/component.h"
#include "engine/scene/bound_event.h"
#include "engine/scene/field_reader.h"

namespace engine {


namespace detail {

class FieldCollector {
 public:
  explicit FieldCollector(std::vector<const void*>& out) : out_(out) {}
  template <class T>
  void operator()(std::string_view, T& field) {
    out_.push_back(&field);
  }

 private:
  std::vector<const void*>& out_;
};

class FieldAssigner {
 public:
  explicit FieldAssigner(const std::vector<const void*>& from) : from_(from) {}
  template <class T>
  void operator()(std::string_view, T& field) {
    // Fields are paired by position alone and the cast checks nothing, so Visit must declare the
    // same fields in the same order for both instances.
    if (next_ < from_.size()) field = *static_cast<const T*>(from_[next_++]);
  }

 private:
  const std::vector<const void*>& from_;
  std::size_t next_ = 0;
};

}  // namespace detail

// Same class on both sides: the Visit order matches field by field.
template <class T>
void CopyFields(const T& source, T& target) {
  std::vector<const void*> fields;
  detail::FieldCollector collect(fields);
  // Visit is called on a non-const object, but the collector only takes addresses, so the source
  // is not changed.
  const_cast<T&>(source).Visit(collect);
  detail::FieldAssigner assign(fields);
  target.Visit(assign);
}

class ReferenceRemapper {
 public:
  explicit ReferenceRemapper(const RemapTable& table) : table_(table) {}

  template <class T>
  void operator()(std::string_view, T& field) {
    Remap(field);
  }

  template <class T>
  void Remap(T& value) {
    if constexpr (detail::IsHandle<T>::value) {
      using Target = typename detail::IsHandle<T>::Target;
      Object* o = nullptr;
      if constexpr (std::is_base_of_v<Object, Target>) {
        o = value.Get();
      } else {
        // The handle's target type is not an Object by itself, an interface for instance, so the
        // Object that keys the table is found by a run-time cast.
        o = dynamic_cast<Object*>(value.Get());
      }
      auto it = table_.find(o);
      // An object that is not in the table lies outside the copied subtree, and the handle keeps
      // pointing to it.
      if (o != nullptr && it != table_.end()) value = detail::CastReference<Target>(it->second);
    } else if constexpr (std::is_same_v<T, BoundEvent>) {
      for (BoundCall& call : value.calls) {
        Remap(call.target);
        Remap(call.objectArgument);
      }
    } else if constexpr (detail::IsStdVector<T>::value || detail::IsStdArray<T>::value) {
      // The elements of vector<bool> are proxies that cannot bind to `auto&`, and they hold no
      // references anyway.
      if constexpr (!std::is_same_v<T, std::vector<bool>>) {
        for (auto& item : value) Remap(item);
      }
    } else if constexpr (detail::IsStringMap<T>::value) {
      for (auto& [key, item] : value) Remap(item);
    } else if constexpr (requires(ReferenceRemapper& r) { value.Visit(r); }) {
      value.Visit(*this);
    }
  }

 private:
  const RemapTable& table_;
};

}  // namespace engine
