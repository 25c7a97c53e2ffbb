// The kitchen's structure of nodes, toys and holds is taken when the player leaves and rebuilt
// when the kitchen loads again: two frames after its late setup the play area is emptied and the
// snapshot, or an authored starting structure after a lobby visit, is rebuilt.
#include <gtest/gtest.h>

#include "rooms/frontend/lobby.h"
#include "tests/rooms/kitchen/kitchen_dispenser_scene.h"

using namespace zanthe;
using namespace kitchen_test;
using engine::Vector3;
using Structure = SerializedKitchenNodeStructure::KitchenNodeStructure;

namespace {

// The saved structure and the lobby flag are static and survive a reload. The tests depend on
// that: they set them, load the kitchen again and look at what was rebuilt.
class SnapshotTest : public KitchenRoomTest {
 protected:
  // Clears both statics even when an assertion ended the test early, so the next test's first load
  // finds nothing to rebuild.
  ~SnapshotTest() override {
    Kitchen::playerSavedNodeStructure.reset();
    Lobby::hasVisitedLobby = false;
  }
  // Nodes A (Normal), B (Sad, one-eyed) and C (Sleepy), 13 dispensable toys: 11 go into the
  // dispenser, two stay in play.
  void LoadKitchen(float shift, const std::string& kitchenFields = "") {
    // Only the three nodes move with the shift, which lets a test tell a restored position from
    // the authored one. Extra kitchen fields are appended as text and must start with a comma.
    std::vector<Placed> things = Toys(13);
    things.push_back({"A", "node_sphere", -3 + shift, 2.5f, "", R"("nodePersonality": "Normal")"});
    things.push_back({"B", "node_heavy", -1 + shift, 2.5f, "", R"("nodePersonality": "Sad", "isOneEyed": true)"});
    things.push_back({"C", "node_sphere", 1 + shift, 2.5f, "", R"("nodePersonality": "Sleepy")"});
    Load(things, kDispenserRef + kitchenFields, kDispenser);
    dispenser = kitchen->toyDispenser.Get();
  }
  // A tentacle that holds another node reports that node's name, because a node carries a toy of
  // its own on the same object. Tentacles that are missing or hold nothing are skipped.
  std::vector<std::string> Held(const std::string& node) const {
    std::vector<std::string> out;
    for (const auto& t : Get(node)->tentacles) {
      if (t && t->GetGrabbedToy() != nullptr) out.push_back(t->GetGrabbedToy()->gameObject()->name());
    }
    return out;
  }
  // Also while it is hidden inside the big monster.
  KitchenNodeMonster* Node(const std::string& name) const {
    // Searches the manager's list directly and skips slots whose node is gone; the result is null
    // if no name matches.
    for (const auto& n : manager->nodes) {
      if (n && n->gameObject()->name() == name) return n.Get();
    }
    return nullptr;
  }
  KitchenToyDispenser* dispenser = nullptr;
};

}  // namespace

TEST_F(SnapshotTest, TheSavedIndicesPutToysFirstAndNodesAfterThem) {
  LoadKitchen(0);
  ASSERT_EQ(dispenser->NumbActiveToys(), 2);
  KitchenToy* toy0 = dispenser->GetActiveToys()[0].Get();
  KitchenToy* toy1 = dispenser->GetActiveToys()[1].Get();
  Get("A")->LoadTentacleTo(toy1);
  Get("B")->LoadTentacleTo(ToyOf("A"));
  Get("C")->ResetAtPosition(At("C"), true);  // C is inside the big monster
  Get("A")->LoadTentacleTo(ToyOf("C"));      // a hold on a node inside is not saved
  const auto s = SerializedKitchenNodeStructure::Save(*kitchen);
  ASSERT_EQ(s->toys.size(), 2u);
  EXPECT_EQ(s->toys[0].index, 0);
  EXPECT_EQ(s->toys[0].toyShape, toy0->toyShape);
  EXPECT_EQ(s->toys[1].index, 1);
  ASSERT_EQ(s->nodes.size(), 2u) << "C is inside the big monster";
  // Nodes are numbered on from the toys: with two toys in play, A is 0 + 2 and B is 1 + 2. A
  // connection uses the same numbering, so one index can mean either a toy or a node.
  EXPECT_EQ(s->nodes[0].index, 2);
  EXPECT_EQ(s->nodes[1].index, 3);
  EXPECT_EQ(s->nodes[1].nodePersonality, NodePersonality::Sad);
  EXPECT_TRUE(s->nodes[1].isOnEyed);
  EXPECT_EQ(s->nodes[1].nodeShape, NodeShapeEnum::Heavy);
  ASSERT_EQ(s->nodes[0].tentacleConnections.size(), 1u);
  EXPECT_EQ(s->nodes[0].tentacleConnections[0].index, 1);
  ASSERT_EQ(s->nodes[1].tentacleConnections.size(), 1u);
  EXPECT_EQ(s->nodes[1].tentacleConnections[0].index, 2) << "B holds node A's own toy";
  EXPECT_NEAR(s->nodes[0].position.x, At("A").x, 1e-4f);
}

TEST_F(SnapshotTest, WithNoToysInPlayTheNodesAreNumberedFromZero) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -1.9f, 0.5f}}, kDispenserRef, kDispenser);
  Get("A")->LoadTentacleTo(ToyOf("B"));
  const auto s = SerializedKitchenNodeStructure::Save(*kitchen);
  ASSERT_TRUE(s->toys.empty());
  ASSERT_EQ(s->nodes.size(), 2u);
  EXPECT_EQ(s->nodes[0].index, 0);
  ASSERT_EQ(s->nodes[0].tentacleConnections.size(), 1u);
  // With no toys the offset is 0, so index 1 is node B here, where in the test above it was a toy.
  EXPECT_EQ(s->nodes[0].tentacleConnections[0].index, 1);
}

TEST_F(SnapshotTest, AStructureComesBackWithItsNodesPosesShapesAndHolds) {
  LoadKitchen(0);
  KitchenToy* held = dispenser->GetActiveToys()[1].Get();
  const ToyShapeEnum heldShape = held->toyShape;
  const Vector3 nextToA = At("A") + Vector3(-0.9f, 0, 0);
  // Both the transform and the body are moved, so that scene and physics agree on the toy's place
  // when the hold is made.
  held->transform()->SetPosition(nextToA);
  held->rigidbody()->SetPosition({nextToA.x, nextToA.y});
  Get("A")->LoadTentacleTo(held);
  Get("B")->LoadTentacleTo(ToyOf("A"));
  Get("C")->ResetAtPosition(At("C"), true);  // inside the big monster: not in the snapshot
  Frames(10);
  // Read after the frames that let the holds settle and with no frame before the save, so these
  // are the positions the snapshot records.
  const Vector3 a = At("A"), b = At("B");
  ASSERT_EQ(Structures().size(), 1u) << manager->Describe();
  ASSERT_EQ(Held("A").size(), 1u);
  Kitchen::playerSavedNodeStructure = SerializedKitchenNodeStructure::Save(*kitchen);

  // A is now authored at x = 0 and not at -3, so the checks within 0.05 can pass only if the
  // snapshot was applied.
  LoadKitchen(3.0f);  // the scene's own arrangement is elsewhere
  EXPECT_NEAR(At("A").x, a.x, 0.05f);
  EXPECT_NEAR(At("B").x, b.x, 0.05f);
  ASSERT_EQ(Held("A").size(), 1u);
  // The shape is compared and not the name, because any toy of the recorded shape may take the
  // record's place.
  EXPECT_EQ(ToyOf(Held("A")[0])->toyShape, heldShape);
  EXPECT_EQ(Held("B"), std::vector<std::string>{"A"});
  EXPECT_EQ(Structures().size(), 1u) << manager->Describe();
  ASSERT_NE(Node("C"), nullptr);
  EXPECT_TRUE(Node("C")->IsAtBigMonster()) << "C has no record and stays inside";
  EXPECT_FALSE(Get("A")->IsAtBigMonster());
}

TEST_F(SnapshotTest, TwoRecordsOfOneShapeRestoreTwoToys) {
  LoadKitchen(0);
  // A snapshot written by hand: toys 0 and 1 are both apples, nodes 2 and 3 each hold one of them.
  auto s = std::make_shared<Structure>();
  for (int i = 0; i < 2; ++i) {
    auto& t = s->toys.emplace_back();
    t.index = i;
    t.toyShape = ToyShapeEnum::Apple;
    t.position = Vector3(-4.0f + 4.0f * i, 3.0f, 0);
  }
  for (int j = 0; j < 2; ++j) {
    auto& n = s->nodes.emplace_back();
    n.index = 2 + j;
    // A record has no name. Its personality, eyes and shape are those of the scene's A and B,
    // which is why the holds are looked for on those two nodes.
    n.nodePersonality = j == 0 ? NodePersonality::Normal : NodePersonality::Sad;
    n.isOnEyed = j == 1;
    n.nodeShape = j == 0 ? NodeShapeEnum::Sphere : NodeShapeEnum::Heavy;
    n.position = Vector3(-4.0f + 4.0f * j, 4.0f, 0);
    n.tentacleConnections.push_back({});
    n.tentacleConnections.back().index = j;
  }
  Kitchen::playerSavedNodeStructure = s;
  LoadKitchen(0);
  ASSERT_EQ(Held("A").size(), 1u);
  ASSERT_EQ(Held("B").size(), 1u);
  // A restore that searched by shape alone could hand the same apple to both nodes.
  EXPECT_NE(Held("A")[0], Held("B")[0]) << "each record has its own apple";
  EXPECT_EQ(ToyOf(Held("A")[0])->toyShape, ToyShapeEnum::Apple);
  EXPECT_EQ(ToyOf(Held("B")[0])->toyShape, ToyShapeEnum::Apple);
  EXPECT_EQ(Structures().size(), 0u) << "two nodes, each with its own toy";
}

TEST_F(SnapshotTest, AfterALobbyVisitTheStartingStructureIsBuiltInstead) {
  // Without toys the nodes count from 0, so the Sleepy node, C, holds index 1, which is the Normal
  // node, A.
  const std::string starting = R"(, "startingNodeStructures": {"structures": [{"nodeStructure": {"toys": [],
    "nodes": [{"index": 0, "position": [2, 3, 0], "nodePersonality": "Sleepy", "tentacleConnections": [{"index": 1}]},
              {"index": 1, "position": [3, 3, 0], "nodePersonality": "Normal"}]}}]})";
  LoadKitchen(0);
  // The saved structure has A holding B, unlike the starting one where C holds A, so the result
  // shows which of the two was built.
  Get("A")->LoadTentacleTo(ToyOf("B"));
  Kitchen::playerSavedNodeStructure = SerializedKitchenNodeStructure::Save(*kitchen);
  Lobby::hasVisitedLobby = true;
  LoadKitchen(0, starting);
  ASSERT_EQ(kitchen->startingNodeStructures.structures.size(), 1u);
  ASSERT_EQ(kitchen->startingNodeStructures.structures[0].nodeStructure.nodes.size(), 2u);
  EXPECT_FALSE(Lobby::hasVisitedLobby) << "the kitchen consumed the flag";
  EXPECT_EQ(Kitchen::playerSavedNodeStructure, nullptr);
  EXPECT_EQ(Held("C"), std::vector<std::string>{"A"});
  // The scene puts A at x = -3 and only the starting structure puts it at 3.
  EXPECT_NEAR(At("A").x, 3.0f, 0.05f);
  ASSERT_NE(Node("B"), nullptr);
  EXPECT_TRUE(Node("B")->IsAtBigMonster()) << "B has no record in the starting structure";
  EXPECT_FALSE(Node("B")->gameObject()->activeSelf());
}
