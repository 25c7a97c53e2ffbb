// Searches through a small hierarchy, and the reset and copy helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "framework/util/object_extensions.h"
#include "framework/util/transform_extensions.h"
#include "framework/util/trigger_area.h"

namespace {

using engine::GameObject;
using engine::Transform;
using zanthe::TransformExtensions;

// Gives each test the same tree of six transforms. Two of them are named arm_JNT at different
// depths, so the order of a search decides which one it returns, and leg is the only name that
// does not end in _JNT.
class TransformExtensionsTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;
  // Without a parent the new object becomes a root of its own.
  Transform* Make(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->transform();
  }
  // root_JNT
  //   arm_JNT
  //     hand_JNT
  //   leg
  //     arm_JNT (a second one, deeper in the second branch)
  //   tail_JNT
  void SetUp() override {
    // Parents have to be made before their children. The order of the siblings matters as well:
    // arm, leg and tail are visited in the order in which they are made here.
    root = Make("root_JNT");
    arm = Make("arm_JNT", root);
    hand = Make("hand_JNT", arm);
    leg = Make("leg", root);
    legArm = Make("arm_JNT", leg);
    tail = Make("tail_JNT", root);
  }
  // Turns a result into names so that a whole list can be compared in order. The two arm_JNT nodes
  // look alike in it, so tests that must tell them apart compare pointers.
  static std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> names;
    for (Transform* t : list) names.push_back(t->gameObject()->name());
    return names;
  }
  Transform *root, *arm, *hand, *leg, *legArm, *tail;
};

TEST_F(TransformExtensionsTest, FindRecursivelyIsDepthFirstAndSkipsTheRootUnlessAsked) {
  EXPECT_EQ(TransformExtensions::FindRecursively(*root, "arm_JNT", false), arm);
  EXPECT_EQ(TransformExtensions::FindRecursively(*root, "root_JNT", false), nullptr);
  EXPECT_EQ(TransformExtensions::FindRecursively(*root, "root_JNT", true), root);
  EXPECT_EQ(TransformExtensions::FindRecursively(*root, "hand_JNT", false), hand);
  // Starting from leg confines the search to its subtree, so the second arm_JNT is found although
  // the other one comes first in the tree.
  EXPECT_EQ(TransformExtensions::FindRecursively(*leg, "arm_JNT", false), legArm);
  EXPECT_EQ(TransformExtensions::FindRecursively(*root, "ARM_JNT", false), nullptr) << "exact case";
}

TEST_F(TransformExtensionsTest, RegularExpressionFinders) {
  const engine::Regex joint = *engine::CompileRegex("_JNT$");
  // This local hides the fixture's member of the same name, hence this->arm below.
  const engine::Regex arm = *engine::CompileRegex("^arm");
  EXPECT_EQ(TransformExtensions::FindMatchingInChildren(*root, &joint), this->arm);
  // The start node matches the pattern itself but has no children, so the null shows that it is
  // not tested.
  EXPECT_EQ(TransformExtensions::FindMatchingInChildren(*hand, &joint), nullptr);
  EXPECT_EQ(TransformExtensions::FindMatchingRecursively(*root, &joint, true), root);
  EXPECT_EQ(TransformExtensions::FindMatchingRecursively(*leg, &arm, false), legArm);
  // The order proves that the walk is depth first: hand_JNT comes before tail_JNT. Going level by
  // level would give arm, tail, hand, arm.
  EXPECT_EQ(Names(TransformExtensions::FindAllMatchingRecursively(*root, &joint, false)),
            (std::vector<std::string>{"arm_JNT", "hand_JNT", "arm_JNT", "tail_JNT"}));
  // The root adds one to the four matches above.
  EXPECT_EQ(TransformExtensions::FindAllMatchingRecursively(*root, &joint, true).size(), 5u);
  // A null pattern matches nothing, even with the root included.
  EXPECT_EQ(TransformExtensions::FindMatchingRecursively(*root, nullptr, true), nullptr);
  EXPECT_EQ(TransformExtensions::FindMatchingInChildren(*root, nullptr), nullptr);
  EXPECT_TRUE(TransformExtensions::FindAllMatchingRecursively(*root, nullptr, true).empty());

  // No frame runs between this and the search, so the subtree must be skipped as soon as its
  // destruction is requested. hand_JNT is affected through its parent.
  engine::Object::Destroy(this->arm->gameObject());
  EXPECT_EQ(TransformExtensions::FindRecursively(*root, "hand_JNT", false), nullptr)
      << "a subtree being destroyed is not found";
}

TEST_F(TransformExtensionsTest, ResetsAndPoseCopies) {
  // Position, scale and rotation all start away from their defaults, so leaving any one of them
  // out of the reset would show.
  hand->SetLocalPosition({1, 2, 3});
  hand->SetLocalScale({2, 2, 2});
  hand->SetLocalRotation(engine::Quaternion::Euler(10, 20, 30));
  TransformExtensions::ResetToPivot(*hand);
  EXPECT_EQ(hand->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(hand->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(hand->localRotation(), engine::Quaternion::Identity());

  tail->SetLocalPosition({5, 0, 0});
  TransformExtensions::ParentAndReset(*hand, tail);
  EXPECT_EQ(hand->parent(), tail);
  // With a local position of zero the child sits exactly on its new parent, which has been moved
  // to x = 5.
  EXPECT_NEAR((hand->position() - tail->position()).Magnitude(), 0.0f, 1e-5f);

  leg->SetPosition({0, 7, 0});
  leg->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // The two have different parents, hand under the shifted tail and leg under root, so copying
  // local values would put hand in the wrong place. The checks compare world position and
  // rotation, with a tolerance for the conversion to local space.
  TransformExtensions::CopyTR(*hand, *leg);
  EXPECT_NEAR((hand->position() - leg->position()).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(engine::Quaternion::Angle(hand->rotation(), leg->rotation()), 0.0f, 0.05f);
}

TEST_F(TransformExtensionsTest, ComponentOrCreateAddsOnlyWhenMissing) {
  GameObject* object = root->gameObject();
  zanthe::TriggerArea* area = zanthe::ObjectExtensions::GetComponentOrCreate<zanthe::TriggerArea>(*object);
  ASSERT_NE(area, nullptr);
  // The same pointer on the second call shows that the existing component was returned and no
  // other was added.
  EXPECT_EQ(zanthe::ObjectExtensions::GetComponentOrCreate<zanthe::TriggerArea>(*object), area);
}

}  // namespace
