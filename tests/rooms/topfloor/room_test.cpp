// The top floor itself: the step-advance button, the sky colours and the puzzle object's look
// for its disappearance.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics3d/box_collider.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"

using namespace topfloor_tests;
using engine::TouchPhase;

namespace {

// Room is made public again because the cases' arrange functions are lambdas outside the class and
// reach the room through a reference to the fixture.
class TopFloorRoomTest : public TopFloorFixture {
 public:
  using TopFloorFixture::Room;

  // The button: a box at the object's point on the screen (the centre), hit-tested through the
  // room's interface camera.
  static constexpr const char* kButton =
      R"(, {"id": 8, "name": "Button", "components": [{"type": "BoxCollider", "id": 81},
          {"type": "UiAnimationCurveButton", "id": 80, "ccCollider": {"ref": 81}}]})";

  // Component 80 in kButton is what the room's uiButton field refers to, so the two must keep the
  // same id.
  void LoadWithButton(const std::string& puzzleFields = "") { Load(puzzleFields, R"(, "uiButton": {"ref": 80})", kButton); }
  // Press and release are put in separate frames, so the room sees a whole tap. The default point
  // is the centre of the screen, where the button's box lies.
  void Press(float x = 500, float y = 500) {
    Touch(0, TouchPhase::Began, x, y);
    Frames(1);
    Touch(0, TouchPhase::Ended, x, y);
    Frames(1);
  }
  engine::GameObject* Button() const { return Room()->uiButton->gameObject(); }
};

// One situation for the button: arrange changes the loaded room, then the tap goes to (x, y). An
// expected step of 1 means the button advanced the puzzle, 0 that it did nothing.
struct ButtonCase {
  const char* name;
  std::function<void(TopFloorRoomTest&)> arrange;
  float x, y;
  int expectedStep;
};

TEST_F(TopFloorRoomTest, TheButtonAdvancesTheSelectedObjectOnlyWhenPressedWhereItIs) {
  const ButtonCase cases[] = {
      {"a press on the button", [](TopFloorRoomTest&) {}, 500, 500, 1},
      {"a press beside it", [](TopFloorRoomTest&) {}, 60, 60, 0},
      {"a switched-off button", [](TopFloorRoomTest& t) { t.Room()->uiButton->ccCollider->SetEnabled(false); }, 500,
       500, 0},
      {"a hidden button", [](TopFloorRoomTest& t) { t.Button()->SetActive(false); }, 500, 500, 0},
      {"no object selected",
       [](TopFloorRoomTest& t) {
         // The room keeps its selector; only the selection is emptied, so the button has nothing
         // to advance.
         dynamic_cast<StandInSelector*>(t.Room()->magicObjectSelector.Get())->selected = nullptr;
       },
       500, 500, 0},
  };
  for (const ButtonCase& c : cases) {
    // The room is loaded anew for every case, so a switched-off collider or an emptied selection
    // does not carry over into the next one.
    LoadWithButton();
    Puzzle()->StartSequence();
    // Runs after the sequence has started, so step 0 is active in every case and only the arranged
    // difference can stop the button.
    c.arrange(*this);
    // Cleared just before the tap, so the check for reported solves covers what the tap caused and
    // nothing from loading.
    sandbox.host().ClearCalls();
    Press(c.x, c.y);
    EXPECT_EQ(Puzzle()->GetCurrentSequenceIndex(), c.expectedStep) << c.name;
    EXPECT_TRUE(Solves().empty()) << c.name << ": a step the button completes is not reported";
  }
}

// With two steps the first tap goes from 0 to 1 and the second from 1 to -1, the finish, which is
// also saved in the record.
TEST_F(TopFloorRoomTest, TheButtonOnTheLastStepFinishesThePuzzleAndLeavesTheTouchUnclaimed) {
  LoadWithButton(R"(, "stepCount": 2)");
  Puzzle()->StartSequence();
  Journal().clear();
  Press();
  ASSERT_EQ(Puzzle()->GetCurrentSequenceIndex(), 1);
  // The same finger that worked the button also reaches the puzzle's steps as a touch start.
  // Exactly one entry is expected, as one tap must not start twice.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "start 0 at step 1"), 1) << "the puzzle below saw the press";
  Press();
  EXPECT_EQ(Puzzle()->GetCurrentSequenceIndex(), -1);
  EXPECT_TRUE(Record()->GetInfo(TopFloorMagicObjectType::TeaMachine)->isFinished);
}

// Sky: two colour sets whose gradients run from one colour at 0 to another at 1.
constexpr const char* kSky = R"({"id": 5, "name": "Sky", "components": [{"type": "topFloorBackgroundColor", "id": 43,
    "background": "materials/placeholder/topfloor_sky.mat.json", "nebulae": "materials/placeholder/topfloor_nebulae.mat.json",
    "stars": "materials/placeholder/topfloor_stars.mat.json",
    "windowFrame": "materials/placeholder/topfloor_window_frame.mat.json",
    "windowHalo": "materials/placeholder/topfloor_window_halo.mat.json",
    "colorSets": [
      {"setName": "dusk", "skyTop": {"colorKeys": [{"color": "#FF0000FF", "time": 0}, {"color": "#00FF00FF", "time": 1}]},
       "skyBottom": {"colorKeys": [{"color": "#0000FFFF", "time": 0}, {"color": "#FFFF00FF", "time": 1}]},
       "nebulae": {"colorKeys": [{"color": "#FF00FFFF", "time": 0}, {"color": "#00FFFFFF", "time": 1}]},
       "stars": {"colorKeys": [{"color": "#FFFFFFFF", "time": 0}, {"color": "#000000FF", "time": 1}]}},
      {"setName": "night", "skyTop": {"colorKeys": [{"color": "#101010FF", "time": 0}, {"color": "#202020FF", "time": 1}]},
       "skyBottom": {"colorKeys": [{"color": "#303030FF", "time": 0}, {"color": "#404040FF", "time": 1}]},
       "nebulae": {"colorKeys": [{"color": "#505050FF", "time": 0}, {"color": "#606060FF", "time": 1}]},
       "stars": {"colorKeys": [{"color": "#707070FF", "time": 0}, {"color": "#808080FF", "time": 1}]}}]}]})";

// The gradients are read only at 0 and 1, where the result is a key's own colour and needs no
// tolerance. Both halos take the colour of the sky's bottom, so their entries repeat the second
// one.
TEST_F(TopFloorRoomTest, TheSkyShowsTheGradientsEndsAndSwitchesSetsInOneFrame) {
  // Has to be set before Load, which builds the scene from it.
  skyObject = kSky;
  Load();
  topFloorBackgroundColor* bg = Room()->backgroundColor.Get();
  ASSERT_NE(bg, nullptr);
  struct Case {
    int set;
    float t;
    std::vector<std::string> colours;  // top, bottom, nebulae, stars, frame halo, window halo
  };
  // The third case changes from set 0 to set 1, and one frame must show the new colours without a
  // blend. The last asks for set 7 of two: it is held at set 1, so at time 0 the top is #101010FF.
  const Case cases[] = {
      {0, 0.0f, {"#FF0000FF", "#0000FFFF", "#FF00FFFF", "#FFFFFFFF", "#0000FFFF", "#0000FFFF"}},
      {0, 1.0f, {"#00FF00FF", "#FFFF00FF", "#00FFFFFF", "#000000FF", "#FFFF00FF", "#FFFF00FF"}},
      {1, 1.0f, {"#202020FF", "#404040FF", "#606060FF", "#808080FF", "#404040FF", "#404040FF"}},
      {7, 0.0f, {"#101010FF", "#303030FF", "#505050FF", "#707070FF", "#303030FF", "#303030FF"}},  // nearest set
  };
  for (const Case& c : cases) {
    bg->currentColorSet = c.set;
    bg->timeOfTheDay = c.t;
    Frames(1);
    const std::vector<std::string> seen = {
        Hex(bg->background->GetColor("_ColorTop")), Hex(bg->background->GetColor("_ColorBottom")),
        Hex(bg->nebulae->GetColor("_Color")),       Hex(bg->stars->GetColor("_Color")),
        Hex(bg->windowFrame->GetColor("_ColorHalo")), Hex(bg->windowHalo->GetColor("_Color"))};
    EXPECT_EQ(seen, c.colours) << "set " << c.set << " at " << c.t;
  }
}

// The curve returns its input, so the sky's time equals the puzzle's progress: step 0 of three
// gives 0 / 2 = 0 and step 1 gives 1 / 2 = 0.5.
TEST_F(TopFloorRoomTest, ThePuzzleMovesTheSkyTowardsItsStepAndSettlesWithinASecond) {
  skyObject = kSky;
  Load(R"(, "timeOfDayColorSet": 1, "timeOfDayProgressionCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})");
  Puzzle()->StartSequence();
  topFloorBackgroundColor* bg = Room()->backgroundColor.Get();
  EXPECT_EQ(bg->currentColorSet, 1);
  EXPECT_EQ(bg->timeOfTheDay, 0.0f);
  Puzzle()->steps[0]->SetState(TopFloorSequenceState::Completed);
  // One frame both changes the step and begins the easing, so the time must already have left 0
  // without having arrived.
  Frames(1);
  EXPECT_GT(bg->timeOfTheDay, 0.0f);
  EXPECT_LT(bg->timeOfTheDay, 0.5f) << "eased, not jumped";
  // Fifty frames of 0.02 s are the second named in the test.
  Frames(50);
  EXPECT_NEAR(bg->timeOfTheDay, 0.5f, 0.01f) << "step 1 of 3 is halfway along the curve";
}

// Disappearance: two renderers below the puzzle, one of them fading with it and one already off.
constexpr const char* kLookParts = R"(, "children": [
  {"id": 70, "name": "Shell", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/box.mesh.json"},
    {"type": "MeshRenderer", "id": 71, "materials": ["materials/placeholder/tea_machine.mat.json"]}]},
  {"id": 72, "name": "Spout", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/box.mesh.json"},
    {"type": "MeshRenderer", "id": 73, "materials": ["materials/placeholder/tea_machine.mat.json"]}]},
  {"id": 74, "name": "Lid", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/box.mesh.json"},
    {"type": "MeshRenderer", "id": 75, "enabled": false, "materials": ["materials/placeholder/tea_machine.mat.json"]}]}])";

// The three renderers cover the three cases: the shell is listed and fades, the spout is unlisted
// and gets hidden, and the lid was off from the start and must not be switched on by the restore.
TEST_F(TopFloorRoomTest, ShowingAndHidingTwiceRestoresEveryRendererEvenAfterTheListIsSetAgain) {
  Load(R"(, "disappearRenderers": [{"ref": 71}])", "", "", kLookParts);
  TopFloorMagicObject* puzzle = Puzzle();
  auto* shell = dynamic_cast<engine::Renderer*>(puzzle->disappearRenderers[0].Get());
  ASSERT_NE(shell, nullptr);
  // The argument true includes parts on inactive objects, so the count of three does not depend on
  // what is showing.
  auto renderers = puzzle->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
  ASSERT_EQ(renderers.size(), 3u);
  // All three parts use the same material asset. Fading it directly would change the others too,
  // which is why the shell must get a copy.
  engine::Material* shared = shell->sharedMaterial();
  // The second round would show a copy mistaken for the original material, or a spout remembered
  // as off, after the first restore.
  for (int round = 0; round < 2; ++round) {
    puzzle->SetMainMaterialsForDisappearance();
    EXPECT_NE(shell->sharedMaterial(), shared) << "round " << round << ": the shell fades on its own copy";
    EXPECT_EQ(shell->sharedMaterial()->renderQueue(), 2006);
    for (engine::Renderer* r : renderers) {
      if (r != shell) {
        EXPECT_FALSE(r->enabled()) << r->gameObject()->name();
      }
    }
    puzzle->ResetMainMaterials();
    EXPECT_EQ(shell->sharedMaterial(), shared);
    for (engine::Renderer* r : renderers) {
      EXPECT_EQ(r->enabled(), r->gameObject()->name() != "Lid") << "round " << round << " " << r->gameObject()->name();
    }
    // Sets the list again between the rounds, so the second showing starts from a list that is
    // already filled.
    puzzle->SetDisappearMaterials(std::vector<engine::Renderer*>{shell});  // as the knock cube does
    // The two are the spout and the lid, all but the fading shell; a repeated call must not append
    // them again.
    EXPECT_EQ(puzzle->disappearDisabledRenderers().size(), 2u) << "no renderer listed twice";
  }
}

// Nothing has been stored for a restore at this point. The reset must therefore neither clear a
// material nor switch on the lid, which is off in the scene.
TEST_F(TopFloorRoomTest, ResettingBeforeAnyDisappearanceLeavesTheLookAsItIs) {
  Load(R"(, "disappearRenderers": [{"ref": 71}])", "", "", kLookParts);
  auto renderers = Puzzle()->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
  std::vector<engine::Material*> before;
  for (engine::Renderer* r : renderers) before.push_back(r->sharedMaterial());
  Puzzle()->ResetMainMaterials();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    EXPECT_EQ(renderers[i]->sharedMaterial(), before[i]);
    EXPECT_EQ(renderers[i]->enabled(), renderers[i]->gameObject()->name() != "Lid");
  }
}

}  // namespace
