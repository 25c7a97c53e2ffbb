#pragma once
// The cube's small top floor with the tea machine in place of the cube, built from its template
// at the table's middle. Fingers are pressed, moved and lifted over world points; frames step a
// fixed clock.
#include <cmath>
#include <string>
#include <vector>

#include "rooms/topfloor_puzzles/topfloor_tea_machine.h"
#include "tests/rooms/topfloor_puzzles/cube_scene.h"

namespace cube_tests {

class TeaMachineScene : public CubeScene {
 protected:
  void LoadMachine(const std::string& overrides = "") {
    Build(R"({"id": 100, "name": "Tea Machine", "template": "templates/topfloor_tea_machine.template.json",
       "position": [0, 1.03, 6.5], "overrides": [)" + overrides + "]}");
  }
  TopFloorTeaMachine* Machine() const {
    for (TopFloorTeaMachine* m : runtime.FindObjectsOfType<TopFloorTeaMachine>(true)) return m;
    return nullptr;
  }
  TopFloorTeaMachineSection& Section(int i) const {
    return Machine()->insides.insideSections[static_cast<std::size_t>(i)];
  }
  void Start() {
    Machine()->StartSequence();
    Frames(1);
  }
  void Move(const engine::Vector3& world, int finger = 0) { Queue(world, finger, engine::TouchPhase::Moved); }
  // Moves the finger from `from` to `to` in even steps over `seconds`, one step a frame.
  void Slide(const engine::Vector3& from, const engine::Vector3& to, float seconds, int finger = 0) {
    const int n = std::max(1, static_cast<int>(seconds / kFrame + 0.5f));
    for (int i = 1; i <= n; ++i) {
      Move(engine::Vector3::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(n)), finger);
      Frames(1);
    }
  }
  // Grabs the closed top and pulls it up to `height` above the table over `seconds`.
  engine::Vector3 PullOpen(float height, float seconds, int finger = 0) {
    const engine::Vector3 grab = OnTable(0, 0.5f, 0);
    Press(grab, finger);
    Frames(1);
    Slide(grab, OnTable(0, height, 0), seconds, finger);
    return OnTable(0, height, 0);
  }
  // The world point on the front of section i's ring, `dx` to the side of its middle.
  engine::Vector3 OnSection(int i, float dx = 0.0f) const {
    const engine::Vector3 p = Section(i).mainPivot->position();
    return {p.x + dx, p.y, p.z};
  }
  // Slides a finger over section i so that it turns `degrees` by itself.
  void TurnSection(int i, float degrees, int finger = 1) {
    const float dx = -degrees * engine::Mathf::Deg2Rad * 0.5f;  // the ring's radius
    const engine::Vector3 from = OnSection(i, 0.0f);
    Press(from, finger);
    Frames(1);
    Slide(from, {from.x + dx, from.y, from.z}, 0.3f, finger);
    Release({from.x + dx, from.y, from.z}, finger);
    Frames(1);
  }
  // Opens the machine with finger 0, which keeps holding it at `height`, and waits for the
  // sections to show.
  engine::Vector3 OpenAndHold(float height = 3.2f) {
    const engine::Vector3 held = PullOpen(height, 2.0f);
    Seconds(0.5f);
    return held;
  }
  // Turns every section to face the camera, last in the coupling order first, so that no later
  // turn moves one already set.
  void AlignSections() {
    const std::vector<int> order = Machine()->unlockByDragSequence._affectanceList;
    for (auto it = order.rbegin(); it != order.rend(); ++it) TurnSection(*it, -Turn(*it));
  }
  // From a fresh machine to the pumping, finger 0 still holding the top up.
  engine::Vector3 OpenUnlockAndHold() {
    const engine::Vector3 held = OpenAndHold();
    AlignSections();
    Seconds(3.0f);  // the solve time, then the top settles back up
    return held;
  }
  float Turn(int i) const { return Section(i)._localRotation.y; }
  int Step() const { return Machine()->GetCurrentSequenceIndex(); }
};

}  // namespace cube_tests
