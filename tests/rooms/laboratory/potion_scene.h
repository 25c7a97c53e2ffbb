#pragma once
// The laboratory with its mixer: potions poured into the flask as ingredients leave them (a fifth
// of the flask each), buttons tapped by a finger, balloons made the way a player makes them.
#include <initializer_list>

#include "rooms/laboratory/liquid_tube_connector.h"
#include "rooms/laboratory/mixing_button.h"
#include "rooms/laboratory/shootable_pool.h"
#include "tests/rooms/laboratory/laboratory_scene.h"

namespace lab_test {

class PotionScene : public LaboratoryScene {
 protected:
  using T = zanthe::LabFluidComponentType;

  PotionScene() {
    mixer = lab->mixLiquidButton.Get();
    clear = lab->deleteLiquidButton.Get();
    tube = lab->liquidTube.Get();
    pool = lab->shootablePool.Get();
  }
  void Pour(std::initializer_list<T> items) {
    for (T item : items) {
      zanthe::Liquid liquid;
      liquid.componentType = item;
      liquid.color = engine::Color(1.0f, 0.4f, 0.7f, 1.0f);
      flask->MixItem(zanthe::LabMixItem(item));
      flask->Fill(flask->liquidCapacity / 5.0f, &liquid, nullptr);
    }
  }
  void Tap(const zanthe::MixingButton* button, int finger = 3) {
    const engine::Vector3 at = button->transform()->position();
    Touch(finger, engine::TouchPhase::Began, at);
    Frames(3);
    Touch(finger, engine::TouchPhase::Ended, at);
    Frames(1);
  }
  // A potion of `items` mixed and pressed into a balloon, which then rests on the rail.
  void MakeBalloon(std::initializer_list<T> items) {
    Pour(items);
    Tap(mixer);
    Seconds(3.5f);
  }

  zanthe::MixingButton* mixer = nullptr;
  zanthe::MixingButton* clear = nullptr;
  zanthe::LiquidTubeConnector* tube = nullptr;
  zanthe::ShootablePool* pool = nullptr;
};

}  // namespace lab_test
