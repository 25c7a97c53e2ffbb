/*
 * Checks how a button finds its parts on waking, plays clips for presses and releases, drops its
 * touch and switches its renderer. The fixture starts a runtime with a root object and collects
 * log messages; MakeButton then assembles a button over an animated child, activates it and runs a
 * frame. Tests call the button directly, without queued input, and read the outcome from the
 * shared anim and renderer pointers, which are null until MakeButton has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "framework/behaviour/root_behaviour.h"
#include "kits/buttons/ui_button.h"

using namespace zanthe;

namespace {

class PlainButtonRoot : public RootBehaviour<PlainButtonRoot> {
  ENGINE_OBJECT(PlainButtonRoot, RootBehaviour<PlainButtonRoot>)
};

class UiButtonTest : public ::testing::Test {
 protected:
  UiButtonTest() {
    engine::GameObject::Create("root")->AddComponent<PlainButtonRoot>();
    // The listener captures this, so the destructor has to unsubscribe before logs goes away.
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& e) { logs.push_back(e.message); });
    Frame();
  }
  ~UiButtonTest() override {
    engine::Debug::Unsubscribe(logId);
    runtime.Shutdown();
  }
  // A button whose child "graphic" carries the animation and the renderer, with the press and
  // release clips (not the release-outside one).
  UiButton* MakeButton(bool hideOnStart = false) {
    engine::GameObject* g = engine::GameObject::Create("button");
    // Kept inactive while it is put together, so the button wakes at SetActive(true) with its
    // child, its clips and hideOnStart already in place.
    g->SetActive(false);
    engine::GameObject* graphic = engine::GameObject::Create("graphic", g->transform());
    renderer = graphic->AddComponent<engine::MeshRenderer>();
    anim = graphic->AddComponent<engine::Animation>();
    for (const char* name : {"ButtonPressAnimation", "ButtonReleaseAnimation", "Wiggle"}) {
      clips.push_back(std::make_unique<engine::AnimationClip>(name));
      clips.back()->SetLength(1.0f);
      anim->AddClip(clips.back().get(), name);
    }
    // Otherwise a clip could start by itself, and IsPlaying would not prove that the button
    // started it.
    anim->playAutomatically = false;
    g->AddComponent<engine::BoxCollider>();
    UiButton* b = g->AddComponent<UiButton>();
    b->hideOnStart = hideOnStart;
    g->SetActive(true);
    Frame();
    return b;
  }
  void Frame() { runtime.Frame(0.05f); }

  engine::Runtime runtime{engine::RuntimeOptions{0.05f}};
  // The animation gets raw pointers to these, so the destructor shuts the runtime down while the
  // clips still exist.
  std::vector<std::unique_ptr<engine::AnimationClip>> clips;
  engine::Animation* anim = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  std::vector<std::string> logs;
  engine::Debug::ListenerId logId = 0;
};

}  // namespace

TEST_F(UiButtonTest, WakingFindsTheAnimationAndRendererInTheChildren) {
  UiButton* b = MakeButton();
  EXPECT_EQ(b->ccAnimation.Get(), anim);
  EXPECT_EQ(b->ccRenderer.Get(), renderer);
  EXPECT_EQ(b->ccGameObject.Get(), b->gameObject());
  EXPECT_NE(b->ccCollider.Get(), nullptr);
  EXPECT_TRUE(b->visible);
}

TEST_F(UiButtonTest, HideOnStartDeactivatesTheButton) {
  UiButton* b = MakeButton(true);
  EXPECT_FALSE(b->visible);
  EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(UiButtonTest, ClipsPlayOnPressAndLogicChangesAndMissingOnesAreSkipped) {
  UiButton* b = MakeButton();
  b->Press(true, false);
  EXPECT_TRUE(anim->IsPlaying("ButtonPressAnimation"));
  b->UpdateOnButton(false);  // no release-outside clip: skipped
  EXPECT_FALSE(b->onButton);
  b->UpdateOnButton(true);
  EXPECT_TRUE(b->onButton);
  b->Release(true);
  Frame();
  EXPECT_TRUE(anim->IsPlaying("ButtonReleaseAnimation"));
  b->ReleaseOutside(true);
  b->Release("NoSuchClip");
  EXPECT_TRUE(logs.empty()) << "missing clips are skipped without a message";

  // Silences the release clip, so a clip found playing after the next three calls could only come
  // from them.
  anim->Stop();
  b->Press(false, false);
  b->UpdateOnButton(false);
  b->UpdateOnButton(true);
  EXPECT_FALSE(anim->isPlaying()) << "without the flag entering and leaving play nothing";

  b->Press("Wiggle", nullptr);
  EXPECT_TRUE(anim->IsPlaying("Wiggle"));
  // No frame runs before the time is read, so the clip still stands at its requested start of 0.5
  // in a length of 1.
  b->SetAnimation("ButtonReleaseAnimation", 0.5f);
  EXPECT_TRUE(anim->IsPlaying("ButtonReleaseAnimation"));
  EXPECT_FLOAT_EQ(anim->GetState("ButtonReleaseAnimation")->time(), 0.5f);
}

TEST_F(UiButtonTest, ReleasesDropTheParkedTouch) {
  UiButton* b = MakeButton();
  STTouch t;
  // Goes through the flag and the clip-name overload of both release calls; the touch is parked
  // anew each round because the round before dropped it.
  for (int form = 0; form < 4; ++form) {
    b->TakeTouch(&t);
    switch (form) {
      case 0: b->Release(false); break;
      case 1: b->Release("Wiggle"); break;
      case 2: b->ReleaseOutside(false); break;
      default: b->ReleaseOutside("Wiggle"); break;
    }
    EXPECT_EQ(b->touch, nullptr) << form;
    EXPECT_FALSE(b->IsPressed()) << form;
  }
}

TEST_F(UiButtonTest, SetRenderedSwitchesEveryRenderer) {
  UiButton* b = MakeButton();
  b->SetRendered(false);
  EXPECT_FALSE(renderer->enabled());
  b->SetRendered(true);
  EXPECT_TRUE(renderer->enabled());
}
