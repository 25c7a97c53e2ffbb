// The serialised fields of the particle components work with the scene loader's readers.
#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"

namespace engine {
namespace {

// Takes one particle system through the path a scene file uses: parse the text, read its fields
// into the component, copy them to another one through the registry, then feed in a bad value.
TEST(ParticleFields, ModulesReadFromSceneJsonAndCopy) {
  Runtime runtime{RuntimeOptions{0.02f}};
  // The name given here is the key for the lookup further down, so registration has to come first.
  ASSERT_TRUE(RegisterComponent<ParticleSystem>("ParticleSystem"));
  ASSERT_TRUE(RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer"));
  ASSERT_TRUE(RegisterComponent<TrailRenderer>("TrailRenderer"));
  ASSERT_TRUE(RegisterComponent<LineRenderer>("LineRenderer"));
  auto json = ParseJson(R"({
    "main": {"duration": 2, "loop": false, "startSpeed": 3, "simulationSpace": "World",
             "stopAction": "Disable", "playOnAwake": false, "maxParticles": 50},
    "emission": {"rateOverTime": 12, "bursts": [{"time": 0.5, "count": 4, "cycleCount": 2}]},
    "shape": {"shapeType": "Sphere", "radius": 0.25},
    "collision": {"enabled": true, "bounce": 0.3, "collidesWith": 5},
    "trigger": {"enabled": true, "enter": "Kill"}
  })");
  // Stops the test here on a parse failure, because the result is dereferenced below.
  ASSERT_TRUE(json);
  GameObject* g = GameObject::Create("Effect");
  auto* ps = g->AddComponent<ParticleSystem>();
  FieldReadContext ctx("test.scene.json");
  ReadFields(*json, *ps, ctx, "Effect", {});
  // Errors gather in the context, so its first message is printed to show which field went wrong.
  ASSERT_FALSE(ctx.failed()) << ctx.firstError();
  EXPECT_FLOAT_EQ(ps->main.duration, 2.0f);
  EXPECT_FALSE(ps->main.loop);
  // A plain number in the JSON is read as the constant of the start speed.
  EXPECT_FLOAT_EQ(ps->main.startSpeed.constant, 3.0f);
  EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
  EXPECT_EQ(ps->main.stopAction, ParticleSystemStopAction::Disable);
  EXPECT_EQ(ps->main.maxParticles, 50);
  EXPECT_FLOAT_EQ(ps->emission.rateOverTimeMultiplier(), 12.0f);
  // Stops the test unless there is exactly one burst, since the next lines index it.
  ASSERT_EQ(ps->emission.burstCount(), 1);
  // The single count of 4 in the JSON also sets the upper count.
  EXPECT_EQ(ps->emission.bursts[0].maxCount(), 4);
  EXPECT_EQ(ps->emission.bursts[0].cycleCount, 2);
  EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Sphere);
  EXPECT_EQ(ps->collision.collidesWith.value, 5);
  EXPECT_EQ(ps->trigger.enter, ParticleSystemOverlapAction::Kill);

  auto* copy = GameObject::Create("Copy")->AddComponent<ParticleSystem>();
  // Copies through the function stored in the registry. The target is a fresh component, so the
  // radius and bounce checked below have to come from ps.
  ComponentRegistry::Find("ParticleSystem")->copy(*ps, *copy);
  EXPECT_FLOAT_EQ(copy->shape.radius, 0.25f);
  EXPECT_FLOAT_EQ(copy->collision.bounce, 0.3f);

  // The text is valid JSON, but the value is not a known stop action, so parsing succeeds and
  // reading has to fail.
  auto bad = ParseJson(R"({"main": {"stopAction": "Explode"}})");
  FieldReadContext badCtx("test.scene.json");
  // Uses its own context, so the failure can't be mixed up with the first read. The target is the
  // copy, whose checks are done.
  ReadFields(*bad, *copy, badCtx, "Copy", {});
  EXPECT_TRUE(badCtx.failed());
}

}  // namespace
}  // namespace engine
