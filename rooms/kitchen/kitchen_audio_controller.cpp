/*
 * Works the kitchen's sound from the camera and the level transition. Each tick sets the music
 * filter and then renews or drops the body noise loop. The burp stands apart from the tick and
 * ties its camera shake to the length of the clip that was played.
 */
#include "rooms/kitchen/kitchen_audio_controller.h"

#include <cmath>

#include "core/save/achievements.h"
#include "core/level/level_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_rooms.h"

namespace zanthe {

void KitchenAudioController::Setup() {
  AudioController::Setup();
  if (Kitchen* kitchen = Kitchen::Current()) {
    _cameraController = dynamic_cast<CameraTargetController*>(kitchen->cameraController.Get());
  }
}

void KitchenAudioController::Tick() {
  AudioController::Tick();
  if (musicPlayer && levelManager) {
    // Follows the transition amount: 0.5 gives a cutoff of 0.05, and 0 brings it back to 0.
    musicPlayer->SetHighpassCutoff(TRANSITION_HIGHPASS * levelManager->GetTransitionAmount(), false);
  }
  PlayMonsterBodyNoiseSoundLoop();
}

void KitchenAudioController::PlayMonsterBodyNoiseSoundLoop() {
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  const engine::Camera* camera = engine::Camera::main();
  CameraTargetController* screens = _cameraController.Get();
  // The big monster's screen is target 1, so at least two targets are needed. Only height counts:
  // a camera 4 units above or below is level, one 5 units off is not.
  const bool level = bank != nullptr && camera != nullptr && screens != nullptr && screens->targets.size() > 1 &&
                     screens->targets[1].transform &&
                     std::abs(camera->transform()->position().y - screens->targets[1].transform->position().y) <
                         SCREEN_LEVEL_TOLERANCE;
  if (level) {
    // The current source is handed back in on each tick, so the call can carry on with it.
    _monsterBodyNoiseSource = AudioManager::PlayLoop(bank->bigMonsterBodyNoiseLoop.Get(), _monsterBodyNoiseSource, 0.0f);
  } else {
    _monsterBodyNoiseSource = SASourceHandle();
  }
}

void KitchenAudioController::PlayBlurp() {
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  if (bank == nullptr) return;
  SASourceHandle source = AudioManager::PlayEffect(bank->bigMonsterBlurp.Get(), 0.0f);
  // Granted before the checks below, so it does not depend on a source having been found.
  Achievements::SetAchievementCompleted(Achievements::AchievementsList::burpIo);
  SASource* played = source.Get();
  if (played == nullptr || !played->Source || played->Source->clip() == nullptr) return;
  if (Kitchen* kitchen = Kitchen::Current(); kitchen != nullptr && kitchen->cameraController) {
    kitchen->cameraController->ScreenShake(3.0f * played->Source->clip()->length(), 100.0f, 0.05f);
  }
}

}  // namespace zanthe
