/*
 * Registers the engine's types twice, then checks that the second call leaves the component names
 * as they were, that no error is logged, and that a sample of component and asset type names can
 * be looked up afterwards.
 */
#include "engine/register_engine_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "tests/engine/platform/test_support.h"

namespace {

using engine::AssetDatabase;
using engine::ComponentRegistry;

// One component and one asset type (where the module has any) from each module's registration.
TEST(RegisterEngineTypesTest, EveryModuleNamesItsTypesAndRegisteringAgainChangesNothing) {
  // Made before the first call so that errors logged by either registration are seen.
  engine::test_support::LogRecorder log;
  engine::RegisterEngineTypes();
  // A snapshot from between the two calls, to compare with the names after the second.
  const auto names = ComponentRegistry::Names();
  engine::RegisterEngineTypes();
  EXPECT_EQ(ComponentRegistry::Names(), names);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});

  for (const char* component : {"Camera", "SpriteRenderer", "Rigidbody2D", "AreaEffector2D", "Rigidbody", "MeshCollider",
                                "FixedJoint", "Animator", "ParticleSystem", "LineRenderer", "AudioSource", "AudioListener"}) {
    EXPECT_NE(ComponentRegistry::Find(component), nullptr) << component;
  }
  for (const char* asset : {"Template", "Mesh", "Material", "PhysicsMaterial2D", "AnimationClip", "AnimatorController", "AudioMixer"}) {
    EXPECT_TRUE(AssetDatabase::IsJsonTypeRegistered(asset)) << asset;
  }
}

}  // namespace
