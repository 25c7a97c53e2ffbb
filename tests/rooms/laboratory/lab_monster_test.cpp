// Potions applied to the laboratory monster in the loaded laboratory level: the queue, the
// analytics event, the achievements and counter, and a look that is the same for the same mix.
#include <algorithm>
#include <string>
#include <vector>

#include "core/game/game.h"
#include "core/save/achievements.h"
#include "core/save/application_data_manager.h"
#include "platform/tracking.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "tests/rooms/laboratory/laboratory_scene.h"

namespace {

using zanthe::Achievements;
using zanthe::LabMix;
using zanthe::LabMonsterBlendShapeEnum;
using Type = zanthe::LabFluidComponentType;
using List = Achievements::AchievementsList;

// Adds the items one at a time in the order given. The order counts where tests compare mix.mix,
// which is a list.
LabMix MixOf(std::initializer_list<Type> items) {
  LabMix mix;
  for (Type t : items) mix.Add(t);
  return mix;
}

// Everything a potion changes on the monster, as far as a test can read it.
struct Look {
  int colorSet = 0;
  const engine::Texture* texture = nullptr;
  LabMonsterBlendShapeEnum head = LabMonsterBlendShapeEnum::Normal;
  int arms = 0;
  // The defaulted comparison is exact, so the same mix has to give the very same float, not merely
  // a close one.
  float furScale = 0.0f;
  int furPiece = 0;
  // Bone names in the transformer's order; the same bones in another order make two looks unequal.
  std::vector<std::string> bones;
  bool operator==(const Look&) const = default;
};

// Throws potions at the loaded level's monster and reads back what they changed. The constructor
// reports a missing monster or controller but cannot stop the test, so tests assert mixing again
// before using it.
class LabMonsterTest : public lab_test::LaboratoryScene {
 protected:
  LabMonsterTest() {
    mixing = lab != nullptr ? lab->mixingController.Get() : nullptr;
    monster = lab != nullptr ? lab->labMonster.Get() : nullptr;
    if (mixing == nullptr || monster == nullptr) ADD_FAILURE() << "the laboratory has no monster or mixing controller";
    // Emptied after the level has loaded, so Events counts only what is sent from here on.
    zanthe::Tracking::ClearSentEvents();
  }

  // A balloon lands and the monster's hit animation reaches its moment.
  void Throw(const LabMix& mix) {
    // Preparing adds the mix to the queue and applying takes the oldest one, so the given mix is
    // shown only if nothing else is waiting.
    mixing->PrepareMixResultOnMonster(mix);
    mixing->ApplyMixResultOnMonster();
    Frames(2);
  }

  // Copies the values out, so a later potion does not change an earlier look. Only the first fur
  // is read; without one, scale and piece stay 0.
  Look Current() const {
    Look look;
    const zanthe::LabMonsterRenderer& r = *monster->monsterRenderer;
    look.colorSet = r.colorSet;
    look.texture = r.mainTexture.Get();
    look.head = r.blendShape;
    look.arms = r.armShapes;
    const auto& furs = monster->monsterAttachments->furs();
    if (!furs.empty()) {
      look.furScale = furs.front()->accessoryScale;
      look.furPiece = furs.front()->currentAccessory;
    }
    for (const auto& a : monster->monsterTransformer->affectedTransforms()) look.bones.push_back(a.transform->gameObject()->name());
    return look;
  }

  int Events(const std::string& name) const {
    const auto& sent = zanthe::Tracking::SentEvents();
    return static_cast<int>(std::count(sent.begin(), sent.end(), name));
  }

  zanthe::CharacterData& Player() { return zanthe::Game::Instance()->applicationDataManager->GetCharacterData(); }

  zanthe::LabMixingController* mixing = nullptr;
  zanthe::LabMonster* monster = nullptr;
};

TEST_F(LabMonsterTest, RoomLoadShowsTheSavedPotionWithoutEffects) {
  ASSERT_NE(mixing, nullptr);
  // The default saved potion is [Cyan, Cyan]: shown at load, with nothing sent or counted.
  EXPECT_EQ(mixing->GetLastAppliedMix().mix, (std::vector<Type>{Type::Cyan, Type::Cyan}));
  EXPECT_EQ(monster->monsterTransformer->lastAppliedPotionID, MixOf({Type::Cyan, Type::Cyan}).id());
  EXPECT_EQ(monster->monsterRenderer->blendShape, LabMonsterBlendShapeEnum::Square);
  EXPECT_GE(monster->monsterRenderer->colorSet, 10);
  EXPECT_EQ(Events("User Throwed Potion At Monster"), 0);
  EXPECT_EQ(Player().QuillomTransformations, 0);
}

TEST_F(LabMonsterTest, TheSameMixAlwaysGivesTheSameLook) {
  ASSERT_NE(mixing, nullptr);
  const std::vector<LabMix> mixes = {MixOf({Type::Pink, Type::Yellow}), MixOf({Type::Salt, Type::Eye, Type::Yellow}),
                                     MixOf({Type::Flower, Type::Pink, Type::Salt}), MixOf({Type::Cyan, Type::Salt})};
  std::vector<Look> first;
  // The first round records the looks, the second throws the same mixes again. Mix 0 follows the
  // saved potion in the first round and mix 3 in the second, so its look must not depend on the
  // potion shown before.
  for (const LabMix& mix : mixes) {
    Throw(mix);
    first.push_back(Current());
  }
  for (std::size_t i = 0; i < mixes.size(); ++i) {
    Throw(mixes[i]);
    EXPECT_EQ(Current(), first[i]) << "mix [" << mixes[i].ToString() << "]";
  }
  // Different mixes do not all look alike.
  EXPECT_FALSE(first[0] == first[1] && first[1] == first[2] && first[2] == first[3]);
}

TEST_F(LabMonsterTest, PotionChangesColourTextureHeadFurAndBones) {
  ASSERT_NE(mixing, nullptr);
  const Look before = Current();
  // Salt draws the fur; Eye clears the texture and grows the head bone; Flower the arm bones.
  Throw(MixOf({Type::Salt, Type::Eye, Type::Flower}));
  const Look after = Current();
  EXPECT_NE(after, before);
  EXPECT_EQ(after.texture, nullptr);
  // Either head is accepted here; that a given mix keeps to one look is checked by the test that
  // throws its mixes twice.
  EXPECT_TRUE(after.head == LabMonsterBlendShapeEnum::ZigZag || after.head == LabMonsterBlendShapeEnum::Triangle);
  EXPECT_GE(after.furScale, 0.5f);
  EXPECT_LE(after.furScale, 1.6f);
  EXPECT_NE(std::find(after.bones.begin(), after.bones.end(), "Head_JNT"), after.bones.end());
  EXPECT_NE(std::find(after.bones.begin(), after.bones.end(), "Arm_L_JNT"), after.bones.end());
  EXPECT_NE(std::find(after.bones.begin(), after.bones.end(), "Arm_R_JNT"), after.bones.end());
  Seconds(1.0f);
  const engine::Transform* head = monster->monsterReferences->headReference.Get();
  EXPECT_NEAR(head->localScale().x, 1.35f, 1e-3f);
}

TEST_F(LabMonsterTest, FurScaleZeroHidesAndALaterPotionShowsTheSameFurObject) {
  ASSERT_NE(mixing, nullptr);
  ASSERT_FALSE(monster->monsterAttachments->furs().empty());
  zanthe::MonsterFurCovering* fur = monster->monsterAttachments->furs().front().Get();
  // Kept for the address comparison below: hiding the fur switches off its renderer, while the
  // object has to survive for the next potion with fur.
  const engine::GameObject* built = fur->furObject();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name(), "Fur GameObject");
  // Five Flowers: the special recipe's fur scale is 0.
  Throw(MixOf({Type::Flower, Type::Flower, Type::Flower, Type::Flower, Type::Flower}));
  EXPECT_FALSE(fur->furRenderer()->enabled());
  Throw(MixOf({Type::Salt, Type::Salt}));
  EXPECT_TRUE(fur->furRenderer()->enabled());
  EXPECT_EQ(fur->furObject(), built);
  // The piece drawn for Salt lies in [0, 1] and is a valid piece of the two.
  EXPECT_GE(fur->currentAccessory, 0);
  EXPECT_LE(fur->currentAccessory, 1);
}

TEST_F(LabMonsterTest, BonesFollowTheModificationAndAreRestoredByTheNextPotion) {
  ASSERT_NE(mixing, nullptr);
  const engine::Transform* body = monster->monsterReferences->headReference->parent();
  ASSERT_NE(body, nullptr);
  // Five Flowers shrink the body bone only; the pattern never selects the monster itself.
  Throw(MixOf({Type::Flower, Type::Flower, Type::Flower, Type::Flower, Type::Flower}));
  Seconds(1.0f);
  EXPECT_NEAR(body->localScale().y, 0.6f, 1e-3f);
  // A shrink that also reached the root would change this 0.75 and scale the whole monster along
  // with the body.
  EXPECT_NEAR(monster->transform()->localScale().y, 0.75f, 1e-4f);
  // A potion without bone changes brings the pose back.
  Throw(MixOf({Type::Cyan}));
  // Read right after the two frames of Throw, without the second that the shrinking was given.
  EXPECT_NEAR(body->localScale().y, 1.0f, 1e-4f);
}

TEST_F(LabMonsterTest, QueueAppliesOldestFirstAndSendsOneEventEach) {
  ASSERT_NE(mixing, nullptr);
  const LabMix a = MixOf({Type::Pink});
  const LabMix b = MixOf({Type::Yellow, Type::Salt});
  mixing->PrepareMixResultOnMonster(a);
  mixing->PrepareMixResultOnMonster(b);
  // Preparing only queues. The count goes from 2 to 0 over the two calls below, with a applied
  // first and b second.
  EXPECT_EQ(mixing->GetPendingTransformations(), 2);
  mixing->ApplyMixResultOnMonster();
  EXPECT_EQ(mixing->GetLastAppliedMix().mix, a.mix);
  mixing->ApplyMixResultOnMonster();
  EXPECT_EQ(mixing->GetLastAppliedMix().mix, b.mix);
  EXPECT_EQ(mixing->GetPendingTransformations(), 0);
  // Nothing waits and nothing is pending: nothing happens.
  mixing->ApplyMixResultOnMonster();
  // Still 2 after the third call, so applying from an empty queue neither sends an event nor
  // raises the counter.
  EXPECT_EQ(Events("User Throwed Potion At Monster"), 2);
  EXPECT_EQ(Player().QuillomTransformations, 2);
}

TEST_F(LabMonsterTest, AchievementsFollowTheMix) {
  ASSERT_NE(mixing, nullptr);
  struct Case {
    std::initializer_list<Type> mix;
    bool tiny;
    bool five;
  };
  // Achievements stay completed from row to row, so the order matters: the last row expects tiny
  // because the five Flowers before it earned it. The first and last rows both have four items,
  // but only the last, with four different ones, completes potionFive.
  const Case cases[] = {
      {{Type::Eye, Type::Salt, Type::Flower, Type::Flower}, false, false},
      {{Type::Eye, Type::Salt, Type::Flower}, false, false},
      {{Type::Flower, Type::Flower, Type::Flower, Type::Flower, Type::Pink}, false, false},
      {{Type::Flower, Type::Flower, Type::Flower, Type::Flower, Type::Flower}, true, false},
      {{Type::Eye, Type::Salt, Type::Flower, Type::Cyan}, true, true},
  };
  for (const Case& c : cases) {
    Throw(MixOf(c.mix));
    EXPECT_EQ(Achievements::IsAchievementCompleted(List::quillomTiny), c.tiny) << MixOf(c.mix).ToString();
    EXPECT_EQ(Achievements::IsAchievementCompleted(List::potionFive), c.five) << MixOf(c.mix).ToString();
  }
}

TEST_F(LabMonsterTest, CounterStopsAtTwentyAndTheNextPotionUnlocks) {
  ASSERT_NE(mixing, nullptr);
  // Starts just under the limit. The first throw turns 19 into 20 without the achievement; the
  // second leaves 20 as it is and completes it.
  mixing->nrTransformations = 19;
  Throw(MixOf({Type::Pink}));
  EXPECT_EQ(Player().QuillomTransformations, 20);
  EXPECT_FALSE(Achievements::IsAchievementCompleted(List::quillomTwenty));
  Throw(MixOf({Type::Cyan}));
  EXPECT_TRUE(Achievements::IsAchievementCompleted(List::quillomTwenty));
  EXPECT_EQ(Player().QuillomTransformations, 20);
}

TEST_F(LabMonsterTest, SpecialRecipeReplacesEveryFluidContribution) {
  ASSERT_NE(mixing, nullptr);
  const auto special = mixing->GetLabMixResult(MixOf({Type::Flower, Type::Flower, Type::Flower, Type::Flower, Type::Flower}));
  EXPECT_EQ(special.renderingModification.headBlendShapes, 1 | 8);  // the base's Normal and the recipe's ZigZag
  EXPECT_EQ(special.transformModification.transformModifications.size(), 1u);
  // Four Flowers give 1 + 2 + 8 = 11 where five give 1 + 8 = 9. The 2 belongs to the ordinary
  // mixing, and its absence with five shows that the recipe replaces that result instead of adding
  // to it.
  const auto four = mixing->GetLabMixResult(MixOf({Type::Flower, Type::Flower, Type::Flower, Type::Flower}));
  EXPECT_EQ(four.renderingModification.headBlendShapes, 1 | 2 | 8);
  // The mask covers both types, so all three items match. The result is 0.6 and not 3 / 3 = 1, so
  // strength is not the matching share of the mix.
  EXPECT_FLOAT_EQ(zanthe::LabMixingController::GetStrength(MixOf({Type::Pink, Type::Salt, Type::Salt}),
                                                           static_cast<int>(Type::Pink) | static_cast<int>(Type::Salt)),
                  0.6f);
}

TEST_F(LabMonsterTest, TheShownPotionShotAgainGetsTheIndifferentReaction) {
  ASSERT_NE(mixing, nullptr);
  using Reaction = zanthe::LabMixAnimationModification::LabMonsterAnimationReactionEnum;
  Throw(MixOf({Type::Pink, Type::Pink}));
  // A longer all-Pink mix has the same identifier: the same potion.
  mixing->ApplyAnimationSetOnMonster(MixOf({Type::Pink, Type::Pink, Type::Pink}));
  // Neither mix is prepared or applied in between, so both reactions are chosen against the Pink
  // pair still shown.
  EXPECT_EQ(mixing->shotAnimation().reactionAnimation, Reaction::Indiferent);
  mixing->ApplyAnimationSetOnMonster(MixOf({Type::Flower}));
  EXPECT_EQ(mixing->shotAnimation().reactionAnimation, Reaction::Angry);
}

TEST_F(LabMonsterTest, SavedRecordKeepsTheLastAppliedPotion) {
  ASSERT_NE(mixing, nullptr);
  const LabMix mix = MixOf({Type::Yellow, Type::Eye});
  Throw(mix);
  // Read from the room's save record, not from the controller, and without leaving the room:
  // applying a potion has to write it there itself.
  EXPECT_EQ(lab->labSaveData->GetLastAppliedMix().mix, mix.mix);
}

}  // namespace
