/*
 * Loads a scene file and a particle bank from the fixtures folder, to check that effects authored
 * as data work with no set-up in code.
 */
#include <gtest/gtest.h>

#include "effects/particle_effect_group.h"
#include "effects/particles_hub.h"
#include "effects/trail_effect_group.h"
#include "engine/loop/runtime.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/game_sandbox.h"

namespace effects_test {
namespace {

using testing_support::SourcePath;

// The effect groups as a room's scene file gives them.
class EffectsScene : public ::testing::Test {
 protected:
  // Shut down here, while the sandbox and the runtime members still exist.
  ~EffectsScene() override { runtime.Shutdown(); }

  // Declared before the runtime, so it is built first and destroyed last.
  testing_support::GameSandbox sandbox{"effects-scene", SourcePath("tests/effects/fixtures")};
  engine::Runtime runtime{engine::RuntimeOptions{0.0625f}};
};

TEST_F(EffectsScene, GroupsFromASceneFileBuildTheirPoolsAndPlay) {
  // An empty string means success; otherwise the returned text appears in the failure.
  ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(SourcePath("tests/effects/fixtures/scenes/effects.scene.json"), "effects"), "");
  runtime.Frame(0.0625f);
  engine::GameObject* effects = runtime.FindGameObject("Effects");
  ASSERT_NE(effects, nullptr);
  zanthe::ParticleEffectPooled* hit = effects->GetComponent<zanthe::ParticleEffectGroup>()->GetEffect("potionHIT");
  ASSERT_NE(hit, nullptr);
  ASSERT_EQ(hit->pool().size(), 3u);
  zanthe::TrailEffectPooled* swoosh = effects->GetComponent<zanthe::TrailEffectGroup>()->GetEffect("swoosh");
  ASSERT_NE(swoosh, nullptr);
  EXPECT_EQ(swoosh->pool().size(), 5u);  // the default pool
  // Both groups sit on one object, so its children are 3 particle copies plus 5 trails.
  EXPECT_EQ(effects->transform()->childCount(), 8);

  hit->Play({1, 2, 3});
  runtime.Frame(0.0625f);
  // The burst size varies, so only its bounds are checked.
  const int burst = hit->pool()[0].particleSystem->particleCount();
  EXPECT_GE(burst, 10);
  EXPECT_LE(burst, 20);
}

TEST_F(EffectsScene, ARoomsParticleBankLoadsAsAParticlesHub) {
  std::string error;
  EXPECT_NE(engine::AssetDatabase::Load<zanthe::ParticlesHub>("lab.particles.json", &error), nullptr) << error;
}

}  // namespace
}  // namespace effects_test
