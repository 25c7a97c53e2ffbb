// The laboratory monster's animator driven through the loaded level: the hit and reaction a shot
// potion chooses, the mood layers, the held-back hit, the idle breakers and the taps at the table.
#include <string>
#include <vector>

#include "engine/math/seeded_random.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "tests/rooms/laboratory/laboratory_scene.h"

namespace {

using zanthe::LabMix;
using zanthe::LabMonsterAnimator;
using Type = zanthe::LabFluidComponentType;
using Mood = LabMonsterAnimator::State;

LabMix MixOf(std::initializer_list<Type> items) {
  LabMix mix;
  for (Type t : items) mix.Add(t);
  return mix;
}

class LabMonsterAnimatorTest : public lab_test::LaboratoryScene {
 protected:
  LabMonsterAnimatorTest() {
    mixing = lab != nullptr ? lab->mixingController.Get() : nullptr;
    monster = lab != nullptr ? lab->labMonster.Get() : nullptr;
    driver = monster != nullptr ? monster->monsterAnimator : nullptr;
    animator = driver != nullptr ? driver->animator() : nullptr;
    if (animator == nullptr || mixing == nullptr) ADD_FAILURE() << "the monster has no animator";
  }

  std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }
  // Steps until layer 0 is in `state`, and one frame more so the driver has seen it there;
  // false when `seconds` pass first.
  bool WaitFor(const std::string& state, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (State() == state) break;
      Frames(1);
    }
    if (State() != state) return false;
    Frames(1);
    return State() == state;
  }
  bool Visits(const std::string& state, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      Frames(1);
      if (State() == state) return true;
    }
    return false;
  }
  // A balloon shot with this mix and landing on the monster.
  void ShootAndLand(const LabMix& mix) {
    mixing->ApplyAnimationSetOnMonster(mix);
    mixing->PrepareMixResultOnMonster(mix);
  }

  zanthe::LabMixingController* mixing = nullptr;
  zanthe::LabMonster* monster = nullptr;
  LabMonsterAnimator* driver = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(LabMonsterAnimatorTest, TheFirstFrameInStandingIdleWavesAtOnce) {
  ASSERT_NE(animator, nullptr);
  // The idle clock starts past its first due time, so the monster waved as the room opened.
  EXPECT_EQ(State(), "Wave");
  EXPECT_TRUE(WaitFor("Standing Idle", 3.0f));
  // The next breaker is due 10 to 20 seconds later, not at once.
  EXPECT_FALSE(Visits("Wave", 9.5f));
  EXPECT_TRUE(Visits("Wave", 11.0f));
}

TEST_F(LabMonsterAnimatorTest, HoldingBalloonsTheMonsterBreaksItsIdleEveryThreeToFiveSeconds) {
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(WaitFor("Standing Idle", 3.0f));
  // What the balloon touch controller reports while the player holds balloons.
  driver->SetGrabbedBalloons(2);
  ASSERT_TRUE(Visits("Standing Idle With Balls", 1.0f));
  // The clock of that idle ran from 0 in the other states, so the first breaker is due at 3 s.
  EXPECT_FALSE(Visits("Standing Idle Breaker", 2.9f));
  EXPECT_TRUE(Visits("Standing Idle Breaker", 0.4f));
  ASSERT_TRUE(WaitFor("Standing Idle With Balls", 3.0f));
  EXPECT_FALSE(Visits("Standing Idle Breaker", 2.8f));
  EXPECT_TRUE(Visits("Standing Idle Breaker", 2.4f));
  driver->SetGrabbedBalloons(0);
  EXPECT_TRUE(Visits("Standing Idle", 3.0f));
}

TEST_F(LabMonsterAnimatorTest, AShotPotionPlaysItsHitWhoseMomentAppliesTheWaitingPotion) {
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(WaitFor("Standing Idle", 3.0f));
  const LabMix mix = MixOf({Type::Pink, Type::Yellow});
  ShootAndLand(mix);
  EXPECT_EQ(mixing->GetPendingTransformations(), 1);
  // The data give no entry for the result's hit kind, so the entry is drawn from the potion's
  // generator: the first draw of a generator seeded with the mix identifier.
  engine::SeededRandom rand(mix.id());
  const int expectedHit = driver->hitAnimations[static_cast<std::size_t>(rand.NextDouble() * 3.0)].value.intValue;
  EXPECT_EQ(animator->GetInteger("HitAnimation"), expectedHit);
  EXPECT_EQ(animator->GetInteger("ReactionAnimation"), 0) << "Happy";
  EXPECT_TRUE(Visits("Throw Balloon", 0.2f));
  EXPECT_TRUE(Visits("Hit", 1.0f));
  EXPECT_EQ(animator->GetInteger("PendingTransformationsCount"), 1);
  // The hit clip's moment applies the queued potion.
  ASSERT_TRUE(Visits("Reaction Happy", 2.0f));
  EXPECT_EQ(mixing->GetPendingTransformations(), 0);
  EXPECT_EQ(mixing->GetLastAppliedMix().id(), mix.id());
  EXPECT_EQ(driver->currentState(), Mood::Happy);
  EXPECT_TRUE(WaitFor("Standing Idle", 3.0f));
}

TEST_F(LabMonsterAnimatorTest, TheSamePotionAlwaysGetsTheSameHit) {
  ASSERT_NE(animator, nullptr);
  for (const LabMix& mix : {MixOf({Type::Salt}), MixOf({Type::Eye, Type::Cyan}), MixOf({Type::Yellow, Type::Yellow, Type::Salt})}) {
    mixing->ApplyAnimationSetOnMonster(mix);
    const int first = animator->GetInteger("HitAnimation");
    Frames(30);
    mixing->ApplyAnimationSetOnMonster(mix);
    EXPECT_EQ(animator->GetInteger("HitAnimation"), first) << mix.ToString();
  }
}

struct MoodCase {
  std::initializer_list<Type> mix;
  Mood mood;
  float happyWeight, angryWeight;
  bool waves;
};

TEST_F(LabMonsterAnimatorTest, TheReactionSetsTheMoodLayersAndAnAngryMonsterNeverWaves) {
  ASSERT_NE(animator, nullptr);
  ASSERT_EQ(animator->layerCount(), 3);
  const MoodCase cases[] = {
      {{Type::Flower}, Mood::Angry, 0.0f, 1.0f, false},
      {{Type::Pink}, Mood::Happy, 1.0f, 0.0f, true},
  };
  for (const MoodCase& c : cases) {
    ShootAndLand(MixOf(c.mix));
    EXPECT_EQ(driver->currentState(), c.mood);
    EXPECT_EQ(animator->GetLayerWeight(1), c.happyWeight);
    EXPECT_EQ(animator->GetLayerWeight(2), c.angryWeight);
    ASSERT_TRUE(Visits("Hit", 1.0f));
    ASSERT_TRUE(WaitFor("Standing Idle", 4.0f));
    // Standing idle breakers come every 10 to 20 seconds; only a monster not angry waves.
    EXPECT_EQ(Visits("Wave", 21.0f), c.waves) << static_cast<int>(c.mood);
  }
}

TEST_F(LabMonsterAnimatorTest, ThePotionAlreadyShownMakesAnIndifferentReactionAndKeepsTheMood) {
  ASSERT_NE(animator, nullptr);
  ShootAndLand(MixOf({Type::Flower}));
  ASSERT_TRUE(Visits("Reaction Angry", 3.0f));
  ASSERT_TRUE(WaitFor("Standing Idle", 4.0f));
  ShootAndLand(MixOf({Type::Flower}));
  EXPECT_EQ(animator->GetInteger("ReactionAnimation"), 3);
  EXPECT_EQ(driver->currentState(), Mood::Angry);
  EXPECT_TRUE(Visits("Reaction Indifferent", 3.0f));
}

TEST_F(LabMonsterAnimatorTest, AShotDuringAReactionHoldsItsHitBackForSixTenthsOfASecond) {
  ASSERT_NE(animator, nullptr);
  // The hit comes in the first frame past 0.6 s, so long frames make it later.
  for (const float frame : {1.0f / 60.0f, 0.25f}) {
    ShootAndLand(MixOf({Type::Cyan}));
    ASSERT_TRUE(Visits("Hit", 1.0f));
    Frames(3);
    ASSERT_FALSE(driver->IsIdling()) << "the hit is a reaction";
    ShootAndLand(MixOf({Type::Yellow}));
    EXPECT_TRUE(driver->hitIsPending());
    EXPECT_FALSE(animator->GetBool("ThrowBalloon"));
    EXPECT_FALSE(animator->GetBool("DoHitAnimation"));
    int frames = 0;
    while (driver->hitIsPending() && frames < 200) {
      runtime.Frame(frame);
      ++frames;
    }
    const float held = static_cast<float>(frames) * frame;
    EXPECT_GE(held, 0.6f - 1e-4f) << "frame " << frame;
    EXPECT_LT(held - frame, 0.6f) << "frame " << frame;
    ASSERT_TRUE(WaitFor("Standing Idle", 8.0f));
  }
}

TEST_F(LabMonsterAnimatorTest, EmptyAnimationTablesLeaveTheNumbersAloneAndTheHitStillPlays) {
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(WaitFor("Standing Idle", 3.0f));
  animator->SetInteger("HitAnimation", 7);
  animator->SetInteger("ReactionAnimation", 7);
  animator->SetInteger("InTableReactionAnimation", 7);
  driver->hitAnimations.clear();
  driver->reactionAnimations.clear();
  driver->tableReactionAnimations.clear();
  ShootAndLand(MixOf({Type::Pink}));
  EXPECT_EQ(animator->GetInteger("HitAnimation"), 7);
  EXPECT_EQ(animator->GetInteger("ReactionAnimation"), 7);
  EXPECT_EQ(driver->currentState(), Mood::Normal);
  EXPECT_TRUE(Visits("Hit", 1.0f));
  driver->DoTableReaction(1.0f);
  EXPECT_EQ(animator->GetInteger("InTableReactionAnimation"), 7);
  EXPECT_FALSE(animator->GetBool("DoTableReaction"));
}

// Taps each within the tap time of the one before.
TEST_F(LabMonsterAnimatorTest, APokeSeriesAlternatesPokeCountStartsEachSeriesOnTheOtherValueAndHoldsTwoAfterTwenty) {
  ASSERT_NE(animator, nullptr);
  ASSERT_FALSE(animator->GetBool("IsMonsterInTable")) << "the room opens with the monster in the middle";
  const engine::Vector3 body = monster->GetBounds().center;
  auto tap = [&]() {
    Touch(0, engine::TouchPhase::Began, body);
    Frames(1);
    Touch(0, engine::TouchPhase::Ended, body);
    Frames(1);
  };
  std::vector<int> firstOfSeries;
  for (int series = 0; series < 2; ++series) {
    tap();
    EXPECT_TRUE(animator->GetBool("IsPoking"));
    const int first = animator->GetInteger("PokeCount");
    firstOfSeries.push_back(first);
    for (int n = 2; n <= 22; ++n) {
      tap();
      EXPECT_TRUE(animator->GetBool("IsPoking")) << "tap " << n;
      const int expected = n > 20 ? 2 : (first + n - 1) % 2;
      EXPECT_EQ(animator->GetInteger("PokeCount"), expected) << "tap " << n;
    }
    Frames(30);
    EXPECT_FALSE(animator->GetBool("IsPoking")) << "the series ended";
    EXPECT_FALSE(animator->GetBool("Poke"));
  }
  EXPECT_NE(firstOfSeries[0], firstOfSeries[1]);
}

// A poke swings the left arm out towards the camera; the patch where it rests on the body is
// hidden while the arm is out and shown again once it is back.
TEST_F(LabMonsterAnimatorTest, APokeSwingsTheLeftArmOutAndItsRestingPatchHidesUntilItIsBack) {
  ASSERT_NE(animator, nullptr);
  const engine::Transform* arm = Named<engine::Transform>("Left Arm");
  const engine::Transform* patch = Named<engine::Transform>("Left Arm Rest");
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(patch, nullptr);
  const engine::GameObject* rest = patch->gameObject();
  EXPECT_TRUE(rest->activeSelf());
  ASSERT_TRUE(WaitFor("Standing Idle", 3.0f)) << "the opening wave is over";
  const engine::Vector3 body = monster->GetBounds().center;
  Touch(0, engine::TouchPhase::Began, body);
  Frames(1);
  Touch(0, engine::TouchPhase::Ended, body);
  float nearest = 0.0f;
  bool hidden = false;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    nearest = std::min(nearest, arm->localPosition().z);
    hidden = hidden || !rest->activeSelf();
  }
  EXPECT_LT(nearest, -0.3f) << "the arm came out";
  EXPECT_TRUE(hidden);
  Frames(40);
  EXPECT_NEAR(arm->localPosition().z, 0.0f, 1e-3f);
  EXPECT_TRUE(rest->activeSelf()) << "back at the body";
}

}  // namespace
