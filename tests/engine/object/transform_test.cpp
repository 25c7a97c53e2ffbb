/*
 * Checks how local and world poses follow from each other through a chain of parents, and how
 * edits to the hierarchy affect pose, order and active state. The fixture's runtime exists before
 * a test creates its objects, and Make hands back the transform of each new one.
 */
#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "tests/support/math_expect.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) { testing_support::ExpectNear(a, b, 1e-4f); }

class TransformTest : public ::testing::Test {
 protected:
  Runtime runtime;
  Transform* Make(const char* name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->transform(); }
};

}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughTheParentChain) {
  Transform* parent = Make("parent");
  parent->SetLocalPosition({1, 0, 0});
  parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  Transform* child = Make("child", parent);
  // Traced through the parent: scaling gives (0, 0, 2), the yaw turns it to (2, 0, 0), and the
  // parent's offset makes it (3, 0, 0).
  child->SetLocalPosition({0, 0, 1});
  // +z rotated 90 degrees about y points to +x (left-handed), scaled by 2.
  ExpectNear(child->position(), {3, 0, 0});
  ExpectNear(child->forward(), {1, 0, 0});
  ExpectNear(child->lossyScale(), {2, 2, 2});
  ExpectNear(child->InverseTransformPoint(child->position()), {0, 0, 0});

  parent->SetPosition({0, 5, 0});  // moving the parent moves the cached child
  // The child was read before the move, so a stale cached pose would show. The offset (2, 0, 0) is
  // unchanged and now starts at (0, 5, 0).
  ExpectNear(child->position(), {2, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform* a = Make("a");
  a->SetPosition({10, 0, 0});
  a->SetRotation(Quaternion::Euler(0, 0, 45));
  Transform* b = Make("b");
  b->SetPosition({1, 2, 3});
  b->SetParent(a);
  ExpectNear(b->position(), {1, 2, 3});
  EXPECT_EQ(b->parent(), a);
  Transform* c = Make("c");
  c->SetLocalPosition({1, 0, 0});
  c->SetParent(a, false);
  ExpectNear(c->localPosition(), {1, 0, 0});
  // Keeping the local numbers moves it in the world: x becomes 10 + cos 45, about 10.7.
  EXPECT_NE(c->position().x, 1.0f);
}

TEST_F(TransformTest, HierarchyEditsKeepOrderAndRefuseCycles) {
  Transform* root = Make("root");
  Transform* a = Make("a", root);
  Transform* b = Make("b", root);
  Transform* c = Make("c", root);
  // The order becomes c, a, b, so the index of b stays 2.
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(root->GetChild(1), a);
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  // Accepting this would make a loop that a walk up the parents could not leave, so the call must
  // change nothing.
  root->SetParent(a);  // a is root's own child
  EXPECT_EQ(root->parent(), nullptr);
  a->gameObject()->SetActive(false);
  b->SetParent(a);
  EXPECT_FALSE(b->gameObject()->activeInHierarchy()) << "moving under an inactive parent deactivates";
  // Without a parent just its own flag counts, and that was still set.
  b->SetParent(nullptr);
  EXPECT_TRUE(b->gameObject()->activeInHierarchy());
  // b has left, so c and a remain.
  EXPECT_EQ(root->childCount(), 2);
}
