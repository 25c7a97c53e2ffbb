/*
 * Sets the frame pacing, has the host play a movie chosen for the screen, then loads the next
 * scene. Awake and Start prepare, and the coroutine begun in Start shows the movie. The
 * coroutine's end and a resume from pause can both reach LoadNextScene, where handedOver_ lets
 * only the first through.
 */
#include "rooms/frontend/intro_controller.h"

#include "devtools/log/log_handler.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/render/screen_clear.h"
#include "engine/scene/scene_manager.h"
#include "platform/facade.h"

namespace zanthe {

// Both sides must be large enough: 1920x1080 gets HD, 1280x844 falls to Med because the second
// height test is strict, and 1920x500 drops to Low.
std::string IntroController::ChooseIntroMovie(int width, int height) {
  if (height >= 1080 && width >= 1920) return "Zanthe_Intro_HD.mp4";
  if (height > 844 && width >= 1280) return "Zanthe_Intro_High.mp4";
  if (height >= 580 && width >= 960) return "Zanthe_Intro_Med.mp4";
  return "Zanthe_Intro_Low.mp4";
}

void IntroController::Awake() {
  engine::QualitySettings::SetVSyncCount(1);
  engine::Application::SetTargetFrameRate(60);
  engine::QualitySettings::SetAntiAliasing(0);
  engine::ScreenClear::ClearToWhite();
}

void IntroController::Start() {
  movie_ = ChooseIntroMovie(engine::Screen::width(), engine::Screen::height());
  _waitingForVideo = false;
  LogHandler::Init();
  StartRoutine(PlayMovieRoutine(), "PlayMovieRoutine");
}

engine::Routine IntroController::PlayMovieRoutine() {
  // Four frames finish before _waitingForVideo is set, so a resume during them does not skip the
  // movie.
  for (int i = 0; i < 4; ++i) co_await engine::WaitForEndOfFrame{};
  _waitingForVideo = true;
  engine::Debug::Log("IntroController: playing the intro movie '" + movie_ + "'");
  Facade::PlayIntroMovie(movie_);
  co_await engine::WaitForEndOfFrame{};
  LoadNextScene();
}

void IntroController::OnApplicationPause(bool paused) {
  if (!paused && _waitingForVideo) LoadNextScene();
}

void IntroController::LoadNextScene() {
  if (handedOver_) return;
  handedOver_ = true;
  if (!variantsCollection.empty()) engine::QualitySettings::WarmupAllShaders();
  Facade::OnApplicationStart();
  engine::GC::Collect();
  engine::ScreenClear::ClearToWhite();
  engine::Debug::Log("IntroController: loading '" + nextScene + "'");
  engine::SceneManager::LoadScene(nextScene);  // an unknown name is logged there
}

}  // namespace zanthe
