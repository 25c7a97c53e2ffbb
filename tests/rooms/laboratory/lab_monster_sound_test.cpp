// The monster's animation events: texts name bank sounds exactly, and the hit moment applies
// the oldest waiting potion.
#include <string>

#include "kits/audio/audio_hub.h"
#include "rooms/laboratory/lab_audio_hub.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/lab_monster_sound.h"
#include "tests/rooms/laboratory/laboratory_scene.h"

namespace {

using zanthe::LabAudioHub;
using zanthe::LabMonsterSound;
using zanthe::SAEffect;

// Fetches the sound component, the laboratory's sound bank and the monster's first child once the
// level is loaded. A missing monster leaves sound and model null without a failure here, so a test
// has to assert the pointers it uses before touching them.
class LabMonsterSoundTest : public lab_test::LaboratoryScene {
 protected:
  LabMonsterSoundTest() {
    zanthe::LabMonster* monster = lab != nullptr ? lab->labMonster.Get() : nullptr;
    sound = monster != nullptr ? monster->gameObject()->GetComponent<LabMonsterSound>() : nullptr;
    bank = zanthe::AudioHub::lab.Get();
    model = monster != nullptr ? monster->transform()->GetChild(0)->gameObject() : nullptr;
  }
  LabMonsterSound* sound = nullptr;
  LabAudioHub* bank = nullptr;
  engine::GameObject* model = nullptr;
};

TEST_F(LabMonsterSoundTest, EventTextsPlayTheirBankSlots) {
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(bank, nullptr);
  struct Case {
    const char* event;
    std::string text;
    SAEffect* expected;
  };
  // Rows pair an event text with the bank slot it must return. The spelling is part of the key:
  // AtTable answers to surpised, while the loop further down expects nothing for surprised.
  const Case cases[] = {
      {"PlayHit", "a", bank->monsterPokeA.Get()},
      {"PlayHit", "fight", bank->monsterPokeFightOff.Get()},
      {"PlayHit", "hitgroundcomeback", bank->monsterFallingOverAndGettingUp.Get()},
      {"MonsterMove", "runstopleft", bank->monsterrRunStopLeft.Get()},
      {"AtTable", "surpised", bank->monsterSurprised.Get()},
      {"IdleLoop", "breaker", bank->monsterIdleBrakerBallDown.Get()},
      {"Reaction", "indifferent", bank->monsterReactionGenIndifferent.Get()},
  };
  for (const Case& c : cases) {
    // An unknown text also returns null, so an empty bank slot would match a failed lookup and the
    // row would pass without proving anything.
    ASSERT_NE(c.expected, nullptr) << c.text;
    const std::string event = c.event;
    // An event name not compared here ends up in Reaction, so a row for another event needs its
    // own branch.
    SAEffect* played = event == "PlayHit"       ? sound->PlayHit(c.text)
                       : event == "MonsterMove" ? sound->MonsterMove(c.text)
                       : event == "AtTable"     ? sound->AtTable(c.text)
                       : event == "IdleLoop"    ? sound->IdleLoop(c.text)
                                                : sound->Reaction(c.text);
    EXPECT_EQ(played, c.expected) << event << " " << c.text;
  }
  // Exact and case-sensitive: anything else plays nothing.
  for (const std::string& text : {std::string("A"), std::string("surprised"), std::string(""), std::string("hit ground")}) {
    EXPECT_EQ(sound->PlayHit(text), nullptr) << text;
    EXPECT_EQ(sound->AtTable(text), nullptr) << text;
  }
}

TEST_F(LabMonsterSoundTest, TransformationSoundAlwaysEndsWithTheTransformation) {
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->PlayTransformationSound("armgrow"), bank->MonsterTransformation.Get());
  EXPECT_EQ(sound->PlayTransformationSound("unknown"), bank->MonsterTransformation.Get());
}

TEST_F(LabMonsterSoundTest, HappyIdlePlaysAtMostOnceInFiveSeconds) {
  ASSERT_NE(sound, nullptr);
  Seconds(5.5f);
  EXPECT_EQ(sound->IdleLoop("happy"), bank->monsterIdleHappyLoop.Get());
  Seconds(2.0f);
  EXPECT_EQ(sound->IdleLoop("happy"), nullptr);
  // The refused call must not restart the wait: 2 + 3.5 = 5.5 s have passed since the last sound
  // that played, but only 3.5 s since the refusal.
  Seconds(3.5f);
  EXPECT_EQ(sound->IdleLoop("happy"), bank->monsterIdleHappyLoop.Get());
}

TEST_F(LabMonsterSoundTest, HitMomentEventAppliesTheOldestWaitingPotion) {
  ASSERT_NE(model, nullptr);
  // No check of lab is needed: model is set only when both lab and monster exist.
  zanthe::LabMixingController* mixing = lab->mixingController.Get();
  zanthe::LabMix mix;
  mix.Add(zanthe::LabFluidComponentType::Eye);
  mixing->PrepareMixResultOnMonster(mix);
  // The message goes to the model and not straight to the controller, so the applied mix proves
  // that the event reaches the queue.
  EXPECT_TRUE(model->SendMessage("ApplyMixResultOnMonsterEvent", std::string("")));
  EXPECT_EQ(mixing->GetPendingTransformations(), 0);
  EXPECT_EQ(mixing->GetLastAppliedMix().mix, mix.mix);
  EXPECT_TRUE(model->SendMessage("PlayHit", std::string("a")));
  EXPECT_TRUE(model->SendMessage("Wave"));
}

}  // namespace
