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
};

class Probe : public engine::Behaviour {
  ENGINE_OBJECT(Probe, engine::Behaviour)

 public:
  Probe(Recorder* r, std::string l) : recorder(r), label(std::move(l)) {}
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
