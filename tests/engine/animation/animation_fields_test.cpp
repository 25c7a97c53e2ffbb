// The serialised fields of the animation components work with the scene loader's readers.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"

namespace engine {
namespace {

TEST(AnimationFields, PlayersReadFromSceneJson) {
  Runtime runtime{RuntimeOptions{0.02f}};
  ASSERT_TRUE(RegisterComponent<Animation>("Animation"));
  ASSERT_TRUE(RegisterComponent<Animator>("Animator"));
  // The wrap mode is given as its number, and 2 must arrive as WrapMode::Loop. Null clips still
  // take up a slot each, so the list has two entries.
  auto json = ParseJson(R"({"playAutomatically": false, "clips": [null, null], "wrapMode": 2})");
  ASSERT_TRUE(json);
  GameObject* g = GameObject::Create("Clock");
  auto* animation = g->AddComponent<Animation>();
  // One context serves both reads and collects their errors, so it is checked after each to show
  // which component failed.
  FieldReadContext ctx("test.scene.json");
  ReadFields(*json, *animation, ctx, "Clock", {});
  ASSERT_FALSE(ctx.failed()) << ctx.firstError();
  EXPECT_FALSE(animation->playAutomatically);
  EXPECT_EQ(animation->clips.size(), 2u);
  EXPECT_EQ(animation->wrapMode, WrapMode::Loop);

  auto* animator = g->AddComponent<Animator>();
  // A null controller is a valid value and not a read error; the animator then has no layers.
  auto animatorJson = ParseJson(R"({"controller": null, "speed": 2})");
  ReadFields(*animatorJson, *animator, ctx, "Clock", {});
  ASSERT_FALSE(ctx.failed()) << ctx.firstError();
  EXPECT_FLOAT_EQ(animator->speed, 2.0f);
  EXPECT_EQ(animator->layerCount(), 0);  // no controller: nothing to run
}

}  // namespace
}  // namespace engine
