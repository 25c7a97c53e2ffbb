#pragma once
// A room with a swiping camera over three screens, the touch dispatcher, the game root, and a
// fake drag controller, driven with exact 1/64 s frames on a 1000 x 1000 pixel screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/camera/camera_target_controller.h"
#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"
#include "kits/drag/touch_controller.h"
#include "tests/support/game_sandbox.h"

namespace camera_testing {

using namespace zanthe;
using engine::TouchPhase;
using engine::Vector3;

inline constexpr float kDt = 1.0f / 64.0f;

// A drag controller whose drag state the test sets; it drags nothing itself.
class FakeDragController : public TouchController {
  ENGINE_OBJECT(FakeDragController, TouchController)
 public:
  bool dragging = false;
  bool IsPlayerDraggingObject() const override { return dragging; }
};

// A listener below the camera: records whether each released touch reached it unclaimed.
class TouchProbe : public engine::Behaviour {
  ENGINE_OBJECT(TouchProbe, engine::Behaviour)
 public:
  std::vector<bool> releasedUnclaimed;
  void OnTouch(SimplyTouch::TouchList& touches) {
    for (STTouch* t : touches) {
      if (t->State == STTouchState::Release) releasedUnclaimed.push_back(!t->Used);
    }
  }
};

// Finger x per frame from `from` to `to` in steps of `step` pixels (a slow finger), then the
// release where it stopped.
inline std::vector<float> SlowPath(float from, float to, float step = 10.0f) {
  std::vector<float> xs{from};
  const float dir = to > from ? 1.0f : -1.0f;
  for (float x = from + dir * step; dir * (to - x) > -1e-3f; x += dir * step) xs.push_back(x);
  if (xs.back() != to) xs.push_back(to);
  xs.push_back(to);
  return xs;
}

class CameraRoomTest : public ::testing::Test {
 protected:
  CameraRoomTest() {
    logListener_ = engine::Debug::SubscribeThreaded([this](const engine::LogMessage& m) {
      std::lock_guard lock(logMutex_);
      if (m.type == engine::LogType::Warning) warnings_.push_back(m.message);
    });

    touch = engine::GameObject::Create("touch")->AddComponent<SimplyTouch>();
    touch->ForceTouchMode = true;
    game = engine::GameObject::Create("game")->AddComponent<Game>();
    room = engine::GameObject::Create("room")->AddComponent<Room>();
    drag = room->gameObject()->AddComponent<FakeDragController>();
    room->touchController = drag;
    game->SetCurrentRoom(room);

    engine::GameObject* camObject = engine::GameObject::Create("camera");
    cam = camObject->AddComponent<engine::Camera>();
    cam->SetFieldOfView(60.0f);
    controller = camObject->AddComponent<CameraTargetController>();
    controller->mainCamera = cam;
    const float fovs[] = {60.0f, 40.0f, 50.0f};
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* spot = engine::GameObject::Create("screen " + std::to_string(i));
      spot->transform()->SetPosition(ScreenPosition(i));
      CameraTarget target;
      target.transform = spot->transform();
      target.fieldOfView = fovs[i];
      controller->targets.push_back(target);
    }
    controller->targetStartIndex = 1;
    camObject->transform()->SetPosition(ScreenPosition(1));

    probe = engine::GameObject::Create("probe")->AddComponent<TouchProbe>();
    touch->AddTouchDelegate(engine::Bind<&TouchProbe::OnTouch>(probe), STTouchPriority::ROOM_SIDESCROLL - 1);
  }

  ~CameraRoomTest() override {
    runtime.Shutdown();
    engine::Debug::Unsubscribe(logListener_);
  }

  static Vector3 ScreenPosition(int i) { return Vector3(10.0f * static_cast<float>(i), 1.0f, -5.0f); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.Frame(kDt);
  }
  // Past the dispatcher's two waiting frames; the camera has initialised and, with screens to
  // stand on, its pan time has risen from 0 to 1 (a fresh camera's pan is from its start screen
  // to itself).
  void Start() {
    Frame(3);
    ASSERT_TRUE(touch->started());
    ASSERT_NE(controller->activeCameraTarget(), nullptr);
    if (!controller->targets.empty()) {
      ASSERT_TRUE(RunUntil([&] { return controller->CameraTimeIsOne(); }));
    }
  }
  // Frames until `done` holds; false after `limit` frames.
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Touch(int finger, TouchPhase phase, float x, float y) { engine::Input::Queue({finger, phase, {x, y}}); }
  // One frame per entry: a press at the first x, holds at the middle ones, a release at the last.
  void Drag(const std::vector<float>& xs, float y = 500.0f, bool vertical = false) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const TouchPhase phase =
          i == 0 ? TouchPhase::Began : (i + 1 == xs.size() ? TouchPhase::Ended : TouchPhase::Moved);
      if (vertical) {
        Touch(0, phase, y, xs[i]);
      } else {
        Touch(0, phase, xs[i], y);
      }
      Frame();
    }
  }
  float PanTime() const { return controller->activeCameraTarget()->time; }
  Vector3 CameraPosition() const { return controller->transform()->position(); }
  std::vector<std::string> Warnings() {
    std::lock_guard lock(logMutex_);
    return warnings_;
  }

  // The core tests' asset folder: resources load from one place whichever test runs first.
  testing_support::GameSandbox sandbox{"camera", testing_support::SourcePath("tests/core/level/fixtures"), 1000, 1000};
  engine::Runtime runtime{engine::RuntimeOptions{kDt}};
  SimplyTouch* touch = nullptr;
  Game* game = nullptr;
  Room* room = nullptr;
  FakeDragController* drag = nullptr;
  engine::Camera* cam = nullptr;
  CameraTargetController* controller = nullptr;
  TouchProbe* probe = nullptr;

 private:
  engine::Debug::ListenerId logListener_ = 0;
  std::mutex logMutex_;
  std::vector<std::string> warnings_;
};

}  // namespace camera_testing
