/*
 * Checks a button whose graphic is scaled along animation curves. The tests call the button's
 * methods directly, which set its mode, and then run frames of 0.05 s that move the scale until
 * the mode falls back to None. The graphic starts at scale 2, so expected sizes are that base
 * times a factor, for example 2.4 for the pressed factor 1.2. Other tests hand it touch records
 * built in place, count the sounds it starts, and load its timings from scene JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/host/game_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/platform/input.h"
#include "engine/platform/json.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_builder.h"
#include "framework/behaviour/root_behaviour.h"
#include "kits/audio/simply_audio.h"
#include "kits/buttons/ui_animation_curve_button.h"
#include "tests/kits/buttons/touch_scene.h"

using namespace zanthe;

namespace {

constexpr float kFrame = 0.05f;

// Adds nothing of its own; it gives the scene a root before any button is made.
class ButtonRoot : public RootBehaviour<ButtonRoot> {
  ENGINE_OBJECT(ButtonRoot, RootBehaviour<ButtonRoot>)
};

// `graphic` and `collider` belong to the button made last, so Scale() reads that one after a
// second MakeButton call.
class CurveButtonTest : public ::testing::Test {
 protected:
  CurveButtonTest() {
    engine::Input::Reset();
    engine::Screen::SetSize(1000, 1000, 0.0f);
    engine::GameObject::Create("root")->AddComponent<ButtonRoot>();
    touch_scene::MakeCamera();
    Frame();
  }
  ~CurveButtonTest() override { runtime.Shutdown(); }

  // A button whose child "graphic" is the scaled part, made inactive so the fields are set
  // before it wakes.
  UiAnimationCurveButton* MakeButton(bool hideOnStart = false) {
    engine::GameObject* g = engine::GameObject::Create("button");
    g->SetActive(false);
    graphic = engine::GameObject::Create("graphic", g->transform());
    // A base other than 1 shows whether a factor is multiplied by the starting scale or written
    // over it.
    graphic->transform()->SetLocalScale({2, 2, 2});
    collider = g->AddComponent<engine::BoxCollider>();
    collider->SetSize({2, 2, 2});
    UiAnimationCurveButton* b = g->AddComponent<UiAnimationCurveButton>();
    b->buttonTransform = graphic->transform();
    // Straight lines from 0 to 1 make the curve value equal to the share of the time elapsed, so
    // half the time means half the change.
    b->scaleInCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    b->scaleOutCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    b->removeByPressCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    b->removeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    b->hideOnStart = hideOnStart;
    g->SetActive(true);
    Frame();  // start: set-up
    return b;
  }
  void Frame() { runtime.Frame(kFrame); }
  void RunFor(float seconds) {
    // Rounds rather than truncates, because a float quotient such as 0.15 / 0.05 may land just
    // under 3 and would lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) Frame();
  }
  float Scale() const { return graphic->transform()->localScale().x; }

  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  engine::GameObject* graphic = nullptr;
  engine::BoxCollider* collider = nullptr;
};

}  // namespace

TEST_F(CurveButtonTest, WakingTakesTheScaledPartAndTheCollider) {
  UiAnimationCurveButton* b = MakeButton();
  EXPECT_EQ(b->ccCollider.Get(), collider);
  EXPECT_EQ(b->graphicsTransform.Get(), graphic->transform()) << "the first child";
  EXPECT_EQ(b->_buttonGameObject.Get(), graphic);
  // Read from the graphic on waking; the animated factors are applied to this value.
  EXPECT_FLOAT_EQ(b->_initialScale.x, 2.0f);
  EXPECT_FALSE(b->visible) << "the curve button's set-up leaves it unmarked until Show";
  EXPECT_FLOAT_EQ(Scale(), 2.0f) << "idle without an idle curve keeps the scale";
}

TEST_F(CurveButtonTest, PressSlideOffAndBackPlaysInOutIn) {
  UiAnimationCurveButton* b = MakeButton();
  b->Press(false, true);
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(b->_mode, UiButtonMode::In);
  RunFor(0.15f);
  EXPECT_GT(Scale(), 2.0f);
  EXPECT_LT(Scale(), 2.4f) << "half way along the in curve";
  // 0.35 s in all, past the end of the in curve: the scale settles at 2 x 1.2 = 2.4.
  RunFor(0.2f);
  EXPECT_EQ(b->_mode, UiButtonMode::None);
  EXPECT_NEAR(Scale(), 2.4f, 1e-4f) << "1.2 times the scale while pressed";

  // Set-up leaves the button unmarked as visible, and UpdateOnButton returns true for a button
  // that is not visible, so Show has to come first.
  b->Show();
  EXPECT_FALSE(b->UpdateOnButton(false)) << "visible";
  EXPECT_EQ(b->_mode, UiButtonMode::Out);
  EXPECT_FALSE(b->onButton);
  // Repeating the same value is no change, so the out animation carries on instead of starting
  // again.
  EXPECT_FALSE(b->UpdateOnButton(false));
  EXPECT_EQ(b->_mode, UiButtonMode::Out) << "no edge, no new mode";
  RunFor(0.25f);
  EXPECT_NEAR(Scale(), 2.0f, 1e-4f);

  b->UpdateOnButton(true);
  EXPECT_EQ(b->_mode, UiButtonMode::In);
  EXPECT_TRUE(b->onButton);
  RunFor(0.35f);
  EXPECT_NEAR(Scale(), 2.4f, 1e-4f);
}

TEST_F(CurveButtonTest, ReleaseShrinksFromPressedSizeThenDeactivates) {
  UiAnimationCurveButton* b = MakeButton();
  b->Press(false, true);
  RunFor(0.35f);
  b->Release(false);
  EXPECT_FALSE(b->IsPressed());
  EXPECT_TRUE(b->_removeByPress);
  EXPECT_EQ(b->_mode, UiButtonMode::Remove);
  // Halfway through the removal the factor is 1.2 x 0.5 = 0.6, which on a base of 2 gives 1.2. The
  // shrink starts from the pressed size, so there is no jump back to 1 first.
  RunFor(0.2f);
  EXPECT_NEAR(Scale(), 2.0f * 1.2f * 0.5f, 1e-3f) << "half way from 1.2 towards 0";
  EXPECT_TRUE(graphic->activeSelf());
  RunFor(0.2f);
  EXPECT_FALSE(graphic->activeSelf());
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(b->IsEnabled());
  EXPECT_EQ(b->_mode, UiButtonMode::None);
}

TEST_F(CurveButtonTest, RemoveWithoutPressStartsFromOne) {
  UiAnimationCurveButton* b = MakeButton();
  b->Remove();
  RunFor(0.2f);
  // With no press before it the factor runs from 1 to 0, so the halfway scale is 1.0 rather than
  // the 1.2 seen after a press.
  EXPECT_NEAR(Scale(), 2.0f * 0.5f, 1e-3f);
  RunFor(0.25f);
  EXPECT_FALSE(graphic->activeSelf());
}

TEST_F(CurveButtonTest, AppearStartsAtZeroAndMayOvershoot) {
  UiAnimationCurveButton* b = MakeButton();
  b->Hide();
  EXPECT_FALSE(graphic->activeSelf());
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(b->visible);
  // The curve climbs to 1.3 at half its length and the key added below brings it back to 1, so the
  // scale has to pass 2 on the way and still end there.
  b->appearCurve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1.3f);
  b->appearCurve.AddKey(1.0f, 1.0f);
  b->Appear();
  EXPECT_TRUE(graphic->activeSelf());
  EXPECT_TRUE(collider->enabled());
  // Appear sets the zero scale itself; no frame has run yet, so the graphic is not shown at full
  // size first.
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  RunFor(0.4f);
  EXPECT_GT(Scale(), 2.0f) << "the appear curve is not clamped";
  RunFor(0.45f);
  EXPECT_EQ(b->_mode, UiButtonMode::None);
  EXPECT_NEAR(Scale(), 2.0f, 1e-3f);
}

TEST_F(CurveButtonTest, IdleBobFollowsItsClock) {
  UiAnimationCurveButton* b = MakeButton();
  b->idlingCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
  // With a length of one second the clock equals the curve's time: after 0.5 s the curve gives
  // 0.25, and 2 + 0.25 = 2.25.
  b->_idleDuration = 1.0f;
  RunFor(0.5f);
  EXPECT_NEAR(Scale(), 2.0f + 0.25f, 1e-3f) << "the bob is added to every axis";

  // A clock of 0.2 gives 0.5 x 0.2 = 0.1 on top of 2. The second frame reads the same because the
  // button no longer advances a clock it was given.
  b->SetIdleTime(0.2f);
  Frame();
  EXPECT_NEAR(Scale(), 2.1f, 1e-3f) << "the clock given from outside";
  Frame();
  EXPECT_NEAR(Scale(), 2.1f, 1e-3f) << "stays as last given";

  b->Press(false, true);
  RunFor(0.35f);
  EXPECT_NEAR(Scale(), 2.4f, 1e-3f) << "pressed: the clock is held at 0";
}

TEST_F(CurveButtonTest, HideOnStartHidesAndZeroDurationsDoNotBreakTheScale) {
  UiAnimationCurveButton* hidden = MakeButton(true);
  EXPECT_FALSE(hidden->visible);
  EXPECT_FALSE(graphic->activeSelf());
  EXPECT_TRUE(hidden->UpdateOnButton(false)) << "not visible";

  UiAnimationCurveButton* b = MakeButton();
  // Dividing the elapsed time by this length would give infinity or NaN, which must not reach the
  // scale. One frame has to finish the mode at 2.4.
  b->_scaleInDuration = 0.0f;
  b->Press(false, true);
  Frame();
  EXPECT_TRUE(std::isfinite(Scale()));
  EXPECT_NEAR(Scale(), 2.4f, 1e-4f) << "a mode of no length ends at once";
  EXPECT_EQ(b->_mode, UiButtonMode::None);
}

TEST_F(CurveButtonTest, HitTestNeedsACollidersRayAndNoParkedTouch) {
  UiAnimationCurveButton* b = MakeButton();
  STTouch on;
  on.Position = {500, 500};
  on.State = STTouchState::Hold;
  STTouch off;
  off.Position = {50, 50};
  EXPECT_TRUE(b->InterestedInTouch(on, false, nullptr));
  EXPECT_TRUE(b->RaycastTouch(on, nullptr));
  EXPECT_FALSE(b->InterestedInTouch(off, false, nullptr));
  // While a touch is parked, passing true as the second argument makes the button refuse another
  // one; passing false ignores the parked touch.
  b->TakeTouch(&on);
  EXPECT_FALSE(b->InterestedInTouch(on, true, nullptr)) << "a touch is parked";
  EXPECT_TRUE(b->InterestedInTouch(on, false, nullptr));
  b->UpdateTouch();
  EXPECT_EQ(b->touch, &on) << "kept while not released";
  // UpdateTouch drops the parked pointer once the record's state is Release, and keeps it in the
  // Hold state before that.
  on.State = STTouchState::Release;
  b->UpdateTouch();
  EXPECT_EQ(b->touch, nullptr);
  EXPECT_TRUE(b->Compare(collider));
  EXPECT_FALSE(b->Compare(nullptr));
  b->ccCollider = nullptr;
  EXPECT_FALSE(b->InterestedInTouch(on, false, nullptr)) << "no collider, never interested";
}

// The boolean does not map to the flag in the same way everywhere: ReleaseOutside(false) clears
// it, while Release(false) at the end sets it. The forms that take a clip name also change
// isPressed, and Release by name clears onButton.
TEST_F(CurveButtonTest, PressAndReleaseFormsSetTheLogicFlag) {
  UiAnimationCurveButton* b = MakeButton();
  b->Press(true, false);
  EXPECT_TRUE(b->_animationsPlayOnLogicChange);
  b->ReleaseOutside(false);
  EXPECT_FALSE(b->_animationsPlayOnLogicChange);
  EXPECT_FALSE(b->isPressed);
  b->Press("Tap", nullptr);
  EXPECT_TRUE(b->isPressed);
  EXPECT_FALSE(b->_animationsPlayOnLogicChange) << "a named clip press never replays on entering";
  b->Release("Gone");
  EXPECT_FALSE(b->isPressed);
  EXPECT_FALSE(b->onButton);
  b->Release(false);
  EXPECT_TRUE(b->_animationsPlayOnLogicChange);
}

TEST_F(CurveButtonTest, EachModeChangePlaysItsOneSound) {
  SimplyAudio* audio = engine::GameObject::Create("audio")->AddComponent<SimplyAudio>();
  Frame();
  auto clip = engine::AudioClip::Create("beep", 4800, 1, 48000);
  SAEffect in, out, press, appear;
  for (SAEffect* e : {&in, &out, &press, &appear}) e->Clips.emplace_back(clip.get());
  UiAnimationCurveButton* b = MakeButton();
  b->inSound = &in;
  b->outSound = &out;
  b->pressSound = &press;
  b->appearSound = &appear;
  auto plays = [audio] { return audio->playIDCount; };
  // Plays are counted from here, so any started earlier do not matter. No frame runs between the
  // calls below, so a sound has to start within the call that changes the mode.
  const int before = plays();
  b->Press(false, true);
  b->UpdateOnButton(false);
  b->UpdateOnButton(false);
  b->UpdateOnButton(true);
  EXPECT_EQ(plays() - before, 3) << "in, out, in: one sound each";
  b->Release(false);
  EXPECT_EQ(plays() - before, 4) << "the press sound on release";
  b->Appear();
  EXPECT_EQ(plays() - before, 5);
  b->Hide();
  b->Remove();
  EXPECT_EQ(plays() - before, 5) << "hiding and removing are silent";
}

// The mode timings and the pressed size are scene data, as a room's buttons are authored.
TEST_F(CurveButtonTest, TheTimingsAndPressedSizeComeFromSceneFiles) {
  // The builder finds components by their type names, so these must be registered before the scene
  // is built.
  app::RegisterGameTypes();
  const auto doc = engine::ParseJson(R"({
    "type": "Scene",
    "objects": [
      {"id": 1, "name": "button", "components": [
        {"type": "BoxCollider", "size": [2, 2, 2]},
        {"type": "UiAnimationCurveButton", "buttonTransform": {"ref": 2},
         "scaleInCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
         "_scaleInDuration": 0.5, "_scaleOutDuration": 0.1, "_scaleAppearDuration": 0.6,
         "_scaleRemoveDuration": 0.2, "_maxScaleSize": 1.5}],
       "children": [{"id": 2, "name": "graphic", "scale": [2, 2, 2]}]}
    ]})");
  ASSERT_TRUE(doc.has_value());
  engine::SceneBuilder builder("button.scene.json");
  ASSERT_TRUE(builder.Build(*doc)) << builder.error();
  builder.Activate();
  auto* b = dynamic_cast<engine::GameObject*>(builder.FindById(1))->GetComponent<UiAnimationCurveButton>();
  ASSERT_NE(b, nullptr);
  // MakeButton is not used here, so the pointer that Scale() reads has to be set by hand.
  graphic = dynamic_cast<engine::GameObject*>(builder.FindById(2));
  EXPECT_FLOAT_EQ(b->_scaleOutDuration, 0.1f);
  EXPECT_FLOAT_EQ(b->_scaleAppearDuration, 0.6f);
  EXPECT_FLOAT_EQ(b->_scaleRemoveDuration, 0.2f);
  Frame();  // start: set-up
  b->Press(false, true);
  // 0.25 s of the authored 0.5 s is half of the way from 1 to 1.5, a factor of 1.25 and a scale of
  // 2.5. The next 0.3 s pass the end, where it rests at 3.
  RunFor(0.25f);
  EXPECT_NEAR(Scale(), 2.0f * 1.25f, 1e-3f) << "half way over the authored 0.5 s";
  RunFor(0.3f);
  EXPECT_EQ(b->_mode, UiButtonMode::None);
  EXPECT_NEAR(Scale(), 2.0f * 1.5f, 1e-4f) << "the authored pressed size";
}
