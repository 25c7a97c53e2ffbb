// The mixer buttons, the balloon tube and the suction tube, pressed by a finger in the
// laboratory as the program loads it.
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/liquid_tube_connector.h"
#include "rooms/laboratory/mixing_button.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/shootable_pool.h"
#include "rooms/laboratory/suction_tube.h"
#include "tests/rooms/laboratory/laboratory_scene.h"

using namespace zanthe;
using T = LabFluidComponentType;
using engine::TouchPhase;

namespace {

class MixerBalloonTest : public lab_test::LaboratoryScene {
 protected:
  MixerBalloonTest() {
    mixer = lab->mixLiquidButton.Get();
    clear = lab->deleteLiquidButton.Get();
    tube = lab->liquidTube.Get();
    pool = lab->shootablePool.Get();
  }
  // A potion in the flask, as ingredients leave it: each item a fifth of the flask.
  void Pour(std::initializer_list<T> items) {
    for (T item : items) {
      Liquid liquid;
      liquid.componentType = item;
      liquid.color = engine::Color(1.0f, 0.4f, 0.7f, 1.0f);
      flask->MixItem(LabMixItem(item));
      flask->Fill(flask->liquidCapacity / 5.0f, &liquid, nullptr);
    }
  }
  void Tap(const MixingButton* button, int finger = 3) {
    const engine::Vector3 at = button->transform()->position();
    Touch(finger, TouchPhase::Began, at);
    Frames(3);
    Touch(finger, TouchPhase::Ended, at);
    Frames(1);
  }
  LiquidBalloon* Hanging() const { return tube->GetCurrentContrainerToFill(); }

  MixingButton* mixer = nullptr;
  MixingButton* clear = nullptr;
  LiquidTubeConnector* tube = nullptr;
  ShootablePool* pool = nullptr;
};

TEST_F(MixerBalloonTest, AMixerPressFillsTheHangingBalloonAndSendsItOntoTheRail) {
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(Hanging(), nullptr) << "a balloon hangs at the tube from the start";
  Pour({T::Eye, T::Pink});
  LiquidBalloon* balloon = Hanging();
  Tap(mixer);
  EXPECT_TRUE(mixer->IsPressed());
  Seconds(0.5f);
  EXPECT_GT(balloon->liquidLevel(), 0.0f);
  EXPECT_EQ(balloon->labMix.mix, (std::vector<T>{T::Eye, T::Pink}));
  Seconds(3.0f);
  EXPECT_FALSE(mixer->IsPressed());
  EXPECT_TRUE(flask->IsEmpty());
  EXPECT_TRUE(flask->labMix.mix.empty());
  ASSERT_EQ(pool->ActiveShootableCount(), 2) << "the filled balloon and a fresh one at the tube";
  ShootableLiquidObject* onRail = pool->activeShootables().front().Get();
  EXPECT_EQ(onRail->GetLiquidBalloon(), balloon);
  EXPECT_EQ(onRail->introductionState(), ShootableLiquidObject::IntroductionState::Idle);
  EXPECT_NE(Hanging(), balloon);
  EXPECT_TRUE(Logged("sound buttonMixerPress"));
  EXPECT_TRUE(Logged("sound buttonMixerRelease"));
  EXPECT_TRUE(Logged("sound balloonCompleted"));
}

}  // namespace
