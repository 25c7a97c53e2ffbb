// The laboratory's touch script, replayed as the program replays it: an eye from the jar and
// the pink vial end up in the flask, and the room shows and sounds it.
#include "tests/rooms/laboratory/laboratory_scene.h"

using namespace zanthe;
using T = LabFluidComponentType;

namespace {

using MixScriptTest = lab_test::LaboratoryScene;

TEST_F(MixScriptTest, TheScriptedEyeAndVialGrowTheMixColourTheLiquidAndFillThePanel) {
  ASSERT_TRUE(testing_support::PlayTouchScript(testing_support::SourcePath("assets/scripts/laboratory_mix.touches")));
  Seconds(4.5f);
  EXPECT_EQ(flask->labMix.mix, std::vector<T>{T::Eye});
  const engine::Color afterEye = flask->liquid.color;
  Seconds(4.5f);
  EXPECT_EQ(flask->labMix.mix, (std::vector<T>{T::Eye, T::Pink}));
  EXPECT_EQ(Row(), (std::vector<T>{T::Eye, T::Pink}));
  EXPECT_NE(flask->liquid.color, afterEye) << "the pink vial coloured the liquid";
  EXPECT_NEAR(flask->liquidLevel(), 0.2f + 0.5f, 1e-3f);
  for (const char* sound : {"ingredientJarEyesShot", "mixFlaskTapped", "ingredientJarEyesPutInMixingFlask",
                            "vialDragFromContainer", "vialPour"}) {
    EXPECT_TRUE(Logged(std::string("sound ") + sound)) << sound;
  }
}

}  // namespace
