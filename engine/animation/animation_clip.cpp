/*
 * Holds a clip's curves and time-ordered events, edits them, reads them from JSON and poses an
 * object tree at a given time. Edits through the curve and event methods raise version_, the sign
 * for players to bind again. FromJson stops at the first bad entry and hands its events to
 * SetEvents, so loaded clips and clips built in code keep the same event order.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/animation/animation_json.h"
#include "engine/animation/pose_mixer.h"
#include "engine/object/game_object.h"

namespace engine {
namespace aj = animation_json;

// None and values outside the enum both end in an empty MessageArg.
MessageArg AnimationEvent::Argument() const {
  switch (argument) {
    case AnimationEventArgument::String: return stringParameter;
    case AnimationEventArgument::Float: return floatParameter;
    case AnimationEventArgument::Int: return intParameter;
    case AnimationEventArgument::None: break;
  }
  return {};
}

AnimationClip::AnimationClip(std::string name) : Asset(std::move(name)) {}

float AnimationClip::length() const {
  // A set length of 0 or below counts as not set. The end is then the latest key or event: last
  // keys at 1.0 and 2.0 with an event at 2.5 give 2.5, and a clip with neither gives 0.
  if (explicitLength_ > 0.0f) return explicitLength_;
  float end = 0.0f;
  for (const auto& c : curves_) {
    // Taking back() as the latest key relies on the curve keeping its keys in time order.
    if (!c.curve.keys().empty()) end = std::max(end, c.curve.keys().back().time);
  }
  for (const auto& e : events_) end = std::max(end, e.time);
  return end;
}

void AnimationClip::SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve) {
  CurveBinding binding{std::move(path), std::move(type), std::move(property)};
  // Raised before the outcome is known, so removing a curve that was never there also counts as an
  // edit.
  ++version_;
  auto it = std::find_if(curves_.begin(), curves_.end(), [&](const auto& c) { return c.binding == binding; });
  if (curve.length() == 0) {
    if (it != curves_.end()) curves_.erase(it);
    return;
  }
  if (it != curves_.end()) {
    it->curve = std::move(curve);
  } else {
    curves_.push_back({std::move(binding), std::move(curve)});
  }
}

void AnimationClip::ClearCurves() {
  curves_.clear();
  ++version_;
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // upper_bound finds the first later event, so with events at 1, 2 and 2 a new one at 2 goes in
  // after both.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
  ++version_;
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
  // A plain sort could swap events with equal times and lose the order they were given in.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  events_ = std::move(events);
  ++version_;
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
  if (!IsAlive(root)) return;
  // A mixer for this one call, so no player's bindings are touched, but the tree is bound anew on
  // every sample.
  PoseMixer mixer;
  mixer.SetRoot(root);
  const ClipBinding* binding = mixer.Bind(this);
  if (binding == nullptr) return;
  mixer.BeginFrame();
  mixer.BeginLayer();
  // The clamp needs a length that is not negative, which length() guarantees: with length 2, times
  // -1 and 5 sample at 0 and 2.
  mixer.Add(*binding, std::clamp(time, 0.0f, length()), 1.0f);
  mixer.EndLayer();
  mixer.Apply();
}

// ---- JSON -----------------------------------------------------------------------------------

namespace {

bool ReadCurveEntry(const Json& j, AnimationClipCurve& out, const std::string& where, std::string& error) {
  if (!j.is_object()) return aj::Fail(error, where, "a curve must be an object");
  CurveBinding& b = out.binding;
  if (!aj::OptionalString(j, "path", b.path, where, error) || !aj::OptionalString(j, "type", b.type, where, error) ||
      !aj::OptionalString(j, "property", b.property, where, error)) {
    return false;
  }
  if (b.type.empty() || b.property.empty()) return aj::Fail(error, where, "a curve needs \"type\" and \"property\"");
  return aj::ReadCurve(j, out.curve, where, error);
}

bool ReadEvent(const Json& j, AnimationEvent& out, const std::string& where, std::string& error) {
  if (!j.is_object()) return aj::Fail(error, where, "an event must be an object");
  if (!aj::OptionalFloat(j, "time", out.time, where, error) ||
      !aj::OptionalString(j, "functionName", out.functionName, where, error)) {
    return false;
  }
  if (out.functionName.empty()) return aj::Fail(error, where, "an event needs a \"functionName\"");
  // Counts the parameters present, since argument can name only one; with two given, the last one
  // read would win silently were it not refused below.
  int given = 0;
  if (FindIgnoreCase(j, "stringParameter") != nullptr) {
    ++given;
    out.argument = AnimationEventArgument::String;
    if (!aj::OptionalString(j, "stringParameter", out.stringParameter, where, error)) return false;
  }
  if (FindIgnoreCase(j, "floatParameter") != nullptr) {
    ++given;
    out.argument = AnimationEventArgument::Float;
    if (!aj::OptionalFloat(j, "floatParameter", out.floatParameter, where, error)) return false;
  }
  if (FindIgnoreCase(j, "intParameter") != nullptr) {
    ++given;
    out.argument = AnimationEventArgument::Int;
    if (!aj::OptionalInt(j, "intParameter", out.intParameter, where, error)) return false;
  }
  if (given > 1) return aj::Fail(error, where, "an event takes at most one parameter");
  return true;
}

}  // namespace

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string* error) {
  std::string err;
  // Copies the message gathered in err to the caller, who may pass null when only the result
  // matters.
  auto fail = [&]() -> std::unique_ptr<AnimationClip> {
    if (error != nullptr) *error = err;
    return nullptr;
  };
  if (!json.is_object()) {
    aj::Fail(err, "clip", "must be an object");
    return fail();
  }
  auto clip = std::make_unique<AnimationClip>(GetOr(json, "name", ""));
  const std::string where = "clip '" + clip->name() + "'";
  if (!aj::OptionalFloat(json, "length", clip->explicitLength_, where, err) ||
      !aj::OptionalFloat(json, "frameRate", clip->frameRate, where, err)) {
    return fail();
  }
  // A length of 0 passes and means the length comes from the keys and events.
  if (clip->explicitLength_ < 0.0f || !(clip->frameRate > 0.0f)) {
    aj::Fail(err, where, "\"length\" must not be negative and \"frameRate\" must be above 0");
    return fail();
  }
  if (const Json* w = FindIgnoreCase(json, "wrapMode"); w != nullptr && !aj::ReadWrapMode(*w, clip->wrapMode)) {
    aj::Fail(err, where, "bad \"wrapMode\"");
    return fail();
  }
  if (const Json* curves = FindIgnoreCase(json, "curves"); curves != nullptr) {
    if (!curves->is_array()) {
      aj::Fail(err, where, "\"curves\" must be an array");
      return fail();
    }
    for (std::size_t i = 0; i < curves->size(); ++i) {
      AnimationClipCurve c;
      if (!ReadCurveEntry((*curves)[i], c, where + " curve " + std::to_string(i), err)) return fail();
      // Bindings must be unique because SetCurve finds a curve by its binding and would reach only
      // the first of two.
      auto same = std::find_if(clip->curves_.begin(), clip->curves_.end(),
                               [&](const auto& o) { return o.binding == c.binding; });
      if (same != clip->curves_.end()) {
        aj::Fail(err, where + " curve " + std::to_string(i), "binds the same property as an earlier curve");
        return fail();
      }
      clip->curves_.push_back(std::move(c));
    }
  }
  if (const Json* events = FindIgnoreCase(json, "events"); events != nullptr) {
    if (!events->is_array()) {
      aj::Fail(err, where, "\"events\" must be an array");
      return fail();
    }
    std::vector<AnimationEvent> list;
    for (std::size_t i = 0; i < events->size(); ++i) {
      AnimationEvent e;
      if (!ReadEvent((*events)[i], e, where + " event " + std::to_string(i), err)) return fail();
      list.push_back(std::move(e));
    }
    // Sorts the list, so the JSON may give events in any order.
    clip->SetEvents(std::move(list));
  }
  return clip;
}

}  // namespace engine
