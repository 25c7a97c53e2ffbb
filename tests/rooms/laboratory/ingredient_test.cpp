// Ingredients through the table as a player handles them: pulled from a container by a finger,
// dragged into the flask, bounced off a flask being drained, broken against the table.
#include "tests/rooms/laboratory/laboratory_scene.h"

using namespace zanthe;
using engine::TouchPhase;
using engine::Vector3;
using State = LabIngredient::StateEnum;

namespace {

class IngredientTest : public lab_test::LaboratoryScene {
 protected:
  // Returns null for an unknown container, while a slot out of range throws through at(). A slot
  // is refilled as soon as its ingredient is pulled, so tests must fetch the pointer before the
  // press to keep hold of the pulled one.
  LabIngredient* SlotIngredient(const std::string& kind, int slot) {
    LabIngredientContainer* c = Container(kind);
    return c != nullptr ? c->startingPositions.at(static_cast<std::size_t>(slot)).currentIngredient.Get() : nullptr;
  }
};

TEST_F(IngredientTest, AnEyeDraggedIntoTheFlaskIsMixedInAndTheJarIsRefilled) {
  LabIngredient* eye = SlotIngredient("Eye", 0);
  ASSERT_NE(eye, nullptr);
  Touch(0, TouchPhase::Began, eye->transform()->position());
  Frames(1);
  EXPECT_EQ(eye->state(), State::Dragging) << "the press pulled it and the dragger took it";
  // The same slot is asked again after one frame, and now answers with the replacement while `eye`
  // still points at the dragged ingredient.
  LabIngredient* refill = SlotIngredient("Eye", 0);
  ASSERT_NE(refill, nullptr);
  EXPECT_NE(refill, eye) << "the slot is refilled at once";
  EXPECT_EQ(refill->state(), State::Idle);
  EXPECT_EQ(Container("Eye")->pullers().size(), 1u);

  // The finger first lifts the eye above the flask and then lowers it straight down, with x and z
  // unchanged.
  const Vector3 high(0, 2.6f, 8.2f);
  MoveFinger(0, eye->transform()->position(), high, 30);
  MoveFinger(0, high, Vector3(0, 1.9f, 8.2f), 30);
  Touch(0, TouchPhase::Ended, Vector3(0, 1.9f, 8.2f));
  Seconds(2.0f);
  // The whole list is compared, so the refill or a second copy of the eye ending up in the mix
  // would fail here too.
  ASSERT_EQ(flask->labMix.mix, std::vector<LabFluidComponentType>{LabFluidComponentType::Eye});
  EXPECT_FALSE(eye->gameObject()->activeSelf()) << "mixed in and back in the pool";
  EXPECT_NEAR(flask->liquidLevel(), 0.2f * flask->liquidCapacity, 1e-4f) << "each ingredient adds a fifth";
  EXPECT_TRUE(Logged("sound ingredientJarEyesPutInMixingFlask"));
  EXPECT_TRUE(Logged("sound ingredientPutSmokeEffect"));
}

TEST_F(IngredientTest, TwoFingersOnOneContainerGetAPullerEachAndBothSlotsRefill) {
  LabIngredient* first = SlotIngredient("Salt", 0);
  LabIngredient* second = SlotIngredient("Salt", 1);
  ASSERT_TRUE(first && second);
  Touch(0, TouchPhase::Began, first->transform()->position());
  // Both presses are queued before the frame runs, so the container has to handle them in the same
  // update.
  Touch(1, TouchPhase::Began, second->transform()->position());
  Frames(1);
  EXPECT_EQ(first->state(), State::Dragging);
  EXPECT_EQ(second->state(), State::Dragging);
  // Each pull ends as the dragger takes over, so one puller serves both fingers in turn.
  EXPECT_EQ(Container("Salt")->pullers().size(), 1u);
  EXPECT_NE(SlotIngredient("Salt", 0), first);
  EXPECT_NE(SlotIngredient("Salt", 1), second);
}

TEST_F(IngredientTest, APressOnTheContainerBodyPullsTheIngredientOfASlot) {
  LabIngredientContainer* skull = Container("Salt");
  // Both ingredients are remembered beforehand, because the pulled one is replaced in its slot
  // within the frame.
  std::vector<LabIngredient*> before{SlotIngredient("Salt", 0), SlotIngredient("Salt", 1)};
  Touch(0, TouchPhase::Began, skull->interactionCollider->bounds().center + Vector3(0, -0.1f, 0));
  Frames(1);
  // Either slot may answer a press on the body, so the test counts the dragged ones instead of
  // naming one.
  const int pulled = static_cast<int>(std::count_if(before.begin(), before.end(), [](LabIngredient* i) {
    return i->state() == State::Dragging;
  }));
  EXPECT_EQ(pulled, 1);
}

TEST_F(IngredientTest, WhileTheFlaskIsDrainedAnIngredientBouncesOffAndIsRecycledLater) {
  // The drain below takes at most 120 * 0.001 = 0.12, so the flask never runs dry and every call
  // really removes liquid.
  flask->Fill(0.6f, nullptr, nullptr);
  LabIngredient* flower = SlotIngredient("Flower", 0);
  ASSERT_NE(flower, nullptr);
  Touch(0, TouchPhase::Began, flower->transform()->position());
  Frames(1);
  const Vector3 high(0, 2.6f, 8.2f);
  MoveFinger(0, flower->transform()->position(), high, 30);
  MoveFinger(0, high, Vector3(0, 2.0f, 8.2f), 20);
  // A drain removes liquid every frame: the flask cannot be filled meanwhile.
  Touch(0, TouchPhase::Ended, Vector3(0, 2.0f, 8.2f));
  for (int i = 0; i < 120 && flower->state() != State::BounceOffFlask; ++i) {
    // The removal comes before the frame, so whenever the flower arrives the flask has just lost
    // liquid and refuses it.
    flask->Empty(0.001f, DisappearDirectionEnum::Downwards);
    Frames(1);
  }
  EXPECT_EQ(flower->state(), State::BounceOffFlask);
  EXPECT_TRUE(flask->labMix.mix.empty());
  // The drain has stopped by now; the flower must leave play by itself.
  Seconds(6.0f);
  EXPECT_FALSE(flower->gameObject()->activeSelf()) << "a bounced ingredient does not fall for ever";
}

TEST_F(IngredientTest, AReleasedIngredientBreaksOnTheTableAndGoesBackToItsPool) {
  LabIngredient* salt = SlotIngredient("Salt", 0);
  ASSERT_NE(salt, nullptr);
  const Vector3 start = salt->transform()->position();
  Touch(0, TouchPhase::Began, start);
  Frames(1);
  // Slowly sideways, away from everything, then let go: it falls on the table.
  const Vector3 away(-1.8f, 1.9f, 8.2f);
  MoveFinger(0, start, away, 40);
  Seconds(0.5f);
  Touch(0, TouchPhase::Ended, away);
  Seconds(2.0f);
  EXPECT_FALSE(salt->gameObject()->activeSelf()) << "it burst on the table and went back to its pool";
  // A mixed ingredient also ends up inactive, so the empty mix is what tells breaking on the table
  // from landing in the flask.
  EXPECT_TRUE(flask->labMix.mix.empty());
}

}  // namespace
