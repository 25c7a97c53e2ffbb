// The kitchen's hoses, driven through the real kitchen: fingers grab the nozzles, the physics
// steps with a fixed clock, nodes are sucked in, carried into the big monster and shot out.
#include <algorithm>
#include <cmath>

#include "engine/physics2d/rigidbody2d.h"
#include "platform/tracking.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "rooms/kitchen/kitchen_hose_rope.h"
#include "rooms/kitchen/kitchen_vacuum.h"
#include "tests/rooms/kitchen/kitchen_vacuum_scene.h"

namespace kitchen_test {
namespace {

using engine::TouchPhase;
using engine::Vector3;
using zanthe::KitchenVacuum;

// Drives a sucking and a blowing hose by touch and checks what they do to bodies, nodes, toys, the
// hose bulges, the rope and the tube. A typical test loads the rig, grabs a nozzle, moves it over
// something and waits for a condition with a time limit. Swallowed nodes pass from the sucker into
// the big monster, and the blower takes them from there, so the blower's tests swallow a node
// first. A touch must begin before it moves, and frames must run before its effect can be read.
class VacuumTest : public KitchenRoomTest {
 protected:
  // Loads the kitchen with both hoses and looks up their components. The extra text is appended to
  // the scene's object list after the hoses, so it must start with a comma, and its objects are
  // placed later than the hoses.
  void LoadHoses(const std::vector<Placed>& things = {}, const std::string& extra = "") {
    Load(things, kHoseRefs, HoseScene() + extra);
    sucker = kitchen->suctioningVacuum.Get();
    blower = kitchen->blowingVacuum.Get();
    monster = kitchen->bigMonster.Get();
    ASSERT_NE(sucker, nullptr);
    ASSERT_NE(blower, nullptr);
    ASSERT_NE(monster, nullptr);
    Seconds(1.5f);  // the hoses settle on their springs
  }
  // The position of the vacuum's body, where a finger can take hold of it. The nozzle tip is a
  // child half a unit below, so tests that care about the opening read nozzleTip instead.
  Vector3 Nozzle(const KitchenVacuum* v) const { return v->transform()->position(); }
  void Grab(int finger, const KitchenVacuum* v) {
    Touch(finger, TouchPhase::Began, Nozzle(v));
    Frame();
  }
  // Moves the held nozzle's finger to `to` over `seconds`.
  void MoveTo(int finger, Vector3 from, Vector3 to, float seconds) {
    // At least one step, so even a very short move sends the finger to its goal. The last step has
    // a fraction of exactly 1 and lands on the target.
    const int steps = std::max(1, static_cast<int>(seconds / kStep));
    for (int i = 1; i <= steps; ++i) {
      Touch(finger, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
      Frame();
    }
  }
  // The touch ends and two frames run, so callers read the hose after it has reacted.
  void Release(int finger, Vector3 at) {
    Touch(finger, TouchPhase::Ended, at);
    Frames(2);
  }
  // Frames until `done`, at most `seconds`; false when it never came.
  template <class F>
  bool Until(F done, float seconds) {
    for (int i = 0; i * kStep < seconds; ++i) {
      if (done()) return true;
      Frame();
    }
    // Asked once more, since the last frame may have brought the condition about.
    return done();
  }
  // Swallows node `name` (lying under the sucking nozzle) into the big monster.
  void SwallowNode(zanthe::KitchenNodeMonster* node) {
    // Taken before the grab, as the starting point of the finger's path.
    const Vector3 start = Nozzle(sucker);
    Grab(0, sucker);
    // The body goes 1.1 above the node's centre. With the tip half a unit lower, the opening hangs
    // about 0.6 above that centre.
    const Vector3 above = node->transform()->position() + Vector3(0.0f, 1.1f, 0.0f);
    MoveTo(0, start, above, 0.4f);
    ASSERT_TRUE(Until([&] { return node->IsAtBigMonster(); }, 4.0f)) << "the node is swallowed";
    Frames(2);
    Release(0, above);
  }

  // Looked up again by every LoadHoses, because tests that loop over cases load the scene anew
  // each time.
  KitchenVacuum* sucker = nullptr;
  KitchenVacuum* blower = nullptr;
  zanthe::KitchenBigMonster* monster = nullptr;
};

TEST_F(VacuumTest, TheSpeedTakesOneSecondToRiseAndOneToDieAwayWithoutCrossingZero) {
  LoadHoses();
  const Vector3 at = Nozzle(sucker);
  Grab(0, sucker);
  EXPECT_TRUE(sucker->IsVacuumOn());
  Seconds(0.5f);
  EXPECT_NEAR(sucker->GetVacuumSpeed(), 0.5f, 0.05f);
  // 1.2 s have passed in all, more than the rise needs, so the speed must have stopped at exactly
  // 1.
  Seconds(0.7f);
  EXPECT_FLOAT_EQ(sucker->GetVacuumSpeed(), 1.0f);
  Release(0, at);
  EXPECT_FALSE(sucker->IsVacuumOn());
  Seconds(0.5f);
  EXPECT_NEAR(sucker->GetVacuumSpeed(), 0.5f, 0.05f);
  // About 1.5 s after the release, a decay without a lower stop would have reached roughly -0.5.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(sucker->GetVacuumSpeed(), 0.0f) << "the decay stops at zero";

  const Vector3 b = Nozzle(blower);
  Grab(1, blower);
  // Longer than the one-second rise, so the blower is at full speed when read.
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(blower->GetVacuumSpeed(), -1.0f) << "the blower runs the other way";
  Release(1, b);
}

// A weightless probe, out of reach until it is put straight below the nozzle; a box on the sucked
// layer between them.
std::string Probe(float y) {
  // It waits at x 1, five units to the side of the sucking nozzle at x -4, and has no gravity, so
  // any vertical speed it gains comes from the hose.
  return R"(, {"id": 3000, "name": "Probe", "layer": 12, "position": [1, )" + std::to_string(y) +
         R"(, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0, "mass": 1}, {"type": "CircleCollider2D", "radius": 0.2}]})";
}
// The box reaches from 0.85 to 0.95. That is clear of the probe, whose top is at 0.7 when it is
// placed at 0.5, and below the nozzle tip at about 2.2.
const std::string kWall =
    R"(, {"id": 3010, "name": "Wall", "layer": 12, "position": [-4, 0.9, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.1]}]})";

TEST_F(VacuumTest, EachColliderBetweenABodyAndTheNozzleHalvesThePull) {
  struct Case {
    bool wall;
    float expectedRatio;
  };
  // Filled by the case without a wall, which therefore has to run first; the case with a wall
  // divides by it.
  float open = 0.0f;
  for (const Case c : {Case{false, 1.0f}, Case{true, 0.5f}}) {
    SCOPED_TRACE(c.wall ? "one wall between" : "nothing between");
    LoadHoses({}, Probe(0.5f) + (c.wall ? kWall : ""));
    engine::Rigidbody2D* probe = runtime.FindGameObject("Probe")->GetComponent<engine::Rigidbody2D>();
    probe->SetVelocity({0.0f, 0.0f});
    Grab(0, sucker);
    // Hold the nozzle low at full speed, then read what 0.1 s of pull gives the probe.
    MoveTo(0, Nozzle(sucker), {-4.0f, 2.7f, 0.0f}, 0.2f);
    // The speed needs a second to build up, and the pull would otherwise be measured while it is
    // still growing.
    Seconds(1.0f);
    // The probe is put in place and stopped only now, so both cases start from rest at the same
    // spot and their speeds can be compared.
    probe->SetPosition({-4.0f, 0.5f});
    probe->SetVelocity({0.0f, 0.0f});
    Frames(6);
    const float vy = probe->velocity().y;
    EXPECT_GT(vy, 0.0f) << "pulled up towards the nozzle";
    if (!c.wall) open = vy;
    if (c.wall) {
      EXPECT_NEAR(vy / open, c.expectedRatio, 0.08f);
    }
  }
}

TEST_F(VacuumTest, APartTheDispenserKeepsForItselfIsNeverPulled) {
  std::string probe = Probe(0.5f);
  // The last "]}" closes the probe's component list and then the object. Replacing it slips one
  // more component into that list and closes both again.
  probe.replace(probe.rfind("]}"), 2, R"(, {"type": "KitchenToyDispenserNotIntrestedInTouch"}]})");
  LoadHoses({}, probe);
  engine::Rigidbody2D* body = runtime.FindGameObject("Probe")->GetComponent<engine::Rigidbody2D>();
  Grab(0, sucker);
  MoveTo(0, Nozzle(sucker), {-4.0f, 2.7f, 0.0f}, 0.2f);
  Seconds(1.0f);
  body->SetPosition({-4.0f, 0.5f});
  body->SetVelocity({0.0f, 0.0f});
  Frames(6);
  // Compared exactly: without gravity, a body that gets no force keeps a vertical speed of zero.
  EXPECT_EQ(body->velocity().y, 0.0f);
  EXPECT_FALSE(sucker->IsClogged());
}

TEST_F(VacuumTest, TheBlowAreasWeakenWithTheNozzlesHeight) {
  const std::string area = R"(, {"id": 3100, "name": "Blow Area", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider2D", "id": 3101, "size": [4, 2], "isTrigger": true, "usedByEffector": true},
      {"type": "AreaEffector2D", "id": 3102, "enabled": false, "forceAngle": 90}]})";
  for (const float height : {0.6f, 3.0f, 7.0f}) {
    SCOPED_TRACE(height);
    // Calls Load directly, because the effector has to be listed in the kitchen's own fields,
    // which LoadHoses does not let a test extend.
    Load({}, kHoseRefs + R"(, "blowAreaEffectors": [{"ref": 3102}])", HoseScene() + area);
    blower = kitchen->blowingVacuum.Get();
    auto* effector = runtime.FindGameObject("Blow Area")->GetComponent<engine::AreaEffector2D>();
    Seconds(1.5f);
    EXPECT_FALSE(effector->enabled());
    Grab(0, blower);
    MoveTo(0, Nozzle(blower), {4.0f, height, 0.0f}, 0.3f);
    Seconds(1.2f);
    const float tipY = blower->nozzleTip->position().y;
    // The strength falls evenly from 1 at height 0 to 0 at height 6, measured at the tip. A body
    // at 3 has its tip near 2.5, which gives about 0.58 and a force near 1750; a body at 7 has its
    // tip near 6.5 and gives 0.
    const float factor = 1.0f - std::clamp(tipY / 6.0f, 0.0f, 1.0f);
    EXPECT_TRUE(effector->enabled());
    EXPECT_NEAR(blower->GetBlowAreaDistanceModifier(), factor, 0.02f);
    EXPECT_NEAR(effector->forceVariation(), 3000.0f * factor, 60.0f);
    if (height > 6.5f) {
      EXPECT_EQ(effector->forceVariation(), 0.0f) << "nothing from height 6 up";
    }
    Release(0, {4.0f, height, 0.0f});
    // Longer than the second the blower takes to run down.
    Seconds(1.2f);
    EXPECT_FALSE(effector->enabled()) << "the areas stop with the blower";
  }
}

// Follows one node through the stages in order: clogging the nozzle, being held at the tip, and
// arriving in the big monster, with the bulge outliving the node's stay in the hose.
TEST_F(VacuumTest, ANodeIsHeldAtTheTipSuckedAndCarriedIntoTheBigMonster) {
  LoadHoses({{"A", "node_sphere", -4.0f, 0.5f}});
  zanthe::KitchenNodeMonster* a = Get("A");
  const Vector3 start = Nozzle(sucker);
  Grab(0, sucker);
  const Vector3 above = a->transform()->position() + Vector3(0.0f, 1.1f, 0.0f);
  MoveTo(0, start, above, 0.4f);
  ASSERT_TRUE(Until([&] { return sucker->IsClogged(); }, 3.0f)) << "the node's edge comes within 0.25";
  EXPECT_EQ(sucker->cloggingCollider(), a->collider());
  EXPECT_FLOAT_EQ(sucker->GetCloggingForceFactor(), 0.5f);
  ASSERT_EQ(sucker->vacuumHose.hosePoints().size(), 1u) << "a bulge starts at the nozzle";
  EXPECT_EQ(sucker->vacuumHose.hosePoints()[0]->currentIndex, 0);
  Seconds(0.3f);
  EXPECT_LT((a->transform()->position() - sucker->nozzleTip->position()).Magnitude(), 0.05f) << "held at the tip";
  ASSERT_TRUE(Until([&] { return monster->NodeCount() == 1; }, 3.0f));
  EXPECT_TRUE(a->IsAtBigMonster());
  EXPECT_FALSE(a->rigidbody()->simulated()) << "inside, without physics";
  EXPECT_FALSE(sucker->IsClogged());
  ASSERT_EQ(sucker->vacuumHose.hosePoints().size(), 1u);
  // Kept from the list so the bulge can be examined while it travels on without the node.
  const auto bulge = sucker->vacuumHose.hosePoints()[0];
  EXPECT_NE(bulge->followedCurve, nullptr) << "the curve carries the bulge to the big monster";
  // The scene's bulge curve lasts 1 s, so after 1.3 s it has run out.
  Seconds(1.3f);
  EXPECT_TRUE(sucker->vacuumHose.hosePoints().empty()) << "removed once its curve has run";
  Release(0, above);
  EXPECT_EQ(monster->NodeCount(), 1) << "one Add only";
}

TEST_F(VacuumTest, ASwallowedToyIsHiddenAndNotAddedToTheBigMonster) {
  LoadHoses({{"Apple", "toy_apple", -4.0f, 0.3f}});
  zanthe::KitchenToy* apple = ToyOf("Apple");
  Grab(0, sucker);
  const Vector3 above = apple->transform()->position() + Vector3(0.0f, 1.0f, 0.0f);
  MoveTo(0, Nozzle(sucker), above, 0.4f);
  // Being hidden marks the end of the suction; the frames after it give the hose time to let go of
  // the toy.
  ASSERT_TRUE(Until([&] { return !apple->gameObject()->activeSelf(); }, 4.0f)) << "the suction look hides it";
  Frames(2);
  EXPECT_FALSE(sucker->IsClogged());
  EXPECT_EQ(monster->NodeCount(), 0) << "only nodes go into the big monster";
  Release(0, above);
}

// The node vanishes while the hose holds it. The hose must forget both the collider and the bulge,
// and the later release must still switch it off without touching the destroyed node.
TEST_F(VacuumTest, AHeldNodeThatIsDestroyedNoLongerCloggsTheHose) {
  LoadHoses({{"A", "node_sphere", -4.0f, 0.5f}});
  zanthe::KitchenNodeMonster* a = Get("A");
  Grab(0, sucker);
  const Vector3 above = a->transform()->position() + Vector3(0.0f, 1.1f, 0.0f);
  MoveTo(0, Nozzle(sucker), above, 0.4f);
  ASSERT_TRUE(Until([&] { return sucker->IsClogged(); }, 3.0f));
  engine::Object::Destroy(a->gameObject());
  Frames(3);
  EXPECT_FALSE(sucker->IsClogged());
  EXPECT_EQ(sucker->hosePoint(), nullptr);
  Release(0, above);
  EXPECT_FALSE(sucker->IsVacuumOn());
}

TEST_F(VacuumTest, LettingGoBeforeTheSwallowFreesTheNodeAndSendsTheBulgeBack) {
  LoadHoses({{"A", "node_sphere", -4.0f, 0.5f}});
  zanthe::KitchenNodeMonster* a = Get("A");
  Grab(0, sucker);
  const Vector3 above = a->transform()->position() + Vector3(0.0f, 1.1f, 0.0f);
  MoveTo(0, Nozzle(sucker), above, 0.4f);
  ASSERT_TRUE(Until([&] { return sucker->IsClogged(); }, 3.0f));
  // Taken before the release, so the bulge can still be examined once the hose has given up the
  // node.
  const auto bulge = sucker->hosePoint();
  ASSERT_NE(bulge, nullptr);
  Frames(3);
  Release(0, above);
  EXPECT_FALSE(sucker->IsClogged());
  EXPECT_TRUE(a->gameObject()->activeSelf());
  // While held, a node is under the hose's control; a freed one has to be an ordinary physics body
  // again.
  EXPECT_TRUE(a->rigidbody()->simulated());
  EXPECT_FALSE(a->rigidbody()->isKinematic());
  EXPECT_EQ(bulge->direction, -1) << "the bulge runs back";
  EXPECT_FLOAT_EQ(bulge->velocity, 10.0f);
  EXPECT_FLOAT_EQ(bulge->scaleTarget, 0.0f);
  EXPECT_EQ(monster->NodeCount(), 0);
}

TEST_F(VacuumTest, ANodeWhoseSuctionEndedJustAsTheFingerLeftStillReachesTheBigMonster) {
  // Placed after the hoses, as the kitchen's own nodes are: the hose takes its turn first, so
  // for a frame the node has left the play area while the hose still holds it. A release then
  // must not drop it.
  LoadHoses({}, R"(, {"template": "templates/kitchen/node_sphere.template.json", "name": "A", "position": [-4, 0.5, 0]})");
  zanthe::KitchenNodeMonster* a = Get("A");
  Grab(0, sucker);
  const Vector3 above = a->transform()->position() + Vector3(0.0f, 1.1f, 0.0f);
  MoveTo(0, Nozzle(sucker), above, 0.4f);
  // Stops on the first frame in which the node is hidden. The next check proves the hose still
  // holds it, so the release below falls exactly between the two.
  ASSERT_TRUE(Until([&] { return !a->gameObject()->activeSelf(); }, 4.0f));
  ASSERT_TRUE(sucker->IsClogged()) << "the hose has not taken it yet";
  Touch(0, TouchPhase::Ended, above);
  Frames(2);
  EXPECT_EQ(monster->NodeCount(), 1) << "the node is not lost";
  EXPECT_TRUE(a->IsAtBigMonster());
}

// The node is swallowed by the other hose first, because the blower can only shoot what the big
// monster holds.
TEST_F(VacuumTest, TheBlowerShootsTheOldestNodeOutAlongItsNozzle) {
  LoadHoses({{"A", "node_sphere", -4.0f, 0.5f}});
  zanthe::KitchenNodeMonster* a = Get("A");
  SwallowNode(a);
  ASSERT_EQ(monster->NodeCount(), 1);
  const Vector3 b = Nozzle(blower);
  Grab(1, blower);
  EXPECT_TRUE(blower->IsPendingToThrowNode());
  Frames(3);
  ASSERT_EQ(blower->vacuumHose.hosePoints().size(), 1u) << "the first shot's bulge starts at once";
  EXPECT_EQ(blower->vacuumHose.hosePoints()[0]->direction, -1) << "from the big monster's end";
  MoveTo(1, b, {4.0f, 5.5f, 0.0f}, 0.3f);  // room below the nozzle for the shot
  ASSERT_TRUE(Until([&] { return !a->IsAtBigMonster(); }, 2.0f));
  const Vector3 tip = blower->nozzleTip->position();
  EXPECT_LT((a->transform()->position() - tip).Magnitude(), 1.5f) << "it leaves from the nozzle";
  EXPECT_EQ(monster->NodeCount(), 0);
  EXPECT_FALSE(a->IsAtBigMonster());
  // The wait to the next shot is drawn from 2 to 3 s, the range set in the scene. One step is
  // allowed off the lower end, since the timer may already have counted a frame.
  EXPECT_GE(blower->blowOutTimer(), 2.0f - kStep) << "the next shot waits in the range";
  EXPECT_LE(blower->blowOutTimer(), 3.0f);
  const Vector3 f = blower->nozzleTip->forward();
  const engine::Vector2 v = a->rigidbody()->velocity();
  // The dot product is the part of the velocity that points along the nozzle. With the nozzle
  // facing straight down, a velocity of (0.5, -4) gives 4.
  EXPECT_GT(v.x * f.x + v.y * f.y, 1.0f) << "shot out along the nozzle";
  Release(1, {4.0f, 5.5f, 0.0f});
}

TEST_F(VacuumTest, ATapOnTheBlowerKeepsItOnUntilOneShotAndALongTouchDoesNot) {
  for (const bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tap" : "long touch");
    LoadHoses({{"A", "node_sphere", -4.0f, 0.5f}});
    zanthe::KitchenNodeMonster* a = Get("A");
    SwallowNode(a);
    const Vector3 b = Nozzle(blower);
    Grab(1, blower);
    // Half a second of holding turns the touch into a long one; without it the finger leaves a
    // frame after it came down.
    if (!tap) Seconds(0.5f);
    Release(1, b);
    if (tap) {
      EXPECT_TRUE(blower->IsVacuumOn()) << "the tap keeps it blowing";
      ASSERT_TRUE(Until([&] { return !a->IsAtBigMonster(); }, 2.0f));
      Frames(2);
      EXPECT_FALSE(blower->IsVacuumOn()) << "and it stops after the shot";
      EXPECT_FALSE(blower->IsPendingToThrowNode());
    } else {
      EXPECT_FALSE(blower->IsVacuumOn());
      EXPECT_FALSE(blower->IsPendingToThrowNode());
      // Long enough for a shot to have come if the blower were still working.
      Seconds(1.5f);
      EXPECT_EQ(monster->NodeCount(), 1) << "no shot without the blower on";
    }
  }
}

TEST_F(VacuumTest, HoseBulgesTakeThreeSlotsAndFreedSlotsFade) {
  LoadHoses();
  zanthe::KitchenVacuumHose& hose = sucker->vacuumHose;
  // A bulge added with true starts at the nozzle's end, index 0, and heads for index 4; with false
  // it starts at 4 and heads back. Only this one gets a speed, so it alone finishes while the
  // other two stay in place.
  const auto a = hose.AddPoint(1.0f, 10.0f, true);
  const auto b = hose.AddPoint(1.0f, 0.0f, false);
  const auto c = hose.AddPoint(1.0f, 0.0f, false);
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(hose.AddPoint(1.0f, 0.0f, true), nullptr) << "a fourth bulge gets none";
  EXPECT_EQ(a->currentIndex, 0);
  EXPECT_EQ(a->targetIndex, 4);
  EXPECT_EQ(b->currentIndex, 4);
  EXPECT_EQ(b->direction, -1);
  // a runs to the far end and finishes; the later bulges move down a slot.
  ASSERT_TRUE(Until([&] { return hose.hosePoints().size() == 2; }, 3.0f));
  EXPECT_EQ(hose.hosePoints()[0], b);
  EXPECT_EQ(hose.hosePoints()[1], c);
  // With three bulges in slots 0 to 2, the two that remain move into 0 and 1, so the slot left
  // over is the last one, not the one that the finished bulge had.
  EXPECT_GT(hose.slot(2).w, 0.0f) << "the freed slot fades rather than vanishing";
  Seconds(1.0f);
  EXPECT_EQ(hose.slot(2).w, 0.0f);
}

// Five points make four stretches, so time 0.6 lies at 2.4: index 2 and 0.4 of a stretch. In the
// backward cases the index is the same but the fraction is mirrored, giving 0.6, and so a whole
// number of stretches gives 1 instead of 0.
TEST_F(VacuumTest, SetTimePlacesABulgeAlongTheHoseInBothDirections) {
  LoadHoses();
  struct Case {
    bool suction;
    float t;
    int index;
    float along;
  };
  const Case cases[] = {{true, 0.0f, 0, 0.0f},  {true, 0.5f, 2, 0.0f},  {true, 0.6f, 2, 0.4f},
                        {false, 0.0f, 0, 1.0f}, {false, 0.6f, 2, 0.6f}, {false, 1.0f, 4, 1.0f}};
  for (const Case& c : cases) {
    zanthe::KitchenVacuumHose::HosePoint p;
    p.startIndex = c.suction ? 0 : 4;
    p.targetIndex = c.suction ? 4 : 0;
    p.direction = c.suction ? 1 : -1;
    p.SetTime(c.t);
    EXPECT_EQ(p.currentIndex, c.index) << c.t;
    EXPECT_NEAR(p.overrideLocalPosition, c.along, 1e-5f) << c.t;
  }
}

TEST_F(VacuumTest, TheRopeHolderFollowsSeventyPercentSidewaysAndNeverDropsBelowItsRest) {
  LoadHoses();
  auto* rope = runtime.FindGameObject("Suctioning Vacuum Rope")->GetComponent<zanthe::KitchenHoseRope>();
  ASSERT_NE(rope->holder(), nullptr);
  const Vector3 rest{-4.0f, 7.0f, 0.0f};
  // The rope end's original position, from which the nozzle's travel is measured.
  const Vector3 start = rope->verletPoints().back().origPos;
  Grab(0, sucker);
  MoveTo(0, Nozzle(sucker), {-2.0f, 0.5f, 0.0f}, 0.5f);
  Seconds(0.5f);
  const Vector3 end = rope->verletPoints().back().trans->position();
  const Vector3 h = rope->holder()->position();
  EXPECT_NEAR(h.x, rest.x + 0.7f * (end.x - start.x), 1e-3f);
  EXPECT_GE(h.y, rest.y - 1e-4f) << "a low nozzle lifts the holder, never lowers it";
  // The height uses the size of the vertical travel, not its sign: an end that drops by 2.5 lifts
  // the holder by 0.75. Sideways the sign counts, so 2 to the right moves it 1.4 to the right.
  EXPECT_NEAR(h.y, rest.y + 0.3f * std::abs(end.y - start.y), 1e-3f);
  Release(0, {-2.0f, 0.5f, 0.0f});
}

// A tube of one bone a unit above its start; the bone keeps its place (no translation speed), so
// only the start moves and the bone's width follows the stretch.
const std::string kTube = R"(, {"id": 3200, "name": "Stretch Start", "position": [0, 3, 0]},
  {"id": 3201, "name": "Tube", "components": [{"type": "StretchableTube", "parentBoneTransform": {"ref": 3202},
    "startTransform": {"ref": 3200}, "doMagic": true,
    "translationSpeedLerp": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}}],
   "children": [{"id": 3202, "name": "Tube Root", "children": [{"id": 3203, "name": "Stretch Bone", "position": [0, 4, 0]}]}]})";

TEST_F(VacuumTest, ATubeBoneThickensWhenSqueezedAndThinsWhenStretched) {
  struct Case {
    float distance, width;
  };
  // One unit is the natural length, with width 1. Squeezing adds a fifth of the missing length, so
  // 0.75 gives 1.05 and 0 gives 1.2. Stretching thins the bone to 0.9 at 1.5, and at 3 it is no
  // thinner.
  const Case cases[] = {{1.0f, 1.0f}, {1.5f, 0.9f}, {3.0f, 0.9f}, {0.0f, 1.2f}, {0.75f, 1.05f}};
  LoadHoses({}, kTube);
  engine::Transform* start = runtime.FindGameObject("Stretch Start")->transform();
  engine::Transform* bone = runtime.FindGameObject("Stretch Bone")->transform();
  for (const Case& c : cases) {
    // The start is placed the case's distance below the bone, measured anew each time, so one case
    // does not shift the next.
    start->SetPosition(bone->position() - Vector3(0.0f, c.distance, 0.0f));
    Frame();
    EXPECT_NEAR(bone->localScale().x, c.width, 1e-4f) << c.distance;
    EXPECT_NEAR(bone->localScale().z, c.width, 1e-4f) << c.distance;
    EXPECT_FLOAT_EQ(bone->localScale().y, 1.0f) << "the length axis keeps its scale";
  }
}

}  // namespace
}  // namespace kitchen_test
