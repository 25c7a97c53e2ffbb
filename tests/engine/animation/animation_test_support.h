#pragma once
// Shared by the animation tests: an event receiver that records its calls, and clip builders.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/base/time.h"
#include "engine/object/behaviour.h"

namespace animation_test {

// Records "Name(arg)@frame" for every animation event it receives.
class Receiver : public engine::Behaviour {
  ENGINE_OBJECT(Receiver, engine::Behaviour)

 public:
  std::vector<std::string> calls;

  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  void Ping() { Add("Ping()"); }
  void Say(std::string text) { Add("Say(" + text + ")"); }
  void Number(int n) { Add("Number(" + std::to_string(n) + ")"); }
  void Amount(float f) { Add("Amount(" + std::to_string(static_cast<int>(f * 100)) + ")"); }

  static void DeclareMethods(engine::MethodTable<Receiver>& t) {
    t.Add("Ping", &Receiver::Ping);
    t.Add("Say", &Receiver::Say);
    t.Add("Number", &Receiver::Number);
    t.Add("Amount", &Receiver::Amount);
  }

 private:
  void Add(std::string call) { calls.push_back(call + "@" + std::to_string(engine::Time::frameCount())); }
};

// A clip moving localPosition.x of `path` in a straight line from (0, 0) to (length, toValue).
inline std::unique_ptr<engine::AnimationClip> LinearX(const std::string& name, float length, float toValue,
                                                      engine::WrapMode wrap = engine::WrapMode::Default,
                                                      const std::string& path = "") {
  auto clip = std::make_unique<engine::AnimationClip>(name);
  clip->wrapMode = wrap;
  clip->SetCurve(path, "Transform", "localPosition.x", engine::AnimationCurve::Linear(0.0f, 0.0f, length, toValue));
  return clip;
}

// A clip holding localPosition.x at value for `length` seconds.
inline std::unique_ptr<engine::AnimationClip> ConstantX(const std::string& name, float length, float value,
                                                        engine::WrapMode wrap = engine::WrapMode::Default,
                                                        const std::string& path = "") {
  auto clip = std::make_unique<engine::AnimationClip>(name);
  clip->wrapMode = wrap;
  clip->SetCurve(path, "Transform", "localPosition.x", engine::AnimationCurve::Constant(0.0f, length, value));
  return clip;
}

inline engine::AnimationEvent Event(float time, std::string function) {
  engine::AnimationEvent e;
  e.time = time;
  e.functionName = std::move(function);
  return e;
}

}  // namespace animation_test
