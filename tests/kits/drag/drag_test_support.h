#pragma once
// A headless room for drag tests: a 50 Hz runtime stepping one physics step per frame, a
// perspective camera at z = -10 looking along +z, the touch dispatcher, a scene root that ticks
// the masters, and recording draggables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "framework/behaviour/root_behaviour.h"
#include "kits/drag/i_draggable.h"
#include "kits/drag/i_interested_in_touch.h"
#include "kits/drag/object_dragger.h"
#include "kits/touch/simply_touch.h"

namespace drag_test {

constexpr float kStep = 0.02f;
constexpr int kDraggableLayer = 12;

class TestRoot : public zanthe::RootBehaviour<TestRoot> {
  ENGINE_OBJECT(TestRoot, zanthe::RootBehaviourBase)
};

// Counts and remembers the hooks it receives.
class DragRecorder : public engine::Behaviour, public zanthe::IDraggable {
  ENGINE_OBJECT(DragRecorder, engine::Behaviour)
 public:
  int starts = 0, updates = 0, ends = 0;
  engine::Vector3 lastPosition;
  zanthe::ObjectDragger* lastDragger = nullptr;
  std::function<void()> onEnd;
  void OnDragStart(engine::Vector3 p, zanthe::ObjectDragger* d) override { Note(starts, p, d); }
  void OnDragUpdate(engine::Vector3 p, zanthe::ObjectDragger* d) override { Note(updates, p, d); }
  void OnDragEnd(engine::Vector3 p, zanthe::ObjectDragger* d) override {
    Note(ends, p, d);
    if (onEnd) onEnd();
  }

 private:
  void Note(int& count, engine::Vector3 p, zanthe::ObjectDragger* d) {
    ++count;
    lastPosition = p;
    lastDragger = d;
  }
};

class TouchGate : public engine::Behaviour, public zanthe::IInterestedInTouch {
  ENGINE_OBJECT(TouchGate, engine::Behaviour)
 public:
  bool interested = false;
  int asked = 0;
  bool IsInterestedInTouch(const zanthe::STTouch&) override {
    ++asked;
    return interested;
  }
};

// Moves the drag position by a fixed step and keeps what it was given.
class ShiftLimit : public engine::Behaviour, public zanthe::IDraggableExtraControl {
  ENGINE_OBJECT(ShiftLimit, engine::Behaviour)
 public:
  engine::Vector3 shift;
  std::vector<engine::Vector3> given;
  engine::Vector3 LimitDraggerPosition(engine::Vector3 p) override {
    given.push_back(p);
    return p + shift;
  }
};

class DragRoom : public ::testing::Test {
 protected:
  DragRoom() {
    engine::Input::Reset();
    engine::Screen::SetSize(1000, 1000, 0.0f);
    engine::GameObject::Create("root")->AddComponent<TestRoot>();
    engine::GameObject* cam = engine::GameObject::Create("cam");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    touch = engine::GameObject::Create("touch")->AddComponent<zanthe::SimplyTouch>();
    touch->ForceTouchMode = true;
  }
  ~DragRoom() override {
    runtime.Shutdown();
    engine::Input::Reset();
  }

  // Past the dispatcher's two waiting frames.
  void StartDispatcher() {
    Frames(3);
    ASSERT_TRUE(touch->started());
  }
  void Frame(float dt = kStep) { runtime.Frame(dt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  engine::Vector2 Screen(engine::Vector3 world) const {
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Touch(int finger, engine::TouchPhase phase, engine::Vector3 world) {
    engine::Input::Queue({finger, phase, Screen(world)});
  }
  // A record that no dispatcher hands out, held by the test.
  zanthe::STTouch Record(engine::Vector3 world, zanthe::STTouchState state = zanthe::STTouchState::Press) const {
    zanthe::STTouch t;
    t.Position = t.StartPosition = t.PrevPosition = Screen(world);
    t.State = state;
    return t;
  }

  static engine::GameObject* Make(const char* name, engine::Vector3 at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->SetLayer(kDraggableLayer);
    return g;
  }
  // A weightless 2D box with a target joint that waits switched off, as editors leave it.
  static engine::Rigidbody2D* Body2D(const char* name, engine::Vector3 at, bool withTargetJoint = true) {
    engine::GameObject* g = Make(name, at);
    engine::Rigidbody2D* rb = g->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    g->AddComponent<engine::BoxCollider2D>(engine::Vector2{1.0f, 1.0f});
    if (withTargetJoint) g->AddComponent<engine::TargetJoint2D>()->SetEnabled(false);
    return rb;
  }
  static engine::Rigidbody* Body3D(const char* name, engine::Vector3 at) {
    engine::GameObject* g = Make(name, at);
    engine::Rigidbody* rb = g->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    g->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    return rb;
  }

  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  engine::Camera* camera = nullptr;
  zanthe::SimplyTouch* touch = nullptr;
};

// A room with one drag controller of type C whose pool holds draggers of type D.
template <class C, class D>
class DragControllerRoom : public DragRoom {
 protected:
  DragControllerRoom() {
    controller = engine::GameObject::Create("drag")->AddComponent<C>();
    StartDispatcher();
  }
  D* Dragger(std::size_t i) const { return static_cast<D*>(controller->objectDraggers().at(i).get()); }
  C* controller = nullptr;
};

}  // namespace drag_test
