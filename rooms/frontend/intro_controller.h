#pragma once
// The start-up scene's only behaviour: frame-rate and quality basics, the intro movie chosen by
// screen size and shown by the host, the platform library's start, then the title scene.
#include <string>

#include "engine/loop/routine.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class IntroController : public engine::Behaviour {
  ENGINE_OBJECT(IntroController, engine::Behaviour)

 public:
  std::string nextScene = "TitleScene";
  // A shader set to warm up before the hand-over; empty: none.
  std::string variantsCollection;
  bool _waitingForVideo = false;

  template <class V>
  void Visit(V& v) {
    v("nextScene", nextScene);
    v("variantsCollection", variantsCollection);
  }

  // The movie for a screen of that many pixels; first match wins.
  static std::string ChooseIntroMovie(int width, int height);
  // Switches the engine's own analytics off; the engine has none, so there is nothing to do.
  static void DisableEngineAnalytics() {}

  // Runs once: the resume after the movie and the routine's last step both ask for it.
  void LoadNextScene();
  const std::string& movie() const { return movie_; }
  bool handedOver() const { return handedOver_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine PlayMovieRoutine();

  std::string movie_;
  bool handedOver_ = false;
};

}  // namespace zanthe
