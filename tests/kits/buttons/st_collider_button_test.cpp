/*
 * Feeds finger events to an STColliderButton and checks which events it raises and what it does to
 * the touch record it holds. A queued input event is picked up by the next runtime frame, passes
 * through the scene's SimplyTouch dispatcher to the button, and comes back through the subscribed
 * handlers as a name in a list. Tests compare that list, joined with commas, so both the order and
 * the absence of events count. A table covers the capture rules; the single tests cover claiming,
 * letting go, switching off and destruction of either side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "kits/buttons/st_collider_button.h"
#include "tests/kits/buttons/touch_scene.h"
#include "tests/support/touch_claimer.h"

using namespace zanthe;
using engine::TouchPhase;

namespace {

constexpr float kFrame = 0.05f;
// The centre of the 1000 x 1000 screen, which lies over the origin where the button's box stands.
// kOff is near a corner and misses the box.
constexpr engine::Vector2 kOn{500, 500};
constexpr engine::Vector2 kOff{50, 50};


class ColliderButtonTest : public ::testing::Test {
 protected:
  ColliderButtonTest() {
    dispatcher = touch_scene::MakeTouchScene();
    engine::GameObject* g = engine::GameObject::Create("button");
    g->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    button = g->AddComponent<STColliderButton>();
    Subscribe(button);
    for (int i = 0; i < 3; ++i) Frame();  // the dispatcher starts after two frames
  }
  ~ColliderButtonTest() override {
    // The handlers write to `events` through `this`, and `events` is declared after `runtime`, so
    // it would be destroyed first. Shutting down here ends the run while the list still exists.
    runtime.Shutdown();
    engine::Input::Reset();
  }
  // Passing false leaves the entering event without a handler, which changes what the button
  // raises when a finger comes back.
  void Subscribe(STColliderButton* b, bool withMousein = true) {
    auto add = [this](STColliderButton::STColliderButtonDelegate& e, std::string name) {
      // The name is captured by copy because the parameter is gone by the time the event fires. An
      // event raised without a touch record is logged with "(null)" after its name, as in
      // "cancel(null)".
      e.Add([this, name](STColliderButton*, STTouch* t) { events.push_back(name + (t == nullptr ? "(null)" : "")); });
    };
    add(b->OnSTColliderButtonPress, "press");
    add(b->OnSTColliderButtonRelease, "release");
    add(b->OnSTColliderButtonCancel, "cancel");
    add(b->OnSTColliderButtonMouseout, "out");
    if (withMousein) add(b->OnSTColliderButtonMousein, "in");
    add(b->OnSTColliderButtonMouseMove, "move");
  }
  // Queues one event and runs one frame, so successive steps are handled in separate frames and
  // their events land in script order.
  void Touch(TouchPhase phase, engine::Vector2 at) {
    engine::Input::Queue({0, phase, {at.x, at.y}});
    Frame();
  }
  void Frame() { runtime.Frame(kFrame); }
  std::string Events() const {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : ",") + e;
    return s;
  }

  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  SimplyTouch* dispatcher = nullptr;
  STColliderButton* button = nullptr;
  std::vector<std::string> events;
};

struct Step {
  TouchPhase phase;
  engine::Vector2 at;
};

// One script of finger steps with the button's settings and the joined event list it should give;
// an empty string means the button must stay out of it.
struct CaptureCase {
  const char* name;
  bool rollover, rollout, mouseout;
  int buttonLayer;  // records start with holder layer 0
  bool pressClaimedAbove;
  std::vector<Step> steps;
  const char* expected;
};

class CaptureTable : public ColliderButtonTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTable, RaisesTheExpectedEvents) {
  const CaptureCase& c = GetParam();
  button->AllowRollover = c.rollover;
  button->AllowRollout = c.rollout;
  button->AllowMouseout = c.mouseout;
  // Layer 5 differs from the 0 a fresh record carries, and layer 0 equals it. That match alone
  // lets a button take a finger that slid onto it without AllowRollover.
  button->gameObject()->SetLayer(c.buttonLayer);
  if (c.pressClaimedAbove) {
    // The claimer gets the press before the button does, so the button meets a record that is
    // already used.
    testing_support::TouchClaimer::Listen(*dispatcher, 100);
  }
  for (const Step& s : c.steps) Touch(s.phase, s.at);
  EXPECT_EQ(Events(), c.expected);
  EXPECT_FALSE(button->IsDown()) << "every script ends with the finger lifted";
}

// Neighbouring cases repeat the same steps with one setting changed. Press on, move off, lift off
// gives "press,cancel(null)", but "press,release" with AllowRollout. In the mouseout case the six
// steps give press, move, out, nothing for the second move outside, in, and release: leaving and
// returning are reported on the change, not for every move.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureTable,
    ::testing::Values(
        CaptureCase{"TapOnIsPressAndRelease", false, false, false, 5, false,
                    {{TouchPhase::Began, kOn}, {TouchPhase::Ended, kOn}}, "press,release"},
        CaptureCase{"LiftedOutsideCancelsWithNoTouch", false, false, false, 5, false,
                    {{TouchPhase::Began, kOn}, {TouchPhase::Moved, kOff}, {TouchPhase::Ended, kOff}},
                    "press,cancel(null)"},
        CaptureCase{"RolloutReleasesOutside", false, true, false, 5, false,
                    {{TouchPhase::Began, kOn}, {TouchPhase::Moved, kOff}, {TouchPhase::Ended, kOff}},
                    "press,release"},
        CaptureCase{"MouseoutTracksLeavingAndComingBack", false, false, true, 5, false,
                    {{TouchPhase::Began, kOn},
                     {TouchPhase::Moved, kOn},
                     {TouchPhase::Moved, kOff},
                     {TouchPhase::Moved, kOff},
                     {TouchPhase::Moved, kOn},
                     {TouchPhase::Ended, kOn}},
                    "press,move,out,in,release"},
        CaptureCase{"WithoutMouseoutHoldRaisesNothing", false, false, false, 5, false,
                    {{TouchPhase::Began, kOn}, {TouchPhase::Moved, kOff}, {TouchPhase::Moved, kOn},
                     {TouchPhase::Ended, kOn}},
                    "press,release"},
        CaptureCase{"SlidOnWithoutRolloverIsIgnored", false, false, false, 5, false,
                    {{TouchPhase::Began, kOff}, {TouchPhase::Moved, kOn}, {TouchPhase::Ended, kOn}}, ""},
        CaptureCase{"SlidOnWithRolloverIsCaptured", true, false, false, 5, false,
                    {{TouchPhase::Began, kOff}, {TouchPhase::Moved, kOn}, {TouchPhase::Ended, kOn}},
                    "press,release"},
        CaptureCase{"SlidOnWithTheHolderLayerIsCaptured", false, false, false, 0, false,
                    {{TouchPhase::Began, kOff}, {TouchPhase::Moved, kOn}, {TouchPhase::Ended, kOn}},
                    "press,release"},
        CaptureCase{"AClaimedPressIsLeftAlone", false, false, false, 5, true,
                    {{TouchPhase::Began, kOn}, {TouchPhase::Ended, kOn}}, ""},
        CaptureCase{"RolloverTakesClaimedRecordsToo", true, false, false, 5, true,
                    {{TouchPhase::Began, kOn}, {TouchPhase::Ended, kOn}}, "press,release"}),
    [](const auto& info) { return std::string(info.param.name); });

// Capturing writes to the shared record: Used marks it as claimed and HolderLayer takes the
// button's layer, here 7. Rollover stays false because the finger went down on the button itself.
TEST_F(ColliderButtonTest, CaptureClaimsAndMarksTheRecord) {
  button->gameObject()->SetLayer(7);
  Touch(TouchPhase::Began, kOn);
  ASSERT_TRUE(button->IsDown());
  EXPECT_TRUE(button->touch->Used);
  EXPECT_EQ(button->touch->HolderLayer, 7);
  EXPECT_TRUE(button->isInside);
  EXPECT_FALSE(button->Rollover);
  Touch(TouchPhase::Ended, kOn);
  EXPECT_FALSE(button->IsDown());
}

TEST_F(ColliderButtonTest, RolloverIsSetForARecordAlreadyHeld) {
  button->AllowRollover = true;
  Touch(TouchPhase::Began, kOff);
  Touch(TouchPhase::Moved, kOn);
  EXPECT_TRUE(button->IsDown());
  EXPECT_TRUE(button->Rollover);
}

TEST_F(ColliderButtonTest, EnteringWithoutAnEnteringHandlerRaisesMove) {
  events.clear();
  engine::GameObject* g = engine::GameObject::Create("second");
  // Still on the camera's axis, so kOn hits this box as well.
  g->transform()->SetPosition({0, 0, 5});
  g->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
  // The first button lies under the same pixel; it is switched off so that its events stay out of
  // the list.
  button->Disable();
  STColliderButton* b = g->AddComponent<STColliderButton>();
  b->AllowMouseout = true;
  Subscribe(b, false);
  Frame();
  Touch(TouchPhase::Began, kOn);
  Touch(TouchPhase::Moved, kOff);
  Touch(TouchPhase::Moved, kOn);
  // Coming back inside falls back to the move event when nobody listens for entering.
  EXPECT_EQ(Events(), "press,out,move");
}

TEST_F(ColliderButtonTest, DisableAndReleaseTouchLetGoOfTheRecord) {
  Touch(TouchPhase::Began, kOn);
  // Keeps the record's address, since the button drops its own pointer when it lets go and Used
  // must still be checked.
  STTouch* held = button->touch;
  ASSERT_NE(held, nullptr);
  button->ReleaseTouch();
  EXPECT_FALSE(held->Used);
  EXPECT_FALSE(button->IsDown());
  EXPECT_EQ(Events(), "press,out");
  Touch(TouchPhase::Ended, kOn);
  EXPECT_EQ(Events(), "press,out") << "the dropped finger is not this button's any more";

  Touch(TouchPhase::Began, kOn);
  held = button->touch;
  button->Disable();
  EXPECT_FALSE(held->Used);
  EXPECT_FALSE(button->IsDown());
  // Lifts the finger so that the next Began starts a new touch, which the disabled button must
  // ignore.
  Touch(TouchPhase::Ended, kOn);
  Touch(TouchPhase::Began, kOn);
  EXPECT_FALSE(button->IsDown()) << "switched off";
  Touch(TouchPhase::Ended, kOn);
  button->Enable();
  Touch(TouchPhase::Began, kOn);
  EXPECT_TRUE(button->IsDown());
}

TEST_F(ColliderButtonTest, CaptureTouchRunsTheHandlerOnThatRecord) {
  STTouch t;
  t.State = STTouchState::Press;
  t.Position = kOn;
  button->CaptureTouch(&t);
  EXPECT_EQ(button->touch, &t);
  EXPECT_TRUE(t.Used);
  EXPECT_EQ(Events(), "press");
  // The record is a local variable, so the button has to let go of it before the test returns and
  // the pointer goes stale.
  button->Disable();
}

TEST_F(ColliderButtonTest, ListensOnlyWhileEnabledAndActiveAndNotAfterDestruction) {
  // Looks the button's OnTouch up in the dispatcher's list by an equal bound delegate; a negative
  // index means it is not there.
  auto registered = [this] { return dispatcher->GetIndexOfTouchDelegate(engine::Bind<&STColliderButton::OnTouch>(button)) >= 0; };
  EXPECT_TRUE(registered());
  Touch(TouchPhase::Began, kOn);
  ASSERT_TRUE(button->IsDown());
  STTouch* held = button->touch;
  button->gameObject()->SetActive(false);
  EXPECT_FALSE(registered());
  EXPECT_FALSE(button->IsDown()) << "an inactive button holds no record";
  EXPECT_FALSE(held->Used);
  Touch(TouchPhase::Ended, kOn);
  button->gameObject()->SetActive(true);
  EXPECT_TRUE(registered());
  EXPECT_EQ(dispatcher->touchDelegates().size(), 1u) << "registered once";
  engine::Object::Destroy(button);
  // The frame lets the requested destruction go through before the list is read.
  Frame();
  EXPECT_TRUE(dispatcher->touchDelegates().empty());
}

TEST_F(ColliderButtonTest, ADestroyedButtonLeavesADisabledDispatcherToo) {
  // A switched-off dispatcher is no longer the instance but keeps its list for when it is back.
  dispatcher->SetEnabled(false);
  engine::Object::Destroy(button->gameObject());
  Frame();
  dispatcher->SetEnabled(true);
  EXPECT_TRUE(dispatcher->touchDelegates().empty());
  // A delegate left in the list would be called here on a button that is gone.
  Touch(TouchPhase::Began, kOn);
  Touch(TouchPhase::Ended, kOn);
  EXPECT_EQ(Events(), "");
}

TEST_F(ColliderButtonTest, AHeldButtonOutlivingItsDispatcherLetsGoWithoutTouchingTheRecord) {
  Touch(TouchPhase::Began, kOn);
  ASSERT_TRUE(button->IsDown());
  engine::Object::Destroy(dispatcher->gameObject());  // its records go with it
  Frame();
  // The record died with its dispatcher, so the button must forget it without clearing Used or
  // raising "out", as it does when the record is still alive.
  button->ReleaseTouch();
  EXPECT_FALSE(button->IsDown());
  EXPECT_EQ(Events(), "press") << "no record is left to report";
  Touch(TouchPhase::Began, kOn);
  // Disabling has to cope with the missing dispatcher too.
  button->Disable();
  EXPECT_FALSE(button->IsDown());
}

}  // namespace
