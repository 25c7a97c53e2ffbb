/*
 * Turns JSON values into floats, wrap modes, keys and curves, and reads optional members with an
 * error text. The low-level readers only return false; ReadCurve and the Optional functions turn
 * that into a message through Fail, whose constant false lets them fail in one statement. Results
 * are handed over only after the checks have passed, so a failed read leaves the caller's value as
 * it was.
 */
#include "engine/animation/animation_json.h"

#include <cmath>
#include <limits>

#include "engine/base/text.h"

namespace engine::animation_json {
namespace {

struct WrapName {
  WrapMode mode;
  const char* name;
};
constexpr WrapName kWrapNames[] = {
    {WrapMode::Default, "Default"}, {WrapMode::Once, "Once"},         {WrapMode::Clamp, "Clamp"},
    {WrapMode::Loop, "Loop"},       {WrapMode::PingPong, "PingPong"}, {WrapMode::ClampForever, "ClampForever"},
};

bool ReadKey(const Json& k, Keyframe& key) {
  // Defaults for what a key leaves out: flat tangents and a weight of one third on each side.
  float f[6] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f / 3.0f, 1.0f / 3.0f};
  bool weighted[2] = {false, false};
  if (k.is_array()) {
    // Tangents and weights come in pairs, so only 2, 4 or 6 numbers make a key.
    if (k.size() < 2 || k.size() > 6 || k.size() == 3 || k.size() == 5) return false;
    for (std::size_t i = 0; i < k.size(); ++i) {
      if (!ReadFloat(k[i], f[i])) return false;
    }
    weighted[0] = weighted[1] = k.size() == 6;
  } else if (k.is_object()) {
    static constexpr const char* kNames[] = {"time", "value", "inTangent", "outTangent", "inWeight", "outWeight"};
    for (int i = 0; i < 6; ++i) {
      const Json* v = FindIgnoreCase(k, kNames[i]);
      if (v == nullptr) {
        // Only time and value are required; the other four keep their defaults when absent.
        if (i < 2) return false;
        continue;
      }
      if (!ReadFloat(*v, f[i])) return false;
      // Index 4 is the in side and 5 the out side, so unlike the array form an object can weight
      // just one of them.
      if (i >= 4) weighted[i - 4] = true;
    }
  } else {
    return false;
  }
  // ReadFloat lets infinities through for tangents, but a key needs a finite time and value.
  if (!std::isfinite(f[0]) || !std::isfinite(f[1])) return false;
  key = Keyframe(f[0], f[1], f[2], f[3], f[4], f[5]);
  // 1 marks the in side and 2 the out side, so a key with only "outWeight" gives 0 | 2 = 2. The
  // cast relies on WeightedMode using the same values.
  key.weightedMode = static_cast<WeightedMode>((weighted[0] ? 1 : 0) | (weighted[1] ? 2 : 0));
  return true;
}

}  // namespace

bool Fail(std::string& error, std::string_view where, std::string_view what) {
  error = std::string(where) + ": " + std::string(what);
  return false;
}

bool ReadFloat(const Json& value, float& out) {
  if (value.is_number()) {
    const double d = value.get<double>();
    // Checked before the cast, because converting a double outside float's range is undefined;
    // 1e39 is refused.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s == "Infinity") return out = std::numeric_limits<float>::infinity(), true;
    if (s == "-Infinity") return out = -std::numeric_limits<float>::infinity(), true;
  }
  return false;
}

bool ReadWrapMode(const Json& value, WrapMode& out) {
  if (!value.is_string()) return false;
  for (const WrapName& w : kWrapNames) {
    if (EqualsIgnoreCase(w.name, value.get_ref<const std::string&>())) return out = w.mode, true;
  }
  return false;
}

const char* WrapModeName(WrapMode mode) {
  for (const WrapName& w : kWrapNames) {
    if (w.mode == mode) return w.name;
  }
  return "Default";
}

bool ReadCurve(const Json& value, AnimationCurve& out, std::string_view where, std::string& error) {
  // A bare array is its own key list; for an object this pointer moves to its "keys" member.
  const Json* keys = &value;
  AnimationCurve curve;
  if (value.is_object()) {
    keys = FindIgnoreCase(value, "keys");
    if (keys == nullptr) return Fail(error, where, "a curve needs \"keys\"");
    // Each mode is optional. The second letter tells the names apart below: 'r' in "preWrapMode",
    // 'o' in "postWrapMode".
    for (const char* name : {"preWrapMode", "postWrapMode"}) {
      const Json* w = FindIgnoreCase(value, name);
      if (w == nullptr) continue;
      WrapMode mode{};
      if (!ReadWrapMode(*w, mode)) return Fail(error, where, std::string("bad ") + name);
      (name[1] == 'r' ? curve.preWrapMode : curve.postWrapMode) = mode;
    }
  }
  if (!keys->is_array()) return Fail(error, where, "curve keys must be an array");
  std::vector<Keyframe> list;
  list.reserve(keys->size());
  for (std::size_t i = 0; i < keys->size(); ++i) {
    Keyframe k;
    if (!ReadKey((*keys)[i], k)) return Fail(error, where, "key " + std::to_string(i) + " is not a valid key");
    list.push_back(k);
  }
  curve.SetKeys(std::move(list));
  out = std::move(curve);
  return true;
}

bool OptionalFloat(const Json& object, std::string_view key, float& out, std::string_view where, std::string& error) {
  const Json* v = FindIgnoreCase(object, key);
  if (v == nullptr) return true;
  float f = 0.0f;
  // Infinity is fine for a tangent but not for a setting such as a length, so the text forms
  // ReadFloat accepts are refused here.
  if (!ReadFloat(*v, f) || !std::isfinite(f)) return Fail(error, where, "\"" + std::string(key) + "\" must be a number");
  out = f;
  return true;
}

bool OptionalBool(const Json& object, std::string_view key, bool& out, std::string_view where, std::string& error) {
  const Json* v = FindIgnoreCase(object, key);
  if (v == nullptr) return true;
  if (!v->is_boolean()) return Fail(error, where, "\"" + std::string(key) + "\" must be true or false");
  out = v->get<bool>();
  return true;
}

bool OptionalInt(const Json& object, std::string_view key, int& out, std::string_view where, std::string& error) {
  const Json* v = FindIgnoreCase(object, key);
  if (v == nullptr) return true;
  if (!v->is_number_integer() || v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
      v->get<std::int64_t>() > std::numeric_limits<int>::max()) {
    return Fail(error, where, "\"" + std::string(key) + "\" must be a whole number");
  }
  out = v->get<int>();
  return true;
}

bool OptionalString(const Json& object, std::string_view key, std::string& out, std::string_view where,
                    std::string& error) {
  const Json* v = FindIgnoreCase(object, key);
  if (v == nullptr) return true;
  if (!v->is_string()) return Fail(error, where, "\"" + std::string(key) + "\" must be a text");
  out = v->get<std::string>();
  return true;
}

}  // namespace engine::animation_json
