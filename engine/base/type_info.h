#pragma once
// Run-time type descriptors: a name, a base, and the methods callable by name (messages,
// animation events, bound events, routines started by name). Declared per class with
// ENGINE_OBJECT(Class, Base); methods by an optional static `DeclareMethods(MethodTable<Class>&)`.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {

class Object;
class Routine;

// The argument of a call by name: none, bool, int, float, text, an object or a 3D vector.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Object*, Vector3>;

struct MethodEntry {
  std::string name;
  int parameters = 0;  // 0, 1 or 2
  // One argument, which a method without parameters ignores. Returns false when the argument
  // does not fit the method's parameter, or the method takes two.
  std::function<bool(Object*, const MessageArg&)> call;
  // Set for methods that return a routine (started by name).
  std::function<bool(Object*, const MessageArg&, Routine&)> start;
  // Set for methods of two parameters (called by events of two arguments); false when the
  // arguments do not fit.
  std::function<bool(Object*, const MessageArg&, const MessageArg&)> call2;
};

namespace detail {
template <class P>
bool ConvertArg(const MessageArg& arg, P& out) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, float>) {
    if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
  } else if constexpr (std::is_same_v<D, int>) {
    if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
    if (std::holds_alternative<std::monostate>(arg)) return out = D{}, true;
  } else if constexpr (std::is_same_v<D, Vector3>) {
    if (auto* v = std::get_if<Vector3>(&arg)) return out = *v, true;
  } else if constexpr (std::is_pointer_v<D>) {
    if (auto* o = std::get_if<Object*>(&arg)) {
      out = *o ? dynamic_cast<D>(*o) : nullptr;
      return *o == nullptr || out != nullptr;
    }
  }
  return false;
}

// What a parameter's value is converted into before the call.
template <class P>
using Stored = std::conditional_t<std::is_same_v<std::remove_cvref_t<P>, std::string_view>, std::string,
                                  std::remove_cvref_t<P>>;
}  // namespace detail

template <class C>
class MethodTable {
 public:
  explicit MethodTable(std::vector<MethodEntry>& entries) : entries_(entries) {}

  template <class R>
  void Add(std::string name, R (C::*method)()) {
    MethodEntry e{std::move(name), 0, [method](Object* o, const MessageArg&) {
                    (static_cast<C*>(o)->*method)();
                    return true;
                  }, {}, {}};
    if constexpr (std::is_same_v<R, Routine>) {
      e.start = [method](Object* o, const MessageArg&, Routine& out) {
        out = (static_cast<C*>(o)->*method)();
        return true;
      };
    }
    entries_.push_back(std::move(e));
  }

  template <class R, class P>
  void Add(std::string name, R (C::*method)(P)) {
    using Store = detail::Stored<P>;
    MethodEntry e{std::move(name), 1, [method](Object* o, const MessageArg& arg) {
                    Store value{};
                    if (!detail::ConvertArg(arg, value)) return false;
                    (static_cast<C*>(o)->*method)(value);
                    return true;
                  }, {}, {}};
    if constexpr (std::is_same_v<R, Routine>) {
      e.start = [method](Object* o, const MessageArg& arg, Routine& out) {
        Store value{};
        if (!detail::ConvertArg(arg, value)) return false;
        out = (static_cast<C*>(o)->*method)(value);
        return true;
      };
    }
    entries_.push_back(std::move(e));
  }

  template <class R, class P1, class P2>
  void Add(std::string name, R (C::*method)(P1, P2)) {
    using Store1 = detail::Stored<P1>;
    using Store2 = detail::Stored<P2>;
    MethodEntry e{std::move(name), 2, [](Object*, const MessageArg&) { return false; }, {},
                  [method](Object* o, const MessageArg& a, const MessageArg& b) {
                    Store1 first{};
                    Store2 second{};
                    if (!detail::ConvertArg(a, first) || !detail::ConvertArg(b, second)) return false;
                    (static_cast<C*>(o)->*method)(first, second);
                    return true;
                  }};
    entries_.push_back(std::move(e));
  }

 private:
  std::vector<MethodEntry>& entries_;
};

class TypeInfo {
 public:
  TypeInfo(const char* name, const TypeInfo* base) : name_(name), base_(base) {}

  const char* name() const { return name_; }
  const TypeInfo* base() const { return base_; }
  bool IsA(const TypeInfo& other) const;
  // Looks the method up on this type and then its bases.
  const MethodEntry* FindMethod(std::string_view method) const;
  // Calls `f` with every method of that name, this type's first, until it returns true;
  // whether one did. Methods of one name differ in their parameters.
  bool AnyMethod(std::string_view method, const std::function<bool(const MethodEntry&)>& f) const;

  template <class C>
  static TypeInfo Make(const char* name, const TypeInfo* base) {
    TypeInfo info(name, base);
    if constexpr (requires(MethodTable<C>& t) { C::DeclareMethods(t); }) {
      MethodTable<C> table(info.methods_);
      C::DeclareMethods(table);
    }
    return info;
  }

 private:
  const char* name_;
  const TypeInfo* base_;
  std::vector<MethodEntry> methods_;
};

}  // namespace engine

// Declares the run-time type of a class derived from engine::Object. Place first in the class body.
#define ENGINE_OBJECT(Class, Base)                                                           \
 public:                                                                                     \
  using Super = Base;                                                                        \
  static const ::engine::TypeInfo& StaticType() {                                           \
    static const ::engine::TypeInfo info = ::engine::TypeInfo::Make<Class>(#Class, &Base::StaticType()); \
    return info;                                                                             \
  }                                                                                          \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); }              \
                                                                                             \
 private:                                                                                    \
  friend class ::engine::TypeInfo;
