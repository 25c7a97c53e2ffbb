/*
 * Turns JSON values into engine value types and gathers the errors met on the way. The
 * ReadJsonValue overloads share one contract: true with `out` set, or false with `out` untouched
 * and a reason in `why`, which must not be null. Larger types are built from smaller ones through
 * ReadMembers and ReadFloats. FieldReadContext sits above them: it adds file, scope and field to a
 * reason, loads assets and queues references to objects, which are assigned later. ReadBoundEvent
 * works at that upper level, reporting a bad call and going on with the next.
 */
#include "engine/scene/field_reader.h"

#include <cmath>
#include <utility>

#include "engine/scene/asset_database.h"

namespace engine {
namespace {

using MemberReader = std::function<bool(const Json&, std::string*)>;

// Reads an object's members by key; unknown keys and failed members give false with a reason.
bool ReadMembers(const Json& j, std::initializer_list<std::pair<std::string_view, MemberReader>> members,
                 std::string* why) {
  // The comma expression stores the reason and then yields false; the same form is used throughout
  // this file.
  if (!j.is_object()) return *why = "expected an object", false;
  // Goes through the document's keys, not the member list, so a missing key is no error and its
  // target keeps its value. Members read before a failure are already written, which is why
  // callers read into a local and copy it to `out` at the end.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const MemberReader* reader = nullptr;
    for (const auto& m : members) {
      if (m.first == it.key()) reader = &m.second;
    }
    if (reader == nullptr) return *why = "unknown key \"" + it.key() + "\"", false;
    std::string inner;
    // Each level puts its key in front, so a bad number deep inside reads like "center": "x":
    // expected a number.
    if (!(*reader)(*it, &inner)) return *why = "\"" + it.key() + "\": " + inner, false;
  }
  return true;
}

// The reader holds a reference to `out`, so it must not be used after that variable is gone. Here
// readers are built and used within one ReadMembers call.
template <class T>
MemberReader Into(T& out) {
  return [&out](const Json& j, std::string* why) { return ReadJsonValue(j, out, why); };
}

// `out` must have room for maxCount floats. Places past the end of the JSON array keep what the
// caller put there, which is how optional trailing numbers get their defaults.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount,
                std::string* why) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    *why = minCount == maxCount ? "expected an array of " + std::to_string(minCount) + " numbers"
                                : "expected an array of " + std::to_string(minCount) + " to " +
                                      std::to_string(maxCount) + " numbers";
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!ReadJsonValue(j[i], out[i], why)) return false;
  }
  return true;
}

// Gives 0 to 15, or -1 for any other character: 'c' is 'c' - 'a' + 10 = 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexColor(const std::string& s, Color32& out, std::string* why) {
  // Checking the length first makes s[0] valid, and with 7 or 9 characters the digits after '#'
  // form whole pairs, so s[i + 1] below stays inside the text.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
    return *why = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", false;
  }
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  // "#FF8000" is read at i = 1, 3 and 5 as 255, 128 and 0. The fourth byte then stays 255, fully
  // opaque; a fourth pair would replace it.
  for (std::size_t i = 1, b = 0; i < s.size(); i += 2, ++b) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return *why = "bad hex digit in colour \"" + s + "\"", false;
    bytes[b] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

// Accepts a member by its exact name, case included, or by its number. Only listed members are
// accepted, so a number that matches none of them is an error rather than an enum value without a
// name.
template <class E>
bool ReadNamedEnum(const Json& j, E& out, std::initializer_list<std::pair<std::string_view, E>> names,
                   std::string* why) {
  if (j.is_string()) {
    for (const auto& [name, value] : names) {
      if (name == j.get<std::string>()) return out = value, true;
    }
    return *why = "unknown member \"" + j.get<std::string>() + "\"", false;
  }
  std::int64_t n = 0;
  if (!ReadJsonInteger(j, -1000000, 1000000, n, why)) return *why = "expected a member name or number", false;
  for (const auto& [name, value] : names) {
    if (static_cast<std::int64_t>(value) == n) return out = value, true;
  }
  return *why = "no member numbered " + std::to_string(n), false;
}

bool ReadWrapMode(const Json& j, WrapMode& out, std::string* why) {
  return ReadNamedEnum(j, out,
                       {{"Default", WrapMode::Default}, {"Once", WrapMode::Once},
                        {"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop},
                        {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever}},
                       why);
}

}  // namespace

std::string ShortJsonError(std::string_view message) {
  if (!message.empty() && message.front() == '[') {
    const auto close = message.find("] ");
    if (close != std::string_view::npos) message.remove_prefix(close + 2);
  }
  const std::string_view prefix = "parse error at ";
  if (message.substr(0, prefix.size()) == prefix) message.remove_prefix(prefix.size());
  return std::string(message);
}

// Accepts whole numbers from `lo` to `hi`, both included, in whichever form the parser stored
// them, so 3 and 3.0 both give 3.
bool ReadJsonInteger(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                     std::string* why) {
  std::int64_t n = 0;
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    // Compared as unsigned before the cast: a value above the signed 64-bit range would otherwise
    // turn negative and might pass the check at the end.
    if (u > static_cast<std::uint64_t>(hi)) return *why = "number out of range", false;
    n = static_cast<std::int64_t>(u);
  } else if (j.is_number_integer()) {
    n = j.get<std::int64_t>();
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // The negated comparison also refuses NaN, which equals nothing. The limits lie just inside
    // the signed 64-bit range, about 9.22e18, because casting a double beyond it is undefined;
    // they stop the infinities too.
    if (!(d == std::floor(d)) || d < -9.2e18 || d > 9.2e18) return *why = "expected a whole number", false;
    n = static_cast<std::int64_t>(d);
  } else {
    return *why = "expected a whole number", false;
  }
  if (n < lo || n > hi) return *why = "number out of range", false;
  out = n;
  return true;
}

bool ReadJsonValue(const Json& j, bool& out, std::string* why) {
  if (!j.is_boolean()) return *why = "expected true or false", false;
  out = j.get<bool>();
  return true;
}

bool ReadJsonValue(const Json& j, double& out, std::string* why) {
  if (j.is_number()) return out = j.get<double>(), true;
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // JSON has no literals for these three values, so they are written as text with exactly this
    // spelling.
    if (s == "Infinity") return out = INFINITY, true;
    if (s == "-Infinity") return out = -INFINITY, true;
    if (s == "NaN") return out = NAN, true;
  }
  return *why = "expected a number", false;
}

bool ReadJsonValue(const Json& j, float& out, std::string* why) {
  double d = 0.0;
  if (!ReadJsonValue(j, d, why)) return false;
  // Infinity and NaN carry over to float unchanged, but a finite number above the largest float is
  // refused, as the cast could not represent it.
  if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) return *why = "number out of float range", false;
  out = static_cast<float>(d);
  return true;
}

bool ReadJsonValue(const Json& j, std::string& out, std::string* why) {
  if (!j.is_string()) return *why = "expected text", false;
  out = j.get<std::string>();
  return true;
}

bool ReadJsonValue(const Json& j, Vector2& out, std::string* why) {
  if (j.is_object()) {
    // The object form starts from the current value, so it can change one component: {"y": 2} read
    // over (1, 5) gives (1, 2). The array form must give all the components. Vector3 and Vector4
    // work the same way.
    Vector2 v = out;
    if (!ReadMembers(j, {{"x", Into(v.x)}, {"y", Into(v.y)}}, why)) return false;
    return out = v, true;
  }
  float f[2] = {};
  if (!ReadFloats(j, f, 2, 2, why)) return false;
  out = Vector2(f[0], f[1]);
  return true;
}

bool ReadJsonValue(const Json& j, Vector3& out, std::string* why) {
  if (j.is_object()) {
    Vector3 v = out;
    if (!ReadMembers(j, {{"x", Into(v.x)}, {"y", Into(v.y)}, {"z", Into(v.z)}}, why)) return false;
    return out = v, true;
  }
  float f[3] = {};
  if (!ReadFloats(j, f, 3, 3, why)) return false;
  out = Vector3(f[0], f[1], f[2]);
  return true;
}

bool ReadJsonValue(const Json& j, Vector4& out, std::string* why) {
  if (j.is_object()) {
    Vector4 v = out;
    if (!ReadMembers(j, {{"x", Into(v.x)}, {"y", Into(v.y)}, {"z", Into(v.z)}, {"w", Into(v.w)}}, why)) {
      return false;
    }
    return out = v, true;
  }
  float f[4] = {};
  if (!ReadFloats(j, f, 4, 4, why)) return false;
  out = Vector4(f[0], f[1], f[2], f[3]);
  return true;
}

bool ReadJsonValue(const Json& j, Quaternion& out, std::string* why) {
  // The "euler" key selects this form, and being the only member listed, it cannot be mixed with
  // x, y, z or w.
  if (j.is_object() && j.contains("euler")) {
    Vector3 e;
    if (!ReadMembers(j, {{"euler", Into(e)}}, why)) return false;
    out = Quaternion::Euler(e);
    return true;
  }
  Vector4 v;
  if (!ReadJsonValue(j, v, why)) {
    *why = "expected a quaternion [x, y, z, w] or {\"euler\": [x, y, z]}";
    return false;
  }
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
  // Written as a negated comparison so that a NaN length fails too. A near-zero length would make
  // the division below meaningless.
  if (!(len > 1e-6f) || !std::isfinite(len)) return *why = "a quaternion needs a finite, non-zero length", false;
  // Normalised here, so files may hold rounded or unscaled numbers: [0, 0, 0, 2] has length 2 and
  // becomes (0, 0, 0, 1).
  out = Quaternion(v.x / len, v.y / len, v.z / len, v.w / len);
  return true;
}

bool ReadJsonValue(const Json& j, Color32& out, std::string* why) {
  if (j.is_string()) return ReadHexColor(j.get<std::string>(), out, why);
  if (!j.is_array() || j.size() < 3 || j.size() > 4) {
    return *why = "expected [r, g, b(, a)] bytes or \"#RRGGBB(AA)\"", false;
  }
  // Alpha starts at 255, so an array of three bytes gives an opaque colour.
  std::uint8_t b[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < j.size(); ++i) {
    std::int64_t n = 0;
    if (!ReadJsonInteger(j[i], 0, 255, n, why)) return *why = "colour bytes must be 0..255", false;
    b[i] = static_cast<std::uint8_t>(n);
  }
  out = Color32(b[0], b[1], b[2], b[3]);
  return true;
}

// Text goes through Color32 and its byte values, while arrays and objects hold the float channels
// directly. An array of three leaves alpha at 1.
bool ReadJsonValue(const Json& j, Color& out, std::string* why) {
  if (j.is_string()) {
    Color32 c;
    if (!ReadHexColor(j.get<std::string>(), c, why)) return false;
    return out = Color(c), true;
  }
  if (j.is_object()) {
    // Starts from a fresh Color, not from `out`, so a channel left out takes the type's default
    // and not the field's current value.
    Color c;
    if (!ReadMembers(j, {{"r", Into(c.r)}, {"g", Into(c.g)}, {"b", Into(c.b)}, {"a", Into(c.a)}}, why)) {
      return false;
    }
    return out = c, true;
  }
  float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (!ReadFloats(j, f, 3, 4, why)) return *why = "expected a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"", false;
  out = Color(f[0], f[1], f[2], f[3]);
  return true;
}

bool ReadJsonValue(const Json& j, Rect& out, std::string* why) {
  // Here too the members left out of an object take the type's defaults, unlike in the vector
  // readers.
  Rect r;
  if (j.is_object()) {
    if (!ReadMembers(j, {{"x", Into(r.x)}, {"y", Into(r.y)}, {"width", Into(r.width)}, {"height", Into(r.height)}},
                     why)) {
      return false;
    }
    return out = r, true;
  }
  float f[4] = {};
  if (!ReadFloats(j, f, 4, 4, why)) return *why = "expected a rect [x, y, width, height]", false;
  out = Rect(f[0], f[1], f[2], f[3]);
  return true;
}

// Has an object form only; ReadMembers refuses an array with "expected an object".
bool ReadJsonValue(const Json& j, Bounds& out, std::string* why) {
  Vector3 center, size;
  if (!ReadMembers(j, {{"center", Into(center)}, {"size", Into(size)}}, why)) return false;
  out = Bounds(center, size);
  return true;
}

bool ReadJsonValue(const Json& j, LayerMask& out, std::string* why) {
  if (j.is_number()) {
    std::int64_t n = 0;
    // The range covers both the signed and the unsigned spelling of 32 bits: -1 and 4294967295
    // both become the mask with every bit set.
    if (!ReadJsonInteger(j, -2147483648LL, 4294967295LL, n, why)) return false;
    out.value = static_cast<int>(static_cast<std::uint32_t>(n));
    return true;
  }
  // Adds one named layer to the bits. A negative index means that the name is unknown, and it has
  // to be caught before the shift, which is undefined for negative counts.
  auto addName = [why](const Json& name, unsigned& bits) {
    if (!name.is_string()) return *why = "layer names must be text", false;
    const int layer = LayerMask::NameToLayer(name.get<std::string>());
    if (layer < 0) return *why = "unknown layer \"" + name.get<std::string>() + "\"", false;
    bits |= 1u << layer;
    return true;
  };
  // Names combine by OR: layers 0 and 3 give 1 | 8 = 9. An empty array is accepted and gives 0, a
  // mask with no layers.
  unsigned bits = 0;
  if (j.is_string()) {
    if (!addName(j, bits)) return false;
  } else if (j.is_array()) {
    for (const Json& n : j) {
      if (!addName(n, bits)) return false;
    }
  } else {
    return *why = "expected layer bits or a list of layer names", false;
  }
  out.value = static_cast<int>(bits);
  return true;
}

bool ReadJsonValue(const Json& j, Keyframe& out, std::string* why) {
  Keyframe k;
  if (j.is_array()) {
    // Tangents left out of the short form are 0, so [0.5, 2] is a key at time 0.5 with value 2 and
    // flat tangents. Weights and the weighted mode can be given only in the object form.
    float f[4] = {};
    if (!ReadFloats(j, f, 2, 4, why)) return *why = "expected a key [time, value(, in, out)]", false;
    k.time = f[0], k.value = f[1], k.inTangent = f[2], k.outTangent = f[3];
    return out = k, true;
  }
  auto mode = [&k](const Json& m, std::string* w) {
    return ReadNamedEnum(m, k.weightedMode,
                         {{"None", WeightedMode::None}, {"In", WeightedMode::In},
                          {"Out", WeightedMode::Out}, {"Both", WeightedMode::Both}},
                         w);
  };
  if (!ReadMembers(j, {{"time", Into(k.time)}, {"value", Into(k.value)}, {"inTangent", Into(k.inTangent)},
                       {"outTangent", Into(k.outTangent)}, {"inWeight", Into(k.inWeight)},
                       {"outWeight", Into(k.outWeight)}, {"weightedMode", mode}},
                   why)) {
    return false;
  }
  out = k;
  return true;
}

namespace {
// Sizes the list first and fills each key in place. A failure names the key by its index from
// zero, as in "key 2: ...".
bool ReadKeys(const Json& j, std::vector<Keyframe>& keys, std::string* why) {
  if (!j.is_array()) return *why = "expected an array of keys", false;
  keys.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!ReadJsonValue(j[i], keys[i], why)) return *why = "key " + std::to_string(i) + ": " + *why, false;
  }
  return true;
}
}  // namespace

// A bare array is the short form for the keys alone and leaves both wrap modes at their defaults.
// In the object form every member is optional, so a curve without "keys" ends up with an empty
// list.
bool ReadJsonValue(const Json& j, AnimationCurve& out, std::string* why) {
  std::vector<Keyframe> keys;
  AnimationCurve c;
  if (j.is_array()) {
    if (!ReadKeys(j, keys, why)) return false;
  } else {
    auto keyReader = [&keys](const Json& k, std::string* w) { return ReadKeys(k, keys, w); };
    auto pre = [&c](const Json& m, std::string* w) { return ReadWrapMode(m, c.preWrapMode, w); };
    auto post = [&c](const Json& m, std::string* w) { return ReadWrapMode(m, c.postWrapMode, w); };
    if (!ReadMembers(j, {{"keys", keyReader}, {"preWrapMode", pre}, {"postWrapMode", post}}, why)) return false;
  }
  // The keys pass through SetKeys once the whole value has been read, so a failed read never
  // reaches `out`.
  c.SetKeys(std::move(keys));
  out = std::move(c);
  return true;
}

bool ReadJsonValue(const Json& j, Gradient& out, std::string* why) {
  Gradient g;
  auto colors = [&g](const Json& a, std::string* w) {
    if (!a.is_array()) return *w = "expected an array", false;
    // A given list replaces the gradient's default keys completely. It gets its full size before
    // any reader takes a reference to an element, since growing it later could move the elements.
    g.colorKeys.assign(a.size(), {});
    for (std::size_t i = 0; i < a.size(); ++i) {
      auto& k = g.colorKeys[i];
      if (!ReadMembers(a[i], {{"color", Into(k.color)}, {"time", Into(k.time)}}, w)) return false;
    }
    return true;
  };
  auto alphas = [&g](const Json& a, std::string* w) {
    if (!a.is_array()) return *w = "expected an array", false;
    g.alphaKeys.assign(a.size(), {});
    for (std::size_t i = 0; i < a.size(); ++i) {
      auto& k = g.alphaKeys[i];
      if (!ReadMembers(a[i], {{"alpha", Into(k.alpha)}, {"time", Into(k.time)}}, w)) return false;
    }
    return true;
  };
  auto mode = [&g](const Json& m, std::string* w) {
    return ReadNamedEnum(m, g.mode, {{"Blend", GradientMode::Blend}, {"Fixed", GradientMode::Fixed}}, w);
  };
  if (!ReadMembers(j, {{"colorKeys", colors}, {"alphaKeys", alphas}, {"mode", mode}}, why)) return false;
  out = std::move(g);
  return true;
}

bool ReadJsonValue(const Json& j, MinMaxCurve& out, std::string* why) {
  MinMaxCurve c;
  // A plain number sets only the constant; the mode and the other members keep their defaults.
  if (j.is_number()) {
    if (!ReadJsonValue(j, c.constant, why)) return false;
    return out = std::move(c), true;
  }
  auto mode = [&c](const Json& m, std::string* w) {
    return ReadNamedEnum(m, c.mode,
                         {{"Constant", ParticleSystemCurveMode::Constant},
                          {"Curve", ParticleSystemCurveMode::Curve},
                          {"TwoCurves", ParticleSystemCurveMode::TwoCurves},
                          {"TwoConstants", ParticleSystemCurveMode::TwoConstants}},
                         w);
  };
  if (!ReadMembers(j, {{"mode", mode}, {"constant", Into(c.constant)}, {"constantMin", Into(c.constantMin)},
                       {"constantMax", Into(c.constantMax)}, {"curveMultiplier", Into(c.curveMultiplier)},
                       {"curve", Into(c.curve)}, {"curveMin", Into(c.curveMin)}, {"curveMax", Into(c.curveMax)}},
                   why)) {
    return false;
  }
  out = std::move(c);
  return true;
}

bool ReadJsonValue(const Json& j, MinMaxGradient& out, std::string* why) {
  MinMaxGradient g;
  // Text and arrays are short forms for a single colour. An object is always read as the full
  // form, so {"r": 1} fails with an unknown key; a colour object belongs under "color".
  if (j.is_string() || j.is_array()) {
    if (!ReadJsonValue(j, g.color, why)) return false;
    return out = std::move(g), true;
  }
  auto mode = [&g](const Json& m, std::string* w) {
    return ReadNamedEnum(m, g.mode,
                         {{"Color", ParticleSystemGradientMode::Color},
                          {"Gradient", ParticleSystemGradientMode::Gradient},
                          {"TwoColors", ParticleSystemGradientMode::TwoColors},
                          {"TwoGradients", ParticleSystemGradientMode::TwoGradients},
                          {"RandomColor", ParticleSystemGradientMode::RandomColor}},
                         w);
  };
  if (!ReadMembers(j, {{"mode", mode}, {"color", Into(g.color)}, {"colorMin", Into(g.colorMin)},
                       {"colorMax", Into(g.colorMax)}, {"gradient", Into(g.gradient)},
                       {"gradientMin", Into(g.gradientMin)}, {"gradientMax", Into(g.gradientMax)}},
                   why)) {
    return false;
  }
  out = std::move(g);
  return true;
}

// ---- context and reader -------------------------------------------------------------------

void FieldReadContext::Fail(std::string_view scope, std::string_view field, std::string_view message) {
  // With file a.json, scope Door and field speed the text becomes: a.json: Door, field "speed":
  // expected a number. Errors are collected instead of thrown, so reading can go on and report
  // several at once.
  std::string text = file_;
  if (!scope.empty()) text += ": " + std::string(scope);
  if (!field.empty()) text += std::string(scope.empty() ? ": " : ", ") + "field \"" + std::string(field) + "\"";
  text += ": " + std::string(message);
  errors_.push_back(std::move(text));
}

Asset* FieldReadContext::LoadAsset(std::string_view path, const TypeInfo& type, std::string_view scope,
                                   std::string_view field) {
  std::string error;
  Asset* a = nullptr;
  // Inside the loading of another asset the request goes through that load's context, which is
  // given the wanted type. Otherwise the database is asked directly and the type is checked here.
  // Either way a null result has been reported through Fail, so callers need not report it again.
  if (assetContext_ != nullptr) {
    a = assetContext_->LoadAsset(path, field, type, &error);
  } else {
    a = AssetDatabase::Load(path, &error);
    if (a != nullptr && !a->GetType().IsA(type)) {
      error = "the asset '" + std::string(path) + "' is a " + a->GetType().name() + ", not a " + type.name();
      a = nullptr;
    }
  }
  if (a == nullptr) Fail(scope, field, error.empty() ? "cannot load '" + std::string(path) + "'" : error);
  return a;
}

void FieldReadContext::Defer(PendingReference reference) {
  // Data assets are read with local references off, as they have no scene objects to refer to.
  // Nothing is queued then, and the reference becomes an error at once.
  if (!localAllowed_) {
    Fail(reference.scope, reference.field, "references to objects are not possible here");
    return;
  }
  pending_.push_back(std::move(reference));
}

// Run this after the fields have been read, since a key counts as known once it is in `seen_`.
// `allowed` names the keys that the caller handles itself. Each unknown key gives its own error.
void FieldReader::ReportUnknown(std::initializer_list<std::string_view> allowed) {
  if (!object_.is_object()) return;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (std::string_view s : seen_) known = known || s == key;
    for (std::string_view s : allowed) known = known || s == key;
    if (!known) ctx_.Fail(scope_, Path(key), "unknown field");
  }
}

namespace detail {

void ReadBoundEvent(const Json& j, BoundEvent& out, FieldReadContext& ctx, const FieldPlace& place) {
  const Json* list = &j;
  if (j.is_object()) {
    // The size test refuses extra keys beside "calls", and the contains test makes the const
    // lookup below valid, since that requires the key to exist.
    if (j.size() != 1 || !j.contains("calls")) {
      return ctx.Fail(place.scope, place.field, "expected {\"calls\": [...]} or an array of calls");
    }
    list = &j["calls"];
  }
  if (!list->is_array()) return ctx.Fail(place.scope, place.field, "expected an array of calls");
  out.calls.clear();
  // Sized once and not grown afterwards, because the deferred checks below keep references to the
  // elements. The list must stay in place until the pending references have been assigned.
  out.calls.resize(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& c = (*list)[i];
    BoundCall& call = out.calls[i];
    const std::string path = place.field + ".calls[" + std::to_string(i) + "]";
    if (!c.is_object()) {
      ctx.Fail(place.scope, path, "expected a call {\"target\", \"method\", \"mode\", \"argument\"}");
      continue;
    }
    FieldReader r(c, ctx, place.scope, path);
    r("method", call.method);
    // The mode has to be read before the argument, whose type depends on it; the order of the keys
    // in the file does not matter.
    r("mode", call.mode);
    if (c.contains("argument")) {
      const Json& a = c["argument"];
      const FieldPlace ap{place.scope, path + ".argument"};
      switch (call.mode) {
        case BoundArgumentMode::Bool: ReadValue(a, call.boolArgument, ctx, ap); break;
        case BoundArgumentMode::Int: ReadValue(a, call.intArgument, ctx, ap); break;
        case BoundArgumentMode::Float: ReadValue(a, call.floatArgument, ctx, ap); break;
        case BoundArgumentMode::Text: ReadValue(a, call.textArgument, ctx, ap); break;
        case BoundArgumentMode::Object: ReadValue(a, call.objectArgument, ctx, ap); break;
        case BoundArgumentMode::Vector3: ReadValue(a, call.vector3Argument, ctx, ap); break;
        // Covers both "none" and "dynamic". A call that leaves out "mode" has the default None, so
        // giving it an argument ends here too.
        default: ctx.Fail(place.scope, ap.field, "this mode takes no argument"); break;
      }
    }
    if (call.method.empty()) ctx.Fail(place.scope, path, "a call needs a \"method\"");
    if (!c.contains("target")) {
      ctx.Fail(place.scope, path, "a call needs a \"target\"");
    } else {
      // Reading the target may queue a reference or may not, after an error for instance. Only if
      // the count has grown is the last pending entry the one for this call.
      const std::size_t refsBefore = ctx.pending().size();
      ReadValue(c["target"], call.target, ctx, FieldPlace{place.scope, path + ".target"});
      // The method must exist on the target once it is known.
      if (ctx.pending().size() > refsBefore) {
        PendingReference& ref = ctx.pending().back();
        auto assign = std::move(ref.assign);
        // Wraps the original assignment: it runs first and its error wins, then the method name is
        // checked on the object found. `call` is held by reference, so the check sees the element
        // as it is when references are assigned.
        ref.assign = [assign = std::move(assign), &call](Object* o) -> std::string {
          std::string why = assign(o);
          if (!why.empty()) return why;
          // Follows CallByName, which accepts SetActive on a GameObject without a registered
          // method. Only the name is checked here; whether the arguments fit shows when the event
          // is invoked.
          if (o->GetType().FindMethod(call.method) == nullptr &&
              !(dynamic_cast<GameObject*>(o) != nullptr && call.method == "SetActive")) {
            return std::string(o->GetType().name()) + " has no method \"" + call.method + "\"";
          }
          return {};
        };
      }
    }
    // "argument" and "target" were read directly from `c` and not through the reader, so they are
    // named here to keep them from being reported as unknown.
    r.ReportUnknown({"argument", "target"});
  }
}

}  // namespace detail
}  // namespace engine
