#pragma once
// An animation clip: float curves bound to properties of an object tree, and events that call
// a method by name at given times. Clips are shared data; players bind them to their own tree.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/text.h"
#include "engine/base/type_info.h"
#include "engine/math/animation_curve.h"
#include "engine/platform/json_fwd.h"
#include "engine/scene/asset.h"

namespace engine {

class GameObject;

// What one curve drives.
//  path      "/"-joined names below the animated object; "" is the object itself.
//  type      "Transform", "GameObject", or a component type name (its own type or a base).
//  property  Transform: "localPosition.x|y|z", "localRotation.x|y|z|w" (quaternion),
//            "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z";
//            GameObject: "active" (on when the value is above 0.5);
//            behaviours and renderers: "enabled" (same rule); others as AnimationBindings knows.
struct CurveBinding {
  std::string path;
  std::string type;
  std::string property;

  bool operator==(const CurveBinding&) const = default;
  template <class V>
  void Visit(V& v) {
    v("path", path);
    v("type", type);
    v("property", property);
  }
};

struct AnimationClipCurve {
  CurveBinding binding;
  AnimationCurve curve;

  template <class V>
  void Visit(V& v) {
    binding.Visit(v);
    v("curve", curve);
  }
};

// Which of an event's parameters is handed to the receiving method.
enum class AnimationEventArgument { None = 0, String = 1, Float = 2, Int = 3 };
ENGINE_ENUM_NAMES(AnimationEventArgument, {AnimationEventArgument::None, "None"},
                  {AnimationEventArgument::String, "String"}, {AnimationEventArgument::Float, "Float"},
                  {AnimationEventArgument::Int, "Int"})

// A call by name (GameObject::SendMessage on the animated object) when playback passes time.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  AnimationEventArgument argument = AnimationEventArgument::None;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;

  MessageArg Argument() const;

  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("functionName", functionName);
    v("argument", argument);
    v("stringParameter", stringParameter);
    v("floatParameter", floatParameter);
    v("intParameter", intParameter);
  }
};

class AnimationClip final : public Asset {
  ENGINE_OBJECT(AnimationClip, Asset)

 public:
  explicit AnimationClip(std::string name = {});

  // Playback wrap for players that do not set their own; Default means the player's default.
  WrapMode wrapMode = WrapMode::Default;
  float frameRate = 60.0f;

  // Seconds: the length set (when above 0), else the last key or event time.
  float length() const;
  void SetLength(float seconds) { explicitLength_ = seconds; }
  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

  const std::vector<AnimationClipCurve>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Replaces the curve of this binding; a curve without keys removes it.
  void SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
  void ClearCurves();
  // Kept in time order; events at the same time keep the order they were added in.
  void AddEvent(AnimationEvent event);
  void SetEvents(std::vector<AnimationEvent> events);
  bool empty() const { return curves_.empty(); }

  // Poses the tree under root at time (seconds, clamped to the clip) without playing or events.
  void SampleAnimation(GameObject* root, float time) const;

  // Changes on every edit, so players know to bind the clip again.
  std::uint32_t version() const { return version_; }

  // {"name", "length", "frameRate", "wrapMode", "curves": [{"path", "type", "property",
  //  "keys": [[time, value(, inTangent, outTangent)] or {"time", "value", ...}],
  //  "preWrapMode", "postWrapMode"}], "events": [{"time", "functionName",
  //  "stringParameter" | "floatParameter" | "intParameter"}]}
  // Nothing with *error set when the text is not a valid clip.
  static std::unique_ptr<AnimationClip> FromJson(const Json& json, std::string* error);

  template <class V>
  void Visit(V& v) {
    v("length", explicitLength_);
    v("frameRate", frameRate);
    v("wrapMode", wrapMode);
    v("curves", curves_);
    v("events", events_);
    ++version_;
  }

 private:
  std::vector<AnimationClipCurve> curves_;
  std::vector<AnimationEvent> events_;
  float explicitLength_ = 0.0f;
  std::uint32_t version_ = 1;
};

}  // namespace engine
