// Verlet rope parts and jiggle bones through real frames and steps.
#include <cmath>

#include "effects/jiggle_bone.h"
#include "effects/verlet.h"
#include "engine/base/time.h"
#include "engine/physics3d/physics.h"
#include "tests/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using zanthe::JiggleBone;
using zanthe::VerletEdge;
using zanthe::VerletPoint;

class VerletTest : public EffectsTest {
 protected:
  // A point's speed is the gap between its position and oldPos, so setting both alike makes it
  // start at rest. Edges hold pointers to points, so the returned value has to stay put in the
  // caller while an edge uses it.
  VerletPoint Point(const Vector3& at, engine::Transform* parent = nullptr) {
    VerletPoint p;
    p.trans = GameObject::Create("p", parent)->transform();
    p.trans->SetPosition(at);
    p.oldPos = p.pos();
    p.origPos = p.pos();
    return p;
  }
};

TEST_F(VerletTest, EdgeAtTwiceItsLengthIsRestoredInOneStep) {
  VerletPoint a = Point({0, 0, 0});
  VerletPoint b = Point({2, 0, 0});
  VerletEdge e{&a, &b, 1.0f};
  // The edge is 1 too long, and two free ends share that equally, moving 0.5 each.
  e.Update(1.0f);
  EXPECT_FLOAT_EQ(e.modifier, 0.5f);
  EXPECT_EQ(a.pos(), Vector3(0.5f, 0, 0));
  EXPECT_EQ(b.pos(), Vector3(1.5f, 0, 0));
  EXPECT_FLOAT_EQ((b.pos() - a.pos()).Magnitude(), 1.0f);
  EXPECT_FLOAT_EQ(e.elasticity(), 1.0f / 2.5f);
}

TEST_F(VerletTest, FreeEndTiedToAPinnedOneTakesTheWholeCorrection) {
  VerletPoint a = Point({0, 0, 0});
  VerletPoint b = Point({0, 3, 0});
  a.PinTo(a.pos());
  VerletEdge e{&a, &b, 1.0f};
  e.Update(0.5f);
  EXPECT_EQ(a.pos(), Vector3::Zero());
  // The pinned end cannot give way, so the free end takes both halves. At strength 0.5 that is 1
  // of the excess 2, leaving it at y = 2.
  EXPECT_FLOAT_EQ(b.pos().y, 3.0f - (3.0f - 1.0f) * 0.5f);
}

TEST_F(VerletTest, ZeroLengthEdgeMovesNothingAndGivesNoNaN) {
  VerletPoint a = Point({1, 1, 1});
  VerletPoint b = Point({1, 1, 1});
  VerletEdge e{&a, &b, 1.0f};
  // The ends coincide, so the edge has no direction and dividing by its length would give NaN.
  // Such a NaN would spread into both positions.
  e.Update(1.0f);
  EXPECT_EQ(a.pos(), Vector3(1, 1, 1));
  EXPECT_EQ(b.pos(), Vector3(1, 1, 1));
  EXPECT_FALSE(std::isnan(e.modifier));
}

TEST_F(VerletTest, FreePointKeepsItsSpeedAndFalls) {
  engine::Physics::SetGravity({0, -10, 0});
  VerletPoint p = Point({0, 0, 0});
  p.oldPos = {-1, 0, 0};  // moving one unit a step along x
  p.Update(1.0f, {1, 1, 1});
  const float dt = engine::Time::fixedDeltaTime();
  // The step of 1 is damped by 2 percent; gravity adds its acceleration times the step time
  // squared, on y only.
  EXPECT_NEAR(p.pos().x, 0.98f, 1e-5f);
  EXPECT_NEAR(p.pos().y, -10.0f * dt * dt, 1e-6f);
  EXPECT_EQ(p.oldPos, Vector3::Zero());
  EXPECT_EQ(p.acceleration, Vector3::Zero());
  // Gravity is global, so it is put back for the tests that follow.
  engine::Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(VerletTest, PinnedPointStaysWhereItWasPinnedUnderAMovedParent) {
  GameObject* parent = GameObject::Create("hose");
  parent->transform()->SetPosition({5, 0, 0});
  // The parent stands away from the origin so that mixing up local and world coordinates shows: a
  // world pin taken as local would land at x = 11.
  VerletPoint p = Point({6, 2, 0}, parent->transform());
  p.PinTo(p.pos());
  for (int i = 0; i < 5; ++i) p.Update(1.0f, {1, 1, 1});
  EXPECT_EQ(p.pos(), Vector3(6, 2, 0));
}

TEST_F(VerletTest, MoveToFollowsTheWorldPointExactlyEachStep) {
  GameObject* parent = GameObject::Create("hose");
  parent->transform()->SetPosition({5, 0, 0});
  VerletPoint p = Point({0, 0, 0}, parent->transform());
  // The second target is a jump from the first; the point has to be there after a single step,
  // with no lag or leftover speed.
  for (const Vector3 at : {Vector3(1, 2, 3), Vector3(-4, 0, 1)}) {
    p.MoveTo(at);
    p.Update(1.0f, {1, 1, 1});
    EXPECT_EQ(p.pos(), at);
  }
  p.StopPinning();
  EXPECT_FALSE(p.pinned);
  EXPECT_FALSE(p.moveTo);
}

class JiggleTest : public EffectsTest {
 protected:
  // Waking clamps the stiffness, so the bone stays inactive until it has been assigned.
  JiggleBone* MakeBone(const Vector3& stiffness) {
    GameObject* parent = GameObject::Create("balloon");
    GameObject* bone = GameObject::Create("bone", parent->transform());
    bone->SetActive(false);
    JiggleBone* j = bone->AddComponent<JiggleBone>();
    j->axisStiffness = stiffness;
    j->debugMode = false;
    bone->SetActive(true);
    return j;
  }
};

TEST_F(JiggleTest, BoneAtRestStaysStill) {
  JiggleBone* j = MakeBone({0.2f, 0.2f, 0.2f});
  Frames(10);
  EXPECT_EQ(j->force, Vector3::Zero());
  EXPECT_EQ(j->acc, Vector3::Zero());
  EXPECT_EQ(j->vel, Vector3::Zero());
  // The rest point lies 2 units along the bone's own y axis, here from the origin.
  EXPECT_EQ(j->dynamicPos, Vector3(0, 2, 0));
}

TEST_F(JiggleTest, StiffnessIsClampedWhenTheBoneWakes) {
  JiggleBone* j = MakeBone({-1.0f, 0.5f, 3.0f});
  EXPECT_EQ(j->axisStiffness, Vector3(0.0f, 0.5f, 1.0f));
}

TEST_F(JiggleTest, MovedBoneSwingsBackTowardItsTarget) {
  JiggleBone* j = MakeBone({0.2f, 0.2f, 0.2f});
  Frame();
  // Moving the parent shifts the target by 1 while the moving point stays behind, and that gap is
  // what pulls it.
  j->transform()->parent()->SetPosition({1, 0, 0});
  Frame();
  EXPECT_GT(j->vel.x, 0.0f);
  Frames(200);
  EXPECT_NEAR(j->dynamicPos.x, 1.0f, 1e-3f);
}

TEST_F(JiggleTest, WithoutStiffnessThePointOnlyDrifts) {
  JiggleBone* j = MakeBone({0, 0, 0});
  j->vel = {0.1f, 0, 0};
  const float x = j->dynamicPos.x;
  Frames(3);
  // Velocity counts in units per frame, not per second: three frames at 0.1 give 0.3. With no
  // stiffness nothing pulls the point back.
  EXPECT_NEAR(j->dynamicPos.x, x + 0.3f, 1e-5f);
}

TEST_F(JiggleTest, SwitchedOffItEasesBackAndDisablesItself) {
  JiggleBone* j = MakeBone({0.2f, 0.2f, 0.2f});
  j->SquashAndStretch = true;
  Frame();
  j->transform()->SetLocalScale({2, 2, 2});
  j->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  // Switching off does not disable the component at once. It keeps running until both scale and
  // rotation are back at rest, and only then disables itself.
  j->SetEnabled(false, Vector3::One());
  // |scale - rest| = sqrt(3) at 10 units a second.
  Frames(static_cast<int>(std::ceil(std::sqrt(3.0f) / 10.0f / kFrame)));
  EXPECT_EQ(j->transform()->localScale(), Vector3::One());
  EXPECT_TRUE(j->enabled());  // 30 degrees at 10 a second still to turn
  // 30 degrees at 10 a second take 3 s, or 48 frames, with one more to be past the end.
  Frames(static_cast<int>(std::ceil(3.0f / kFrame)) + 1);
  EXPECT_FALSE(j->enabled());
  EXPECT_EQ(j->transform()->localRotation(), Quaternion::Identity());
  j->SetEnabled(true, Vector3::One());
  EXPECT_TRUE(j->enabled());
  EXPECT_TRUE(j->jiggling());
}

TEST_F(JiggleTest, SquashAndStretchFollowTheStretch) {
  JiggleBone* j = MakeBone({0.2f, 0.2f, 0.2f});
  j->SquashAndStretch = true;
  Frame();
  j->transform()->parent()->SetPosition({0, 1, 0});
  Frame();
  const float s = (j->dynamicPos - j->targetPos).Magnitude();
  // With no stretch the three checks below would pass on an unchanged scale, so the test stops
  // here if s is 0.
  ASSERT_GT(s, 0.0f);
  const Vector3 scale = j->transform()->localScale();
  EXPECT_NEAR(scale.x, 1.0f - s * 0.15f, 1e-5f);  // across the bone: squashed
  EXPECT_NEAR(scale.y, 1.0f + s * 0.2f, 1e-5f);   // along the bone axis: stretched
  EXPECT_NEAR(scale.z, 1.0f - s * 0.15f, 1e-5f);
}

TEST_F(JiggleTest, ResetPutsTheBoneAtRest) {
  JiggleBone* j = MakeBone({0.2f, 0.2f, 0.2f});
  j->dynamicPos = {4, 4, 4};
  j->ResetJiggleValues();
  // The rest point is worked out from where the bone is now, not from a stored starting place.
  EXPECT_EQ(j->dynamicPos, j->transform()->position() + j->transform()->TransformDirection(Vector3(0, 2, 0)));
}

}  // namespace
}  // namespace effects_test
