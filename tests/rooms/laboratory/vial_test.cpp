// Vials: taken from their dispensers by a finger, tipped over the flask to pour, and capped in
// number.
#include "tests/rooms/laboratory/laboratory_scene.h"

using namespace zanthe;
using engine::TouchPhase;
using engine::Vector3;
using T = LabFluidComponentType;

namespace {

class VialTest : public lab_test::LaboratoryScene {
 protected:
  VialSpawner* Dispenser(const std::string& kind) { return Named<VialSpawner>("Vial Dispenser " + kind); }
  // Takes the dispenser's vial and holds it over the flask until it has mixed, or gives up.
  Vial* TakeAndTipOverFlask(const std::string& kind) {
    Vial* v = Dispenser(kind)->vial.Get();
    if (v == nullptr) return nullptr;
    const Vector3 start = v->transform()->position();
    Touch(0, TouchPhase::Began, start);
    Frames(1);
    const Vector3 over(0, 2.45f, 8.2f);
    MoveFinger(0, start, over, 40);
    for (int i = 0; i < 120 && !v->hasMixed(); ++i) {
      Touch(0, TouchPhase::Moved, over);
      Frames(1);
    }
    return v;
  }
};

TEST_F(VialTest, AVialTippedOverTheFlaskPoursAllOfItsLiquidAndMixesItsColourOnce) {
  const float before = flask->liquidLevel();
  Vial* v = TakeAndTipOverFlask("Pink");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->hasMixed());
  EXPECT_LT(Vector3::Dot(v->GetFlask()->opening.up(), Vector3::Up()), 0.0f) << "it pours only upside down";
  // Let go at once: a vial that has started pouring keeps running empty into the flask.
  Touch(0, TouchPhase::Ended, Vector3(0, 2.45f, 8.2f));
  Seconds(1.0f);
  EXPECT_TRUE(v->GetFlask()->IsEmpty());
  EXPECT_NEAR(flask->liquidLevel() - before, v->GetFlask()->liquidCapacity, 1e-3f);
  EXPECT_EQ(flask->labMix.mix, std::vector<T>{T::Pink}) << "many pour steps, one mix entry";
  EXPECT_EQ(std::count(log.begin(), log.end(), "laboratory: sound vialPour"), 1);
  EXPECT_GT(flask->liquid.color.r, flask->liquid.color.g) << "the flask took the vial's colour";
}

TEST_F(VialTest, AfterTheFlaskLosesLiquidAPouringVialMixesItsColourAgain) {
  Vial* v = TakeAndTipOverFlask("Cyan");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->hasMixed());
  ASSERT_FALSE(v->GetFlask()->IsEmpty());
  // The first removal after liquid came in tells the vials; this one still holds some.
  flask->Empty(0.01f, DisappearDirectionEnum::None);
  EXPECT_FALSE(v->hasMixed());
  for (int i = 0; i < 30 && !v->hasMixed(); ++i) {
    Touch(0, TouchPhase::Moved, Vector3(0, 2.45f, 8.2f));
    Frames(1);
  }
  EXPECT_EQ(flask->labMix.mix, (std::vector<T>{T::Cyan, T::Cyan}));
  Touch(0, TouchPhase::Ended, Vector3(0, 2.45f, 8.2f));
}

TEST_F(VialTest, AVialDroppedHardOnTheTableBreaks) {
  Vial* v = Dispenser("Cyan")->vial.Get();
  ASSERT_NE(v, nullptr);
  const Vector3 start = v->transform()->position();
  Touch(0, TouchPhase::Began, start);
  Frames(1);
  const Vector3 high(1.0f, 3.2f, 8.2f);
  MoveFinger(0, start, high, 40);
  Seconds(1.0f);  // well past the dispenser's grace
  Touch(0, TouchPhase::Ended, high);
  for (int i = 0; i < 120 && v->isRetained(); ++i) Frames(1);
  EXPECT_FALSE(v->isRetained()) << "broken and back in the pool";
  EXPECT_TRUE(Logged("sound vialBreak"));
  EXPECT_TRUE(flask->labMix.mix.empty());
}

TEST_F(VialTest, AVialHeldBesideTheFlaskDoesNotPour) {
  Vial* v = Dispenser("Cyan")->vial.Get();
  ASSERT_NE(v, nullptr);
  const Vector3 start = v->transform()->position();
  Touch(0, TouchPhase::Began, start);
  Frames(1);
  // High above the opening but far to the side: never over it, so never turned.
  const Vector3 aside(1.2f, 2.6f, 8.2f);
  MoveFinger(0, start, aside, 40);
  Seconds(1.0f);
  EXPECT_FALSE(v->hasPoured());
  EXPECT_TRUE(flask->labMix.mix.empty());
  EXPECT_FALSE(v->GetFlask()->IsEmpty());
}

TEST_F(VialTest, TheDispenserBringsOutAFreshVialAndIgnoresShakesWhileItMoves) {
  VialSpawner* spawner = Dispenser("Pink");
  Vial* taken = spawner->vial.Get();
  ASSERT_NE(taken, nullptr);
  Touch(0, TouchPhase::Began, taken->transform()->position());
  Frames(1);
  EXPECT_EQ(spawner->state(), VialSpawner::State::GoingIn);
  EXPECT_EQ(spawner->vial.Get(), nullptr);
  for (int i = 0; i < 60 && spawner->state() != VialSpawner::State::GoingOut; ++i) Frames(1);
  ASSERT_EQ(spawner->state(), VialSpawner::State::GoingOut);
  Vial* fresh = spawner->vial.Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, taken);
  const Vector3 spin = fresh->rigidbody()->angularVelocity();
  spawner->Explode(1.0f);
  EXPECT_EQ(fresh->rigidbody()->angularVelocity(), spin) << "no kick while the arm moves";
  for (int i = 0; i < 60 && spawner->state() != VialSpawner::State::Idle; ++i) Frames(1);
  EXPECT_EQ(spawner->state(), VialSpawner::State::Idle);
  spawner->Explode(1.0f);
  EXPECT_NE(fresh->rigidbody()->angularVelocity(), spin) << "an idle dispenser's vial is kicked";
  Touch(0, TouchPhase::Ended, taken->transform()->position());
}

TEST_F(VialTest, TheCopyBeyondThirtyMakesTheOldestFreeVialDisappearButSparesHeldOnes) {
  VialManager* manager = VialManager::Instance();
  ASSERT_NE(manager, nullptr);
  Vial* original = manager->GetVial(T::Pink);
  ASSERT_NE(original, nullptr);
  std::vector<Vial*> copies;
  // The two dispensers' vials are the oldest in use; copies follow.
  while (manager->vialsInUse() < 30) copies.push_back(manager->Get(original));
  ASSERT_FALSE(copies.empty());
  for (Vial* c : copies) EXPECT_TRUE(c->isRetained());
  copies.push_back(manager->Get(original));  // 31 in use: the oldest is a held one, spared
  EXPECT_TRUE(copies.front()->isRetained());
  copies.push_back(manager->Get(original));
  copies.push_back(manager->Get(original));  // 33: the three oldest are examined
  EXPECT_FALSE(copies.front()->isRetained()) << "the oldest free copy broke and went back to the pool";
  EXPECT_TRUE(copies[1]->isRetained());
  for (const char* kind : {"Pink", "Cyan"}) EXPECT_TRUE(Dispenser(kind)->vial->isRetained()) << kind;
}

}  // namespace
