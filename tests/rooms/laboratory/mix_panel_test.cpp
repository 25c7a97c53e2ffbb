// The symbol panel above the flask, driven by items entering the flask's mix.
#include "tests/rooms/laboratory/laboratory_scene.h"

using namespace zanthe;
using T = LabFluidComponentType;
using Symbol = MixPanel::PooledMixSymbol;

namespace {

// Drops items into the flask's mix and checks both the panel's symbols and the mix itself. A
// dropped item first flashes as the new ingredient and joins the row when its flash runs out or
// the next item arrives. Tests that need a settled row therefore wait after each drop, while tests
// of the flash run only a frame or two. The row is ordered oldest first, and symbol pointers are
// taken from it before a symbol is made to leave.
class MixPanelTest : public lab_test::LaboratoryScene {
 protected:
  void Drop(T type) { flask->MixItem(LabMixItem(type)); }
  // Each item flashes for the panel's flash time, then joins the row.
  void DropAndSettle(T type) {
    // The wait runs past the flash, so the item is already in the row when the next one drops.
    // Without it the next drop would cut the flash short.
    Drop(type);
    Seconds(panel->newIngredientFlashTime + 0.8f);
  }
};

TEST_F(MixPanelTest, ASixthItemTrashesTheOldestSymbolAndTheNextOneLosesItsPlus) {
  for (T t : {T::Salt, T::Eye, T::Flower, T::Pink, T::Cyan}) DropAndSettle(t);
  ASSERT_EQ(Row(), (std::vector<T>{T::Salt, T::Eye, T::Flower, T::Pink, T::Cyan}));
  // Both pointers are taken before the sixth drop, because the oldest can't be reached through the
  // row once it has left.
  Symbol* oldest = panel->activeIngredients().front();
  Symbol* next = *std::next(panel->activeIngredients().begin());
  EXPECT_FALSE(oldest->plusShown()) << "the oldest symbol has no plus of its own";
  EXPECT_TRUE(next->plusShown());

  Drop(T::Yellow);
  Frames(1);
  EXPECT_EQ(oldest->state(), Symbol::MixSymbolState::Disappearing);
  EXPECT_EQ(oldest->disappearMode(), Symbol::MixSymbolDisappearMode::Trash);
  EXPECT_TRUE(oldest->trashRenderer()->enabled()) << "the trash mark shows";
  Seconds(panel->newIngredientFlashTime + 0.8f);
  EXPECT_EQ(Row(), (std::vector<T>{T::Eye, T::Flower, T::Pink, T::Cyan, T::Yellow}));
  EXPECT_FALSE(next->plusShown()) << "the new oldest symbol's plus faded";
  // Six items went in and five remain, so the flask's mix drops its oldest along with the panel.
  EXPECT_EQ(flask->labMix.mix.size(), 5u);
}

TEST_F(MixPanelTest, ASecondItemEndsTheFirstFlashAtOnce) {
  Drop(T::Salt);
  Frames(2);
  EXPECT_TRUE(panel->isFlashingNewIngredient());
  EXPECT_TRUE(Row().empty());
  Drop(T::Eye);
  // No frame runs between the second drop and this check, so the first symbol has to join the row
  // within the drop itself.
  EXPECT_EQ(Row(), std::vector<T>{T::Salt}) << "the first symbol joined the row";
  EXPECT_TRUE(panel->isFlashingNewIngredient());
  EXPECT_EQ(panel->newIngredientType(), T::Eye);
  EXPECT_TRUE(panel->lightBulb->enabled());
  EXPECT_EQ(panel->lightBulb->sprite(), panel->lightBulbOn.Get());
}

TEST_F(MixPanelTest, FiveSymbolsAreCentredWithTheOldestRightmost) {
  for (T t : {T::Salt, T::Eye, T::Flower, T::Pink, T::Cyan}) DropAndSettle(t);
  Seconds(2.0f);
  const float centre = panel->initSymbolPosition->localPosition().x;
  std::vector<float> xs;
  for (const Symbol* s : panel->activeIngredients()) xs.push_back(s->transform()->localPosition().x);
  ASSERT_EQ(xs.size(), 5u);
  // Five symbols have four gaps, so ends 2.16 apart mean 0.54 per gap when evenly spaced.
  EXPECT_NEAR(xs.front() - centre, 1.08f, 1e-3f);
  EXPECT_NEAR(xs.back() - centre, -1.08f, 1e-3f);
  EXPECT_NEAR(xs[2] - centre, 0.0f, 1e-3f);
}

TEST_F(MixPanelTest, ALoadedFlaskMixShowsFourSymbolsAndFlashesTheFifth) {
  LabMix saved;
  for (T t : {T::Cyan, T::Cyan, T::Eye, T::Salt, T::Flower}) saved.Add(t);
  flask->LoadLabMix(saved);
  Frames(1);
  EXPECT_EQ(Row(), (std::vector<T>{T::Cyan, T::Cyan, T::Eye, T::Salt}));
  EXPECT_TRUE(panel->isFlashingNewIngredient());
  EXPECT_EQ(panel->newIngredientType(), T::Flower);
  Seconds(0.5f);
  EXPECT_NEAR(flask->GetNormalizedLiquidLevel(), 1.0f, 1e-5f) << "five items fill the flask";
}

TEST_F(MixPanelTest, DrainingDownwardsSlidesTheSymbolsOutOldestFirstAndSuctionTrashesThemTogether) {
  struct Case {
    DisappearDirectionEnum direction;
    Symbol::MixSymbolDisappearMode mode;
    bool staggered;
  };
  for (const Case& c : {Case{DisappearDirectionEnum::Downwards, Symbol::MixSymbolDisappearMode::Keep, true},
                        Case{DisappearDirectionEnum::Upwards, Symbol::MixSymbolDisappearMode::Trash, false}}) {
    for (T t : {T::Salt, T::Eye, T::Flower}) DropAndSettle(t);
    const std::vector<Symbol*> row(panel->activeIngredients().begin(), panel->activeIngredients().end());
    ASSERT_EQ(row.size(), 3u);
    // The mix is emptied directly, with no button or tube involved, so the direction alone decides
    // how the symbols leave.
    flask->labMix.Empty(c.direction);
    Frames(1);
    for (const Symbol* s : row) EXPECT_EQ(s->disappearMode(), c.mode);
    // After the disappear time less a frame the oldest is gone; with the stagger the newest is not.
    Seconds(panel->disappearTime - 0.02f);
    EXPECT_TRUE(row.front()->IsDead());
    EXPECT_EQ(!row.back()->IsDead(), c.staggered);
    Seconds(1.0f);
    EXPECT_TRUE(panel->activeIngredients().empty());
  }
}

}  // namespace
