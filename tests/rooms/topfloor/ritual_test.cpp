// The enter-room ritual: its clips' events land and lift the plates by number, a mask request
// for a type without its own pose takes the first, and the intro hands over to the selector
// when the clip ends.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_state.h"
#include "rooms/topfloor/topfloor_enter_room_ritual.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;

namespace {

using Target = TopFloorPlateTarget;

// Three plates; the ritual with its animation object (no clips: each test adds its own), one
// plate entry, a mask with two poses.
const char* kRitual = R"(,
  {"id": 100, "name": "Plates", "components": [{"type": "TopFloorPlateManager", "id": 101,
    "leftTraverlerPlate": {"ref": 111}, "rightTravelerPlate": {"ref": 112}, "playerPlate": {"ref": 113}}]},
  {"id": 110, "name": "Plate Left", "position": [-3, 0, 0], "components": [{"type": "TopFloorPlate", "id": 111, "plateTarget": "LeftTraveller", "hoveringRingPivot": {"ref": 114}}],
   "children": [{"id": 114, "name": "Left Ring"}]},
  {"id": 120, "name": "Plate Right", "position": [3, 0, 0], "components": [{"type": "TopFloorPlate", "id": 112, "plateTarget": "RightTraveller"}]},
  {"id": 130, "name": "Plate Player", "position": [0, -3, 0], "components": [{"type": "TopFloorPlate", "id": 113, "plateTarget": "Player"}]},
  {"id": 200, "name": "Ritual", "components": [{"type": "TopFloorEnterRoomRitual", "id": 201,
     "openingSequenceIntroAnimation": {"ref": 211}, "endRitualMagicObjectMaskTransform": {"ref": 230},
     "objectInfos": [{"animatedTransform": {"ref": 212}, "plateType": "LeftTraveller"}],
     "maskInfos": [{"maskConfiguration": {"ref": 241}, "magicObjectType": "FruitPot"},
                   {"maskConfiguration": {"ref": 242}, "magicObjectType": "TeaMachine"}]}],
   "children": [
     {"id": 210, "name": "Ritual Animation", "components": [{"type": "Animation", "id": 211, "playAutomatically": false},
        {"type": "TopFloorEnterRoomRitualAnimationEvents"}],
      "children": [{"id": 212, "name": "Left Ring Anim", "position": [-3, 2, 0]}]},
     {"id": 241, "name": "Pose A", "position": [0, 1, 0]},
     {"id": 242, "name": "Pose B", "position": [0, 2, 0]}]},
  {"id": 230, "name": "Mask", "children": [{"id": 231, "name": "Mask Shape"}]})";

// Adds the plates and the ritual to the selector's scene. Tests either skip the intro through
// LoadRitual and fire single animation events with PlayEvent, or load the scene themselves and let
// the opening clip run.
class RitualTest : public SelectorTest {
 protected:
  // The intro is skipped: the plates stay as the test sets them.
  void LoadRitual() {
    // Set before the load, so the room already finds the flag down when it sets up.
    Selector::_showIntro = false;
    // The refs 101 and 201 are the component ids of the plate manager and the ritual in kRitual;
    // the two texts must change together.
    LoadSelector(2, R"(, "plateManager": {"ref": 101}, "enterRoomRitual": {"ref": 201})", kRitual);
  }
  // The cast gives null if the room holds another kind of ritual, and the tests use the result
  // without checking it.
  TopFloorEnterRoomRitual* Ritual() const { return dynamic_cast<TopFloorEnterRoomRitual*>(Room()->enterRoomRitual.Get()); }
  engine::Animation* Clips() const { return Find<engine::Animation>("Ritual Animation"); }
  TopFloorPlate* Plate(Target t) const { return RoomPlateManager()->GetPlate(t); }
  // A clip of `length` seconds with one event at 0.1 s, played on the ritual's animation object.
  void PlayEvent(const std::string& name, const char* function, int number, float length = 0.5f) {
    clip = std::make_unique<engine::AnimationClip>(name);
    clip->SetLength(length);
    engine::AnimationEvent event;
    // The event lies inside the clip: the tests run 20 frames of 0.02 s, so 0.4 s, which passes
    // 0.1 s but not the default end at 0.5 s.
    event.time = 0.1f;
    event.functionName = function;
    event.argument = engine::AnimationEventArgument::Int;
    event.intParameter = number;
    clip->AddEvent(event);
    // The animation object may be inactive when the intro was skipped, so it is switched on before
    // the clip is added and played.
    Clips()->gameObject()->SetActive(true);
    Clips()->AddClip(clip.get(), name);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks and fails there as well.
    ASSERT_TRUE(Clips()->Play(name));
  }

  // The animation is handed a raw pointer, so the fixture keeps the clip alive while the frames
  // run.
  std::unique_ptr<engine::AnimationClip> clip;
};

// One event number and the plate it should reach: 0 is the player's, 1 the right traveller's and 2
// the left traveller's.
struct PlateCase {
  int number;
  Target landed;  // None: no plate lands
};

class PlateEvents : public RitualTest, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(PlateEvents, ALandingEventLandsThePlateOfItsNumberAndNoOther) {
  LoadRitual();
  // All rings are lifted first. Without this they would be down already and a landing could not be
  // told from no event at all.
  RoomPlateManager()->PlatesLifting(true);
  PlayEvent("landing", "PlateLanding", GetParam().number);
  Frames(20);
  for (Target t : {Target::Player, Target::RightTraveller, Target::LeftTraveller}) {
    SCOPED_TRACE(engine::EnumToString(t));
    // For a case of None the comparison is true for all three plates, so every ring has to stay in
    // the air.
    EXPECT_EQ(Plate(t)->ringInAir(), t != GetParam().landed);
  }
}

// The numbers 3 and -1 lie just outside the valid range on either side and must move no plate.
INSTANTIATE_TEST_SUITE_P(Ritual, PlateEvents,
                         ::testing::Values(PlateCase{0, Target::Player}, PlateCase{1, Target::RightTraveller},
                                           PlateCase{2, Target::LeftTraveller}, PlateCase{3, Target::None},
                                           PlateCase{-1, Target::None}));

// The counterpart of the landing test: the rings start down, so only the right traveller's may be
// up after event 1.
TEST_F(RitualTest, ALiftingEventLiftsOnlyThePlateOfItsNumber) {
  LoadRitual();
  PlayEvent("lifting", "PlateLifting", 1);
  Frames(20);
  EXPECT_TRUE(Plate(Target::RightTraveller)->ringInAir());
  EXPECT_FALSE(Plate(Target::Player)->ringInAir());
  EXPECT_FALSE(Plate(Target::LeftTraveller)->ringInAir());
}

TEST_F(RitualTest, AMaskForATypeWithoutItsOwnPoseTakesTheFirst) {
  LoadRitual();
  struct Case {
    TopFloorMagicObjectType type;
    float height;
  };
  // Pose A, the fruit pot's, is at height 1 and pose B, the tea machine's, at height 2. Cube and
  // None have no entry, so they get the first listed pose, height 1. The tea machine's 2 shows
  // that the lookup does not simply return the first entry each time.
  for (const Case& c : {Case{TopFloorMagicObjectType::TeaMachine, 2}, Case{TopFloorMagicObjectType::FruitPot, 1},
                        Case{TopFloorMagicObjectType::Cube, 1}, Case{TopFloorMagicObjectType::None, 1}}) {
    SCOPED_TRACE(engine::EnumToString(c.type));
    const TopFloorEnterRoomRitual::MaskInfo* info = Ritual()->GetMaskInfo(c.type);
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->maskConfiguration.Get()->localPosition().y, c.height);
  }
}

// Loads the scene by hand because LoadRitual would switch the intro off.
TEST_F(RitualTest, TheIntroKeepsTheSelectorAwayUntilItsClipEndsAndTheRingsFollowTheClip) {
  Lobby::hasVisitedLobby = false;
  engine::Random::InitState(2);
  const std::string path = (sandbox.dataDir() / "ritual.scene.json").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the scene is loaded from it.
  std::ofstream(path) << SelectorScene(R"(, "plateManager": {"ref": 101}, "enterRoomRitual": {"ref": 201})", kRitual);
  // The opening clip is added before the room sets up, as the scene's clips are.
  clip = std::make_unique<engine::AnimationClip>("opening_sequence");
  clip->SetLength(1.0f);
  // The height falls evenly from 2 at the start to 0 after one second, which gives 2 - 2t at time
  // t.
  clip->SetCurve("Left Ring Anim", "Transform", "localPosition.y", engine::AnimationCurve::Linear(0, 2, 1, 0));
  ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "ritual-test"), "");
  Clips()->AddClip(clip.get(), "opening_sequence");
  Frames(3);
  ASSERT_EQ(Ritual()->state(), TopFloorEnterRoomRitual::State::Opening);
  EXPECT_FALSE(Sel()->gameObject()->activeSelf());
  EXPECT_TRUE(Plate(Target::Player)->ringInAir()) << "the plates start lifted";
  Frames(30);
  EXPECT_EQ(Sel()->state(), TopFloorMagicObjectSelector::State::Intro);
  const float t = Clips()->GetState("opening_sequence")->time();
  // These bounds keep the sample away from both ends of the clip, where a ring that merely rests
  // at its start or end height could pass the check below.
  ASSERT_GT(t, 0.2f);
  ASSERT_LT(t, 0.8f);
  // The ring's own place is at height 0, so it can only get here by following the clip. At t =
  // 0.6, for example, 0.8 is expected; the tolerance of 0.05 allows for about one frame of
  // movement.
  EXPECT_NEAR(Find<engine::Transform>("Left Ring")->position().y, 2.0f - 2.0f * t, 0.05f) << "the ring follows the clip";
  // With the 33 frames before, this makes about 1.46 s, past the end of the one-second clip.
  Frames(40);
  EXPECT_EQ(Ritual()->state(), TopFloorEnterRoomRitual::State::None);
  EXPECT_TRUE(Sel()->gameObject()->activeSelf());
  EXPECT_EQ(Sel()->state(), TopFloorMagicObjectSelector::State::Selecting);
  EXPECT_FALSE(Selector::_showIntro);
}

// The ritual's scene with a shadow manager and an animated pivot for the selector's entry.
std::string RitualWithShadows() {
  // Works on a copy, so the other tests keep the plain scene. If a searched text is no longer in
  // kRitual, find returns npos and replace throws, so an edit there cannot silently drop these
  // additions.
  std::string ritual = kRitual;
  const std::string infos = R"("plateType": "LeftTraveller"})";
  // The new entry is keyed by an object type instead of a plate, which is how the selector's pivot
  // is told from the plates' rings.
  ritual.replace(ritual.find(infos), infos.size(), infos + R"(, {"animatedTransform": {"ref": 213}, "magicObjectType": "TeaMachine"})");
  const std::string child = R"({"id": 212, "name": "Left Ring Anim", "position": [-3, 2, 0]})";
  ritual.replace(ritual.find(child), child.size(), child + R"(, {"id": 213, "name": "Selector Anim", "position": [1, 3, 0]})");
  return ritual + R"(,{"id": 96, "name": "Shadows", "components": [{"type": "ShadowManager"}]})";
}

TEST_F(RitualTest, TheIntroGivesTheSelectorsAnimatedPivotAShadowAndLetsItGoAtTheEnd) {
  Lobby::hasVisitedLobby = false;
  engine::Random::InitState(2);
  const std::string path = (sandbox.dataDir() / "ritual.scene.json").string();
  std::ofstream(path) << SelectorScene(R"(, "plateManager": {"ref": 101}, "enterRoomRitual": {"ref": 201})", RitualWithShadows());
  clip = std::make_unique<engine::AnimationClip>("opening_sequence");
  // The clip has no curves, so the pivot stays at (1, 3, 0) and the shadow's x can be compared
  // with exactly 1.
  clip->SetLength(1.0f);
  ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "ritual-test"), "");
  Clips()->AddClip(clip.get(), "opening_sequence");
  Frames(10);
  ASSERT_EQ(Ritual()->state(), TopFloorEnterRoomRitual::State::Opening);
  ShadowManager::Shadow* shadow = Ritual()->shadow();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->target.Get(), Find<engine::Transform>("Selector Anim")->gameObject());
  EXPECT_NEAR(shadow->transform->position().y, -4.0f, 1e-4f) << "at the table's height";
  EXPECT_NEAR(shadow->transform->position().x, 1.0f, 1e-4f);
  EXPECT_EQ(Sel()->shadow(), nullptr) << "the selector is away while the intro plays";
  // Seventy frames in all, about 1.4 s, so the one-second intro is over and the shadow has passed
  // from the ritual to the selector.
  Frames(60);
  ASSERT_EQ(Ritual()->state(), TopFloorEnterRoomRitual::State::None);
  EXPECT_EQ(Ritual()->shadow(), nullptr);
  ASSERT_NE(Sel()->shadow(), nullptr);
  EXPECT_EQ(Sel()->shadow()->target.Get(), Sel()->gameObject());
}

}  // namespace
