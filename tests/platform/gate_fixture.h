#pragma once
// A sandboxed process with fine frames (1/64 s, exact in binary) and two-finger gestures made
// of engine touches, so the parents' gate hears them through the gesture recognizer.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/gesture_recognizer.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "platform/parental_lock.h"
#include "tests/platform/platform_fixture.h"

namespace platform_tests {

class GateFixture : public PlatformFixture {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;

  GateFixture() {
    logId_ = engine::Debug::SubscribeThreaded([this](const engine::LogMessage& m) { logs.push_back(m.message); });
  }
  ~GateFixture() override { engine::Debug::Unsubscribe(logId_); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime_.Frame(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

  // A gate whose outcomes are recorded in `outcomes` (kept by the completion too, since a gate
  // left open completes as the runtime goes, after this fixture's own members).
  void Open() {
    ParentalLock::Show([kept = outcomes_](bool success) { kept->push_back(success); });
  }
  // The open gate's component; null when there is none.
  ParentalLock* Gate() {
    const auto gates = runtime_.FindObjectsOfType<ParentalLock>();
    return gates.empty() ? nullptr : gates.front();
  }

  static engine::Vector2 Along(engine::SwipeDirection d) {
    switch (d) {
      case engine::SwipeDirection::Right: return {1, 0};
      case engine::SwipeDirection::Left: return {-1, 0};
      case engine::SwipeDirection::Up: return {0, 1};
      case engine::SwipeDirection::Down: return {0, -1};
      case engine::SwipeDirection::None: break;
    }
    return {0, 0};
  }
  static engine::SwipeDirection Opposite(engine::SwipeDirection d) {
    switch (d) {
      case engine::SwipeDirection::Right: return engine::SwipeDirection::Left;
      case engine::SwipeDirection::Left: return engine::SwipeDirection::Right;
      case engine::SwipeDirection::Up: return engine::SwipeDirection::Down;
      default: return engine::SwipeDirection::Up;
    }
  }

  void Down(int finger, engine::Vector2 at) {
    fingers_[finger] = at;
    engine::Input::Queue({finger, engine::TouchPhase::Began, at});
  }
  void Up(int finger) {
    engine::Input::Queue({finger, engine::TouchPhase::Ended, fingers_[finger]});
    fingers_.erase(finger);
  }
  // Fingers a and b go down together, 100 px apart, and move 120 px along `d` over eight
  // frames; they stay down.
  void Swipe(int a, int b, engine::SwipeDirection d) {
    Down(a, {900, 500});
    Down(b, {1000, 500});
    Step();
    for (int i = 0; i < 8; ++i) {
      for (int f : {a, b}) {
        fingers_[f] += Along(d) * 15.0f;
        engine::Input::Queue({f, engine::TouchPhase::Moved, fingers_[f]});
      }
      Step();
    }
  }

  bool Logged(const std::string& line) const {
    for (const auto& l : logs) {
      if (l == line) return true;
    }
    return false;
  }

  std::vector<std::string> logs;

 private:
  std::shared_ptr<std::vector<bool>> outcomes_ = std::make_shared<std::vector<bool>>();

 protected:
  std::vector<bool>& outcomes = *outcomes_;

 private:
  std::map<int, engine::Vector2> fingers_;
  engine::Debug::ListenerId logId_ = 0;
};

}  // namespace platform_tests
