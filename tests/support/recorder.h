/*
 * Turns engine callbacks into plain strings, so a test can compare their order with an expected
 * list. Each Probe adds "label:callback" to the Recorder it was given, and probes sharing one
 * Recorder show how their callbacks interleave.
 */
#pragma once
// Test helpers: an ordered event recorder and a behaviour that reports every callback to it.
#include <string>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace testing_support {

struct Recorder {
  std::vector<std::string> events;
  void Add(std::string e) { events.push_back(std::move(e)); }
  void Clear() { events.clear(); }
  // The events that start with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      // Searching from position 0 only makes this a starts-with test. Prefix "a:" picks the probe
      // labelled a, while "a" would also pick "ab:update".
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }
};

class Probe : public engine::Behaviour {
  ENGINE_OBJECT(Probe, engine::Behaviour)

 public:
  Probe(Recorder* r, std::string l) : recorder(r), label(std::move(l)) {}
  // Not owned, and it must outlive the probe because destruction is reported too. Null keeps the
  // probe silent.
  Recorder* recorder;
  std::string label;

  void Say(const char* what) {
    if (recorder != nullptr) recorder->Add(label + ":" + what);
  }

 protected:
  void Awake() override { Say("awake"); }
  void OnEnable() override { Say("enable"); }
  void Start() override { Say("start"); }
  void FixedUpdate() override { Say("fixed"); }
  void Update() override { Say("update"); }
  void LateUpdate() override { Say("late"); }
  void OnDisable() override { Say("disable"); }
  void OnDestroy() override { Say("destroy"); }
  void OnApplicationPause(bool paused) override { Say(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Say("quit"); }
};

}  // namespace testing_support
