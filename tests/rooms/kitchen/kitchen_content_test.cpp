// The kitchen as authored: its scene loaded as the program loads it, frames stepped past the
// starting structure's restore.
#include <set>
#include <string>

#include "engine/scene/project_settings.h"
#include "engine/render/shader.h"
#include "rooms/kitchen/kitchen_vacuum.h"
#include "rooms/kitchen/slime_cheap_rendering.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

namespace kitchen_test {
namespace {

using zanthe::NodePersonality;

// Compares the authored room's objects with each other instead of with a scene written in the
// test. Each test starts with LoadAuthoredKitchen, which leaves the live room and its node manager
// in the kitchen and manager pointers that the checks go through. Nodes, slime and hose are then
// read from that one running scene, so their positions can be held against each other.
class KitchenContentTest : public KitchenRoomTest {
 protected:
  void LoadAuthoredKitchen() {
    std::string error;
    auto settings = engine::ProjectSettings::Load(testing_support::AssetsDir() + "/project_settings.json", &error);
    ASSERT_TRUE(settings) << error;
    // The settings go onto the runtime before the scene is loaded, so the scene's objects already
    // start under them.
    settings->Apply(runtime);
    ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(testing_support::AssetsDir() + "/scenes/levels/kitchen.scene.json", "kitchen"), "");
    Seconds(1.0f);
    kitchen = zanthe::Kitchen::Current();
    ASSERT_NE(kitchen, nullptr);
    manager = kitchen->nodeManager.Get();
    ASSERT_NE(manager, nullptr);
  }
};

// The starting structure matches nodes by personality: every node it names must be in the
// room, or that node stays hidden for the visit.
TEST_F(KitchenContentTest, TheStartingStructurePlacesEveryNodeWithItsOwnPersonality) {
  LoadAuthoredKitchen();
  ASSERT_EQ(manager->nodes.size(), 4u);
  std::set<NodePersonality> personalities;
  for (const auto& node : manager->nodes) {
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->IsAtBigMonster()) << node->gameObject()->name();
    EXPECT_TRUE(node->gameObject()->activeSelf()) << node->gameObject()->name();
    personalities.insert(node->nodePersonality);
  }
  // A set drops duplicates, so four entries from four nodes means that no two nodes share a
  // personality.
  EXPECT_EQ(personalities.size(), 4u) << "each node has a personality of its own";
  EXPECT_EQ(Get("Node B")->nodePersonality, NodePersonality::Sad);
  EXPECT_EQ(Get("Node C")->nodePersonality, NodePersonality::Sleepy);
}

TEST_F(KitchenContentTest, TheMergedSlimeHasABlobForEveryNode) {
  LoadAuthoredKitchen();
  auto* slime = Get<zanthe::SlimeCheapRendering>("Slime Cheap Rendering");
  ASSERT_NE(slime, nullptr);
  // The loop below uses a node's index for its blob too, so a difference in size has to end the
  // test here.
  ASSERT_EQ(slime->blobPositions().size(), manager->nodes.size());
  for (std::size_t i = 0; i < manager->nodes.size(); ++i) {
    const engine::Vector3 at = manager->nodes[i]->transform()->position();
    EXPECT_NEAR(slime->blobPositions()[i].x, at.x, 0.3f) << i;
    EXPECT_GT(slime->blobPositions()[i].w, 0.0f) << i;
  }
  EXPECT_TRUE(kitchen->aspectAssetGroup->slimeTargetRenderer->enabled());
  // The AND keeps only the layer bits set in both masks: 0110 and 1000 give 0, while 0110 and 0100
  // give 0100 and would fail.
  EXPECT_EQ(engine::Camera::main()->cullingMask() & slime->slimeCamera()->cullingMask(), 0)
      << "the blob field is drawn only into the slime's texture";
}

// The slime is pushed about where a running hose's nozzle is; a hose at rest blows nothing.
TEST_F(KitchenContentTest, TheSlimeFeelsTheRunningHoseAtItsNozzle) {
  LoadAuthoredKitchen();
  auto* slime = Get<zanthe::SlimeCheapRendering>("Slime Cheap Rendering");
  ASSERT_NE(slime, nullptr);
  zanthe::KitchenVacuum* sucker = kitchen->suctioningVacuum.Get();
  ASSERT_NE(sucker, nullptr);
  const int blow = engine::Shader::PropertyToID("_BlowPosition");
  Frame();
  EXPECT_EQ(slime->slimeMaterial()->GetVector(blow).w, 0.0f) << "no hose runs";

  Touch(0, engine::TouchPhase::Began, sucker->transform()->position());
  Seconds(0.5f);
  ASSERT_TRUE(sucker->IsVacuumOn());
  const engine::Vector4 on = slime->slimeMaterial()->GetVector(blow);
  // The nozzle is read after the half second, not taken from the touch point, because the hose may
  // have moved since the finger landed.
  const engine::Vector3 tip = sucker->nozzleTip->position();
  EXPECT_EQ(on.w, 3.0f);
  EXPECT_NEAR(on.x, tip.x, 0.2f);
  EXPECT_NEAR(on.y, tip.y, 0.2f);
  EXPECT_GE(on.z, 1.0f);
  EXPECT_LE(on.z, 1.1f);
}

}  // namespace
}  // namespace kitchen_test
