#pragma once
// A desktop-host aid for demo scenes: writes what the watched objects do to the journal, so a
// headless run shows a drag, a button press or a door opening without a screen. The game's own
// components stay silent.
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"

namespace engine {
class Runtime;
}
namespace zanthe {
class OpenCloseInteractible;
class SimpleLurker;
class SimplePlayInteractible;
class SimpleRotateInteractible;
class TapPotWithLid;
class TapPotWithObjects;
class BowlSpinOnTapDrag;
}

namespace app {

class DemoProbe : public engine::Behaviour {
  ENGINE_OBJECT(DemoProbe, engine::Behaviour)

 public:
  std::vector<engine::Handle<engine::GameObject>> watch;
  float moveStep = 1.0f;   // world units between two position lines
  float openStep = 0.25f;  // open amount between two door lines

  template <class V>
  void Visit(V& v) {
    v("watch", watch);
    v("moveStep", moveStep);
    v("openStep", openStep);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Watched {
    engine::Vector3 loggedPosition;
    engine::Handle<zanthe::OpenCloseInteractible> door;
    int loggedOpenStep = 0;
    // The props: what each did last, so that a line is written when it changes.
    engine::Handle<zanthe::SimplePlayInteractible> play;
    engine::Handle<zanthe::SimpleRotateInteractible> spin;
    engine::Handle<zanthe::TapPotWithLid> lidPot;
    engine::Handle<zanthe::TapPotWithObjects> stewPot;
    engine::Handle<zanthe::BowlSpinOnTapDrag> bowl;
    engine::Handle<zanthe::SimpleLurker> lurker;
    int loggedCount = 0;
    bool loggedMoving = false;
    int loggedState = -1;
  };
  void HookButton(engine::GameObject& g);
  void ReportMove(engine::GameObject& g, Watched& w);
  void ReportDoor(const engine::GameObject& g, Watched& w);
  void ReportProp(const engine::GameObject& g, Watched& w);
  void ReportSpin(const std::string& what, float speed, Watched& w);
  void ReportLurker(const engine::GameObject& g, Watched& w);

  std::vector<Watched> state_;
  std::vector<engine::Subscription> hooks_;  // the watched buttons' events, let go with the probe
};

// Adds a probe watching the named objects of the running scene; false, with the missing name in
// `error`, when one is not there.
bool WatchObjects(engine::Runtime& runtime, const std::vector<std::string>& names, std::string* error);

}  // namespace app
