// The singing head's rig: its nodes by name and number, and the bone controllers put on their
// bones once a frame, with a small rig of four nodes in the basement level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "rooms/basement/bone_control_manager.h"
#include "tests/rooms/basement/elevator_level_fixture.h"

using namespace zanthe;
using engine::Vector3;

namespace {

// Checks the enum's names and numbers without a level, then runs a bone manager on a hand-built
// rig inside the basement level. The fixture's Node() makes a child object and files it in the
// hookup's array under its enum number, and Controller() adds a controller to the manager's list.
// A test sets up its controllers, runs two frames so that they bind to their bones, changes their
// targets, and runs one more frame to see the bones follow.
TEST(BoneHookupNames, NamesAndNumbersMatchTheRig) {
  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {{"basementHead_blendshape_rig", 0}, {"m_face_GEO", 20},         {"m_main02_JNT", 59},
                        {"m_jawRoot_JNT", 72},              {"m_brainGoo05RIghtEnd_JNT", 119}, {"r_earTop_JNT", 176},
                        {"none", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(ParseHookupEnum(c.name)), c.index) << c.name;
    // The way back from number to name must give the same text, including -1 for none.
    EXPECT_EQ(engine::EnumToString(static_cast<BoneHookupEnum>(c.index)), c.name);
  }
  EXPECT_EQ(engine::EnumNames<BoneHookupEnum>::Entries().size(), 178u) << "177 nodes and none";
  for (const char* other : {"", "m_face_geo", "M_FACE_GEO", "m_face_GEO ", "m_brainGoo05RightEnd_JNT"}) {
    EXPECT_EQ(ParseHookupEnum(other), BoneHookupEnum::none) << "'" << other << "'";
  }
}

class BoneRigTest : public testing_support::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    LoadLevel(kBasement);
    engine::GameObject* root = engine::GameObject::Create("Head Rig");
    hookup = root->AddComponent<BasementMonsterBoneHookup>();
    // Node() writes by enum number and does not grow the array, so the array needs its full size
    // first. Just three slots get filled, which leaves other bones unfound.
    hookup->boneArray.resize(178);
    face = Node(root, BoneHookupEnum::m_face_GEO, {0, 0, 0});
    neck = Node(root, BoneHookupEnum::m_main02_JNT, {0, 1, 0});
    jaw = Node(root, BoneHookupEnum::m_jawRoot_JNT, {0, -1, 0.5f});
    // The uneven scale shows that each axis is handled on its own.
    neck->SetLocalScale({1, 2, 1});
    mesh = std::make_unique<engine::Mesh>("face");
    ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    // The order here sets the blend shape numbers read later: MouthPucker is 0 and RightCheekIn is
    // 1.
    for (const char* shape : {"MouthPucker", "RightCheekIn", "LeftCheekIn", "RightCheekUp", "LeftCheekUp"}) {
      // A frame needs one offset per vertex, hence three. They are zero because the tests read the
      // weights and not the shape of the face.
      ASSERT_TRUE(mesh->AddBlendShapeFrame(shape, 100.0f, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    }
    faceRenderer = face->gameObject()->AddComponent<engine::SkinnedMeshRenderer>();
    faceRenderer->SetSharedMesh(mesh.get());
    manager = root->AddComponent<BoneControlManager>();
    manager->mainTransform = root->transform();
    manager->boneHookup = hookup;
  }
  engine::Transform* Node(engine::GameObject* root, BoneHookupEnum id, const Vector3& at) {
    engine::GameObject* node = engine::GameObject::Create(std::string(engine::EnumToString(id)));
    node->transform()->SetParent(root->transform(), false);
    node->transform()->SetLocalPosition(at);
    // The id must not be none: its -1 would become a huge index.
    hookup->boneArray[static_cast<std::size_t>(id)] = node->transform();
    return node->transform();
  }
  BoneControllerObject* Controller() {
    // The fixture owns the controller and the manager is given a plain pointer to it. A growing
    // vector moves the owning pointers but not the controllers, so pointers returned earlier stay
    // valid.
    controllers.push_back(std::make_unique<BoneControllerObject>());
    manager->boneControllers.emplace_back(controllers.back().get());
    return controllers.back().get();
  }

  BasementMonsterBoneHookup* hookup = nullptr;
  BoneControlManager* manager = nullptr;
  engine::Transform* face = nullptr;
  engine::Transform* neck = nullptr;
  engine::Transform* jaw = nullptr;
  std::unique_ptr<engine::Mesh> mesh;
  engine::SkinnedMeshRenderer* faceRenderer = nullptr;
  std::vector<std::unique_ptr<BoneControllerObject>> controllers;
};

TEST_F(BoneRigTest, TheManagerPutsEachControllerOnItsBoneAndSkipsOneWithoutABone) {
  BoneControllerObject* missing = Controller();
  missing->mainBoneName = "m_neck_JNT";  // not a node of the rig
  BoneControllerObject* scaled = Controller();
  scaled->mainBoneName = "m_main02_JNT";  // found by name
  scaled->scaleOnSelection = true;
  scaled->overallScale = 2.0f;
  BoneControllerObject* pulled = Controller();
  pulled->mainBoneHookup = BoneHookupEnum::m_jawRoot_JNT;
  BoneControllerObject* cheek = Controller();
  cheek->mainBoneHookup = BoneHookupEnum::m_face_GEO;
  cheek->boneType = BoneControllerObject::BoneType::BlendShape;
  cheek->blendShapeType = BoneControllerObject::BlendShapeType::RightCheekIn;
  // The face node carries the mesh, so the controller must drive only the weight and not move the
  // node.
  cheek->setPositionFromTouch = false;
  Frames(2 * kDt);

  EXPECT_FALSE(missing->mainBone) << "stays unbound";
  EXPECT_EQ(missing->mainBoneHookup, BoneHookupEnum::none);
  EXPECT_EQ(scaled->mainBone.Get(), neck);
  EXPECT_EQ(scaled->mainBoneHookup, BoneHookupEnum::m_main02_JNT);
  EXPECT_EQ(manager->faceRenderer.Get(), faceRenderer) << "found on the face node";
  EXPECT_LT((manager->mainTransform->position() - manager->mainPosition).Magnitude(), 1e-5f);

  // With no selection scale the bone keeps its own scale, times the overall scale.
  EXPECT_LT((neck->localScale() - Vector3{2, 4, 2}).Magnitude(), 1e-5f);
  scaled->scaleTarget = 0.5f;
  pulled->targetPosition = {0.3f, -1.2f, 0.5f};
  cheek->amountRepositioned = 1.0f;
  Frames(kDt);
  // The selection scale is added to each axis before the overall scale multiplies it: (1 + 0.5) *
  // 2 = 3 and (2 + 0.5) * 2 = 5.
  EXPECT_LT((neck->localScale() - Vector3{3, 5, 3}).Magnitude(), 1e-5f);
  EXPECT_LT((jaw->localPosition() - Vector3{0.3f, -1.2f, 0.5f}).Magnitude(), 1e-5f);
  EXPECT_FLOAT_EQ(faceRenderer->GetBlendShapeWeight(1), 100.0f) << "a full pull is a full blend shape";
  EXPECT_FLOAT_EQ(faceRenderer->GetBlendShapeWeight(0), 0.0f);
  EXPECT_LT(face->localPosition().Magnitude(), 1e-5f) << "a blend-shape controller leaves its node where it is";
}

TEST_F(BoneRigTest, ABoneTurnsAfterAnotherControllersPull) {
  BoneControllerObject* pulled = Controller();
  pulled->mainBoneHookup = BoneHookupEnum::m_jawRoot_JNT;
  BoneControllerObject* turning = Controller();
  turning->mainBoneHookup = BoneHookupEnum::m_main02_JNT;
  turning->setPositionFromTouch = false;
  turning->rotateTowardsTargetHorizontal = true;
  turning->rotationTarget = pulled;
  Frames(2 * kDt);
  // The initial position is read after the two frames above, once the controller has its bone.
  // Moving the target from there makes the pull exactly half a unit.
  pulled->targetPosition = pulled->initialPosition - Vector3{0.5f, 0, 0};
  Frames(kDt);
  // Half a unit to the left at 20 degrees a unit: 10 degrees about the down axis.
  const engine::Quaternion expected = engine::Quaternion::AngleAxis(10.0f, {0, -1, 0});
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. The limit allows an error of about half a degree.
  EXPECT_GT(std::abs(engine::Quaternion::Dot(neck->localRotation(), expected)), 0.99999f);
}

}  // namespace
