#pragma once
// Reads fields declared by a Visit template from JSON:
//   template <class V> void Visit(V& v) { v("speed", speed); v("target", target); }
// Field kinds: bool, integers, float, text, enums (number or member name), Vector2/3/4,
// Quaternion ([x, y, z, w] or {"euler": [x, y, z]}), Color ([r, g, b(, a)] or "#RRGGBB(AA)"),
// Color32, Rect, Bounds, LayerMask (bits or a list of layer names), AnimationCurve, Gradient,
// MinMaxCurve, MinMaxGradient, BoundEvent, std::vector / std::array / std::map<std::string, _>
// (a JSON object) of any of these, nested
// records with their own Visit, and Handle<T> references:
//   null                                  none
//   "path" or {"asset": "path"}           an asset by path (loaded now)
//   {"ref": id}                           an object (or component) of the same file by its id;
//                                         for a component-typed field, the first component of
//                                         that type on the object
//   {"ref": id, "type": "T", "index": n}  the n-th component of registered type T on it
// Missing fields keep their defaults; keys no field takes are errors. Errors never throw: the
// context collects them with the file, scope (object, component) and field path.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/gradient.h"
#include "engine/math/min_max_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/object/game_object.h"
#include "engine/platform/json.h"
#include "engine/scene/asset.h"
#include "engine/scene/bound_event.h"
#include "engine/scene/layer_mask.h"

namespace engine {

class AssetLoadContext;

// A reference to an object of the same file, resolved once every object exists.
struct PendingReference {
  std::string scope;
  std::string field;
  std::int64_t id = 0;
  std::string typeName;  // empty: the object itself (or its first fitting component)
  int index = 0;
  // Takes the resolved object; returns "" or why it does not fit.
  std::function<std::string(Object*)> assign;
};

class FieldReadContext {
 public:
  explicit FieldReadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  // "<file>: <scope>, field "<field>": <message>" (scope and field each optional).
  void Fail(std::string_view scope, std::string_view field, std::string_view message);
  bool failed() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  std::string firstError() const { return errors_.empty() ? std::string() : errors_.front(); }

  // An asset by path, or null with the error recorded.
  Asset* LoadAsset(std::string_view path, const TypeInfo& type, std::string_view scope,
                   std::string_view field);
  // Set when reading a data asset, so nested loads join its cycle detection.
  void SetAssetContext(AssetLoadContext* context) { assetContext_ = context; }

  // References to objects of the same file; refused (as errors) when there is no file scope.
  void Defer(PendingReference reference);
  void SetLocalReferencesAllowed(bool allowed) { localAllowed_ = allowed; }
  std::vector<PendingReference>& pending() { return pending_; }

 private:
  std::string file_;
  std::vector<std::string> errors_;
  std::vector<PendingReference> pending_;
  AssetLoadContext* assetContext_ = nullptr;
  bool localAllowed_ = true;
};

// Where a value sits: the scope (object, component) and the field path ("levels[2].name").
struct FieldPlace {
  std::string_view scope;
  std::string field;
};

// Non-template readers; each returns false with a reason when the JSON does not fit.
bool ReadJsonValue(const Json& j, bool& out, std::string* why);
bool ReadJsonValue(const Json& j, float& out, std::string* why);
bool ReadJsonValue(const Json& j, double& out, std::string* why);
bool ReadJsonValue(const Json& j, std::string& out, std::string* why);
bool ReadJsonValue(const Json& j, Vector2& out, std::string* why);
bool ReadJsonValue(const Json& j, Vector3& out, std::string* why);
bool ReadJsonValue(const Json& j, Vector4& out, std::string* why);
bool ReadJsonValue(const Json& j, Quaternion& out, std::string* why);
bool ReadJsonValue(const Json& j, Color& out, std::string* why);
bool ReadJsonValue(const Json& j, Color32& out, std::string* why);
bool ReadJsonValue(const Json& j, Rect& out, std::string* why);
bool ReadJsonValue(const Json& j, Bounds& out, std::string* why);
bool ReadJsonValue(const Json& j, LayerMask& out, std::string* why);
bool ReadJsonValue(const Json& j, Keyframe& out, std::string* why);
bool ReadJsonValue(const Json& j, AnimationCurve& out, std::string* why);
bool ReadJsonValue(const Json& j, Gradient& out, std::string* why);
bool ReadJsonValue(const Json& j, MinMaxCurve& out, std::string* why);
bool ReadJsonValue(const Json& j, MinMaxGradient& out, std::string* why);
// An integer in [lo, hi] (a whole float is accepted).
bool ReadJsonInteger(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                     std::string* why);
// "[json.exception.parse_error.101] parse error at line 2, column 3: ..." -> "line 2, column 3: ...".
std::string ShortJsonError(std::string_view parserMessage);

template <class T>
void ReadValue(const Json& j, T& out, FieldReadContext& ctx, const FieldPlace& place);

class FieldReader {
 public:
  FieldReader(const Json& object, FieldReadContext& ctx, std::string_view scope,
              std::string basePath = {})
      : object_(object), ctx_(ctx), scope_(scope), base_(std::move(basePath)) {}

  template <class T>
  void operator()(std::string_view name, T& field) {
    seen_.push_back(name);
    if (!object_.is_object()) return;
    auto it = object_.find(name);
    if (it == object_.end()) return;
    ReadValue(*it, field, ctx_, FieldPlace{scope_, Path(name)});
  }

  // Keys outside `allowed` that no field took are errors.
  void ReportUnknown(std::initializer_list<std::string_view> allowed = {});

 private:
  std::string Path(std::string_view name) const {
    return base_.empty() ? std::string(name) : base_ + "." + std::string(name);
  }
  const Json& object_;
  FieldReadContext& ctx_;
  std::string_view scope_;
  std::string base_;
  std::vector<std::string_view> seen_;
};

namespace detail {

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};

template <class T>
const char* TypeNameOf() {
  if constexpr (requires { T::StaticType(); }) {
    return T::StaticType().name();
  } else {
    return "object";
  }
}

// The object as a T: itself, or (for a component type) the first fitting component of a
// GameObject, or (for a GameObject field) a component's object.
template <class T>
T* CastReference(Object* o) {
  if (!IsAlive(o)) return nullptr;
  if constexpr (std::is_same_v<T, Object>) {
    return o;
  } else {
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_same_v<T, GameObject>) {
      auto* c = dynamic_cast<Component*>(o);
      return c != nullptr ? c->gameObject() : nullptr;
    } else if constexpr (std::is_base_of_v<Component, T> || !std::is_base_of_v<Object, T>) {
      auto* g = dynamic_cast<GameObject*>(o);
      return g != nullptr ? g->GetComponent<T>() : nullptr;
    } else {
      return nullptr;
    }
  }
}

void ReadBoundEvent(const Json& j, BoundEvent& out, FieldReadContext& ctx, const FieldPlace& place);

template <class T>
void ReadHandle(const Json& j, Handle<T>& out, FieldReadContext& ctx, const FieldPlace& place) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  const bool assetForm = j.is_string() || (j.is_object() && j.size() == 1 && j.contains("asset"));
  if (assetForm) {
    const Json& p = j.is_string() ? j : j["asset"];
    if (!p.is_string()) return ctx.Fail(place.scope, place.field, "an asset path must be text");
    if constexpr (std::is_base_of_v<Asset, T>) {
      out = static_cast<T*>(ctx.LoadAsset(p.get<std::string>(), T::StaticType(), place.scope, place.field));
    } else if constexpr (std::is_base_of_v<T, Asset> || !std::is_base_of_v<Object, T>) {
      Asset* a = ctx.LoadAsset(p.get<std::string>(), Asset::StaticType(), place.scope, place.field);
      if (a == nullptr) return;
      T* t = dynamic_cast<T*>(a);
      if (t == nullptr) {
        return ctx.Fail(place.scope, place.field, "the asset '" + p.get<std::string>() + "' is not a " + TypeNameOf<T>());
      }
      out = t;
    } else {
      ctx.Fail(place.scope, place.field, std::string("an asset cannot be a reference to a ") + TypeNameOf<T>());
    }
    return;
  }
  if (!j.is_object() || !j.contains("ref")) {
    return ctx.Fail(place.scope, place.field,
                    "expected a reference: null, an asset path, {\"asset\": path} or {\"ref\": id}");
  }
  PendingReference ref;
  ref.scope = std::string(place.scope);
  ref.field = place.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string why;
    std::int64_t n = 0;
    if (it.key() == "ref") {
      if (!ReadJsonInteger(*it, 0, std::numeric_limits<std::int64_t>::max(), n, &why)) {
        return ctx.Fail(place.scope, place.field, "\"ref\": " + why);
      }
      ref.id = n;
    } else if (it.key() == "type") {
      if (!it->is_string()) return ctx.Fail(place.scope, place.field, "\"type\" must be a type name");
      ref.typeName = it->template get<std::string>();
    } else if (it.key() == "index") {
      if (!ReadJsonInteger(*it, 0, 1 << 20, n, &why)) {
        return ctx.Fail(place.scope, place.field, "\"index\": " + why);
      }
      ref.index = static_cast<int>(n);
    } else {
      return ctx.Fail(place.scope, place.field, "unknown key \"" + it.key() + "\" in a reference");
    }
  }
  ref.assign = [&out](Object* o) -> std::string {
    T* t = CastReference<T>(o);
    if (t == nullptr) return std::string("the referenced ") + o->GetType().name() + " is not a " + TypeNameOf<T>();
    out = t;
    return {};
  };
  ctx.Defer(std::move(ref));
}

}  // namespace detail

template <class T>
void ReadValue(const Json& j, T& out, FieldReadContext& ctx, const FieldPlace& place) {
  std::string why;
  if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T> ||
                std::is_same_v<T, std::string>) {
    if (!ReadJsonValue(j, out, &why)) ctx.Fail(place.scope, place.field, why);
  } else if constexpr (std::is_integral_v<T>) {
    std::int64_t n = 0;
    if (!ReadJsonInteger(j, std::numeric_limits<T>::min(),
                         static_cast<std::int64_t>(std::min<std::uint64_t>(
                             std::numeric_limits<T>::max(), std::numeric_limits<std::int64_t>::max())),
                         n, &why)) {
      return ctx.Fail(place.scope, place.field, why);
    }
    out = static_cast<T>(n);
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if constexpr (HasEnumNames<T>) {
      if (j.is_string()) {
        auto v = EnumFromString<T>(j.template get<std::string>());
        if (!v) return ctx.Fail(place.scope, place.field, "unknown member \"" + j.template get<std::string>() + "\"");
        out = *v;
        return;
      }
    }
    std::int64_t n = 0;
    if (!ReadJsonInteger(j, std::numeric_limits<U>::min(), static_cast<std::int64_t>(std::numeric_limits<U>::max()), n, &why)) {
      return ctx.Fail(place.scope, place.field,
                      HasEnumNames<T> ? "expected a member name or number" : "expected a member number");
    }
    out = static_cast<T>(static_cast<U>(n));
  } else if constexpr (detail::IsHandle<T>::value) {
    detail::ReadHandle(j, out, ctx, place);
  } else if constexpr (std::is_same_v<T, BoundEvent>) {
    detail::ReadBoundEvent(j, out, ctx, place);
  } else if constexpr (detail::IsStdVector<T>::value) {
    if (!j.is_array()) return ctx.Fail(place.scope, place.field, "expected an array");
    // Sized first: pending references keep the elements' addresses.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      const FieldPlace item{place.scope, place.field + "[" + std::to_string(i) + "]"};
      if constexpr (std::is_same_v<T, std::vector<bool>>) {
        bool b = false;
        ReadValue(j[i], b, ctx, item);
        out[i] = b;
      } else {
        ReadValue(j[i], out[i], ctx, item);
      }
    }
  } else if constexpr (detail::IsStdArray<T>::value) {
    if (!j.is_array() || j.size() > out.size()) {
      return ctx.Fail(place.scope, place.field,
                      "expected an array of at most " + std::to_string(out.size()) + " items");
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadValue(j[i], out[i], ctx, FieldPlace{place.scope, place.field + "[" + std::to_string(i) + "]"});
    }
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!j.is_object()) return ctx.Fail(place.scope, place.field, "expected an object");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      ReadValue(*it, out[it.key()], ctx, FieldPlace{place.scope, place.field + "." + it.key()});
    }
  } else if constexpr (requires(FieldReader& r) { out.Visit(r); }) {
    if (!j.is_object()) return ctx.Fail(place.scope, place.field, "expected an object");
    FieldReader reader(j, ctx, place.scope, place.field);
    out.Visit(reader);
    reader.ReportUnknown();
  } else {
    if (!ReadJsonValue(j, out, &why)) ctx.Fail(place.scope, place.field, why);
  }
}

// Reads every field `target` declares from `object`; keys in `allowed` are left to the caller.
template <class T>
void ReadFields(const Json& object, T& target, FieldReadContext& ctx, std::string_view scope,
                std::initializer_list<std::string_view> allowed = {}) {
  if (!object.is_object()) return ctx.Fail(scope, {}, "expected an object");
  FieldReader reader(object, ctx, scope);
  if constexpr (requires(FieldReader& r) { target.Visit(r); }) target.Visit(reader);
  reader.ReportUnknown(allowed);
}

}  // namespace engine
