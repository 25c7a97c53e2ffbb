// The room window: its shape waits for the open delay once a puzzle starts, and its halo points
// down as the selector comes down to the table.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "rooms/topfloor/topfloor_window.h"
#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;

namespace {

// Starts with a comma because it follows the scene's other objects. The room refers to component
// 95 and the window to halo renderer 97, so these ids must stay in step.
const char* kWindow = R"(,{"id": 94, "name": "Window", "components": [{"type": "TopFloorWindow", "id": 95,
    "haloRenderer": {"ref": 97}, "windowOpenFromCloseDelay": 0.5}],
  "children": [{"id": 98, "name": "Pane", "components": [{"type": "SkinnedMeshRenderer", "id": 96}]},
               {"id": 99, "name": "Halo", "components": [{"type": "MeshRenderer", "id": 97,
                 "materials": ["materials/placeholder/window_halo.mat.json"]}]}]})";

// A triangle with the seven window shapes.
std::unique_ptr<engine::Mesh> Pane() {
  auto mesh = std::make_unique<engine::Mesh>("pane");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2}, 0);
  for (int i = 1; i <= 7; ++i) mesh->AddBlendShapeFrame("shape " + std::to_string(i), 100.0f, std::vector<engine::Vector3>(3));
  return mesh;
}

class WindowTest : public SelectorTest {
 protected:
  void LoadWindow() {
    LoadSelector(2, R"(, "window": {"ref": 95})", kWindow);
    pane = Find<engine::SkinnedMeshRenderer>("Pane");
    // The scene text gives the pane no mesh, and so no shapes to weigh. The fixture keeps
    // ownership of the mesh and hands over only a bare pointer.
    pane->SetSharedMesh(mesh.get());
  }
  // Window types count from 1 and blend shapes from 0: type 1 reads shape 0 and type 7 reads shape
  // 6. A type of value 0 has no shape and must not be passed in.
  float Weight(TopFloorWindowType type) const { return pane->GetBlendShapeWeight(static_cast<int>(type) - 1); }
  float Halo() { return Find<engine::MeshRenderer>("Halo")->material()->GetFloat(engine::Shader::PropertyToID("_HaloDirection")); }

  std::unique_ptr<engine::Mesh> mesh = Pane();
  engine::SkinnedMeshRenderer* pane = nullptr;
};

TEST_F(WindowTest, TheOpenShapeWaitsForTheDelayOnceThePuzzleStarts) {
  LoadWindow();
  EXPECT_FALSE(pane->enabled());
  Frames(110);
  Gesture(0, 0, 0, 1);
  while (Sel()->selectedMagicObject() == nullptr) Frames(1);  // the flight ends, the puzzle starts
  Frames(1);
  EXPECT_FALSE(pane->enabled());
  Frames(20);  // under the 0.5 s delay
  EXPECT_FALSE(pane->enabled());
  EXPECT_FLOAT_EQ(Weight(TopFloorWindowType::Large), 0.0f);
  // This makes 27 frames since the selection, against 21 at the check before: the delay runs out
  // between the two.
  Frames(6);
  EXPECT_TRUE(pane->enabled());
  Frames(8);
  EXPECT_GT(Weight(TopFloorWindowType::Large), 0.0f);
  EXPECT_LT(Weight(TopFloorWindowType::Large), 100.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(Weight(TopFloorWindowType::Large), 100.0f);
  EXPECT_EQ(Find<TopFloorWindow>("Window")->currentWindow(), TopFloorWindowType::Large);
}

TEST_F(WindowTest, TheHaloPointsFullyAtTheTableAndNotAtAllFromTheStartingHeightUp) {
  LoadWindow();
  struct Case {
    float height;
    // Expected share of the way down, -height / 4 held between 0 and 1: -2 gives 0.5, while 3
    // would give -0.75 and becomes 0, and -6 would give 1.5 and becomes 1.
    float direction;
  };
  // The selector starts at 0; the table is at -4.
  for (const Case& c : {Case{-4, 1}, Case{-2, 0.5f}, Case{0, 0}, Case{3, 0}, Case{-6, 1}}) {
    SCOPED_TRACE(c.height);
    Sel()->transform()->SetPosition({0, c.height, 0});
    Frames(1);
    EXPECT_NEAR(Halo(), c.direction, 1e-5f);
  }
}

}  // namespace
