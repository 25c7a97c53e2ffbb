// The feast table: plates that find and show their items, items eaten on a timer or by taps,
// glasses that fill only upright, and travellers that react only when free to.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/loop/runtime_inl.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_glass.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"

using namespace topfloor_tests;
using engine::TouchPhase;
using State = TopFloorPlate::State;
using Halo = TopFloorPlate::Halo;

namespace {

// Three plates side by side at y 0 (left traveller, right traveller, player), a food piece on
// layer 12 above the first and a glass off the plates; a traveller in front of the camera. The
// table faces the camera, so that a finger drags a glass across its face.
const char* kTable = R"(,
  {"id": 100, "name": "Plates", "components": [{"type": "TopFloorPlateManager", "id": 101,
    "leftTraverlerPlate": {"ref": 111}, "rightTravelerPlate": {"ref": 112}, "playerPlate": {"ref": 113},
    "waitingToAccepted": {"time": 1.0}, "inActive": "#FFFFFF00",
    "inActiveToWaiting": {"time": 0.5, "small": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      "big": {"keys": [{"time": 0, "value": 0}]},
      "gradiant": {"colorKeys": [{"color": "#FF0000FF", "time": 0}, {"color": "#00FF00FF", "time": 1}],
                   "alphaKeys": [{"alpha": 0, "time": 0}, {"alpha": 1, "time": 1}]}}}]},
  {"id": 110, "name": "Plate Left", "position": [-3, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]},
    {"type": "TopFloorPlate", "id": 111, "plateTarget": "LeftTraveller",
     "plateObjectInfos": [{"eatingPivot": {"ref": 150}, "objectType": "Fruit"}]}]},
  {"id": 120, "name": "Plate Right", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]},
    {"type": "TopFloorPlate", "id": 112, "plateTarget": "RightTraveller", "haloSmallRenderer": {"ref": 122},
     "haloBigRenderer": {"ref": 124}}],
    "children": [{"id": 121, "name": "Halo Small", "components": [{"type": "MeshRenderer", "id": 122, "materials": ["materials/placeholder/traveller.mat.json"]}]},
                 {"id": 123, "name": "Halo Big", "components": [{"type": "MeshRenderer", "id": 124, "materials": ["materials/placeholder/traveller.mat.json"]}]}]},
  {"id": 130, "name": "Plate Player", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]},
    {"type": "TopFloorPlate", "id": 113, "plateTarget": "Player",
     "plateObjectInfos": [{"eatingPivot": {"ref": 151}, "objectType": "Glass"}]}]},
  {"id": 150, "name": "Eating Point", "position": [-3, 2, 0], "components": []},
  {"id": 151, "name": "Player Point", "position": [0, 0, -2], "components": []},
  {"id": 140, "name": "Food", "position": [-3, 0.3, 0], "layer": 12, "components": [
    {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
    {"type": "TopFloorCubeFood", "id": 141, "eatingSequence": {"graphicsPivot": {"ref": 142},
      "raiseUpCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}, "triggerEatingParticlesTime": 2}}],
    "children": [{"id": 142, "name": "Food Graphics", "components": []}]},
  {"id": 160, "name": "Glass", "position": [5, 5, 0], "layer": 13, "components": [
    {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
    {"type": "TopFloorGlass", "id": 161, "liquid": {"liquidTransform": {"ref": 163}},
     "pickUpCurve": {"keys": [{"time": 0, "value": 0.5}]},
     "drinkingSequence": {"graphicsPivot": {"ref": 162}, "raiseUpCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}}}],
    "children": [{"id": 162, "name": "Glass Graphics", "components": []}, {"id": 163, "name": "Tea", "components": []}]},
  {"id": 170, "name": "Glasses", "components": [{"type": "TopFloorGlassManager", "id": 171,
    "glasses": [{"glass": {"ref": 161}, "fillsNeeded": 3}]}]},
  {"id": 190, "name": "Table", "rotation": {"euler": [-90, 0, 0]}, "components": []},
  {"id": 195, "name": "Eating Particles", "components": [{"type": "ParticleSystem", "id": 196, "main": {"playOnAwake": false}}]},
  {"id": 180, "name": "Traveller", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
    {"type": "Animator", "id": 182, "controller": "animations/traveller.controller.json"},
    {"type": "TopFloorMonster", "id": 181, "plateTarget": "LeftTraveller", "monsterAnimator": {"animator": {"ref": 182}}}]})";

// Wires the objects of kTable into the room. The particle system given here serves the travellers'
// plates, which each end up with one of their own.
const char* kRoom = R"(, "plateManager": {"ref": 101}, "glassManager": {"ref": 171}, "tableTransform": {"ref": 190},
  "particlesHub": {"travellerEatingParticles": {"ref": 196}})";

// Loads the feast table and records the log lines, because sounds, bites and landings are checked
// through what the code logs. Plate indices follow the manager's fields: 0 is the left traveller,
// 1 the right traveller and 2 the player.
class TableTest : public TopFloorFixture {
 protected:
  TableTest() {
    // The callback holds a pointer to this fixture and appends to its log, so the subscription
    // must not outlive the object; the destructor ends it before the members go.
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { log.push_back(m.message); });
  }
  ~TableTest() override { engine::Debug::Unsubscribe(logId); }

  void LoadTable() { Load("", kRoom, kTable); }
  TopFloorPlateManager* Plates() const { return dynamic_cast<TopFloorPlateManager*>(Room()->plateManager.Get()); }
  TopFloorPlate* Plate(int i) const { return Plates()->PlateAt(i); }
  // Counts lines equal to the whole text, not lines containing it, so "Food bite 1" would not be
  // met by a longer message.
  int Count(const std::string& text) const { return static_cast<int>(std::count(log.begin(), log.end(), text)); }
  // Press and release fall in separate frames, so a tap takes two frames of the clock.
  void Tap(float x, float y) {
    Touch(0, TouchPhase::Began, x, y);
    Frames(1);
    Touch(0, TouchPhase::Ended, x, y);
    Frames(1);
  }

  std::vector<std::string> log;
  engine::Debug::ListenerId logId = 0;
};

using PlateStep = void (*)(TopFloorPlate&, ITopFloorPlateObject*);
// One transition to check: `from` puts the plate into its starting state and `to` makes the change
// whose halo and sound are expected.
struct HaloCase {
  const char* name;
  PlateStep from;
  PlateStep to;
  Halo halo;
  const char* sound;  // none when empty
};
// The four steps share one signature so that a case can hold any of them as a plain function
// pointer; those that need no item ignore it.
void Idle(TopFloorPlate&, ITopFloorPlateObject*) {}
void Waiting(TopFloorPlate& p, ITopFloorPlateObject*) { p.SetWaitingForObjects(true); }
void Served(TopFloorPlate& p, ITopFloorPlateObject* item) { p.SetPlateObjectForConsumptionDebug(item); }
void Feast(TopFloorPlate& p, ITopFloorPlateObject*) { p.StartEndSequence(); }

class HaloTest : public TableTest, public ::testing::WithParamInterface<HaloCase> {};

// The log is cleared between the two steps, so a sound played on the way into the starting state
// is not counted for the change under test.
TEST_P(HaloTest, EachStateChangePlaysItsHaloAndStartSound) {
  const HaloCase& c = GetParam();
  LoadTable();
  TopFloorPlate& plate = *Plate(1);  // nothing stands on it
  auto* glass = Find<TopFloorGlass>("Glass");
  c.from(plate, glass);
  Frames(40);  // any first transition has ended
  log.clear();
  c.to(plate, glass);
  Frames(1);
  EXPECT_EQ(plate.halo(), c.halo);
  // Counts the sounds of all plate effects and not only the expected one, so an extra or a wrong
  // sound fails the case too.
  const auto sounds = std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("sound plate_") != std::string::npos; });
  EXPECT_EQ(sounds, *c.sound != '\0' ? 1 : 0);
  if (*c.sound != '\0') {
    EXPECT_EQ(Count(c.sound), 1);
  }
}

const char* kPlacementSound = "topfloor: sound plate_activateDueToWaitingForObjectPlacementEffect";
// The same placement sound belongs to being served and to leaving the served state for the feast;
// the changes into and out of plain waiting are silent.
INSTANTIATE_TEST_SUITE_P(Plates, HaloTest,
                         ::testing::Values(HaloCase{"NoneToWaiting", Idle, Waiting, Halo::InActiveToWaiting, ""},
                                           HaloCase{"NoneToServed", Idle, Served, Halo::InActiveToAccepted, kPlacementSound},
                                           HaloCase{"WaitingToFeast", Waiting, Feast, Halo::WaitingToInActive, ""},
                                           HaloCase{"ServedToFeast", Served, Feast, Halo::AcceptedToInActive, kPlacementSound}),
                         [](const ::testing::TestParamInfo<HaloCase>& info) { return std::string(info.param.name); });

// The transition's curves pick a place on its gradient. The small halo's curve climbs from 0 to 1
// and so runs from clear red to solid green, while the big one's stays at 0, where alpha is 0, and
// is never drawn.
TEST_F(TableTest, TheHalosTakeTheirTransitionsColoursAndShowOnlyWhileVisible) {
  LoadTable();
  auto* small = Find<engine::MeshRenderer>("Halo Small");
  auto* big = Find<engine::MeshRenderer>("Halo Big");
  auto tint = [](engine::MeshRenderer* r) { return r->material()->GetColor(engine::Shader::PropertyToID("_TintColor")); };
  EXPECT_EQ(Hex(tint(small)), "#FFFFFF00") << "an idle plate's colour";
  EXPECT_FALSE(small->enabled());
  EXPECT_FALSE(big->enabled());
  Plate(1)->SetWaitingForObjects(true);  // nothing on it: idle to waiting, 0.5 s
  // 13 frames are 0.26 s of the 0.5 s transition, so the gradient is read near 0.52: red about
  // 0.48, green and alpha about 0.52. Red and green add up to 1 anywhere on this gradient, and
  // alpha equals green.
  Frames(13);                            // about half way
  const engine::Color half = tint(small);
  EXPECT_NEAR(half.r + half.g, 1.0f, 1e-3f) << "between red and green";
  EXPECT_NEAR(half.g, 0.5f, 0.06f);
  EXPECT_NEAR(half.a, half.g, 1e-3f);
  EXPECT_TRUE(small->enabled());
  EXPECT_FALSE(big->enabled()) << "its curve stays at the gradient's clear end";
  Frames(40);
  const engine::Color reached = tint(small);
  EXPECT_GT(reached.g, 0.98f);
  Frames(20);
  EXPECT_EQ(Hex(tint(small)), Hex(reached)) << "a waiting plate keeps the colour it reached";
  // The way back ends at the idle colour, whose alpha is 0, and a halo that cannot be seen has its
  // renderer switched off.
  Plate(1)->SetWaitingForObjects(false);
  Frames(40);  // the way back has ended
  EXPECT_EQ(Hex(tint(small)), "#FFFFFF00");
  EXPECT_FALSE(small->enabled());
}

// Only the left plate has food above it, so only its crumbs may play. The plate must be waiting
// for a frame before the feast starts, because that is when it searches for its item.
TEST_F(TableTest, ATravellersCrumbsFollowItsFoodAndStopTwoAndAHalfSecondsAfterTheFeast) {
  LoadTable();
  EXPECT_EQ(Plate(2)->eatingParticles(), nullptr) << "the player eats without crumbs";
  engine::ParticleSystem* crumbs = Plate(0)->eatingParticles();
  ASSERT_NE(crumbs, nullptr);
  EXPECT_NE(crumbs, Plate(1)->eatingParticles()) << "each traveller's plate has its own";
  EXPECT_FALSE(crumbs->gameObject()->activeSelf());
  Plate(0)->SetWaitingForObjects(true);
  Frames(1);
  Plates()->StartEndSequence();
  Plates()->StartEating();
  Frames(55);
  EXPECT_TRUE(crumbs->isPlaying());
  EXPECT_FALSE(Plate(1)->eatingParticles()->isPlaying()) << "nothing to eat there";
  // The crumbs are compared with the food's graphics child and not with its root, since the eating
  // sequence is given that child as its pivot.
  const engine::Vector3 food = Find<engine::Transform>("Food Graphics")->position();
  EXPECT_LT(engine::Vector3::Distance(crumbs->transform()->position(), food), 1e-4f);
  Plates()->StopEating();
  // 120 frames are 2.4 s after the stop, just short of the 2.5 s; the next 10 bring it to 2.6 s.
  Frames(120);
  EXPECT_TRUE(crumbs->isPlaying());
  Frames(10);
  EXPECT_FALSE(crumbs->isPlaying());
}

TEST_F(TableTest, AnItemTakenOffAtThirtyPercentReversesFromSeventy) {
  LoadTable();
  TopFloorPlate& plate = *Plate(0);
  engine::GameObject* food = Find<TopFloorFoodBase>("Food")->gameObject();
  // Switched off, the food cannot be found, so the plate settles into waiting first. 30 frames,
  // 0.6 s, outlast the 0.5 s change to waiting.
  food->SetActive(false);
  plate.SetWaitingForObjects(true);
  Frames(30);
  food->SetActive(true);
  Frames(1);  // found: waiting to accepted, 1 s long
  ASSERT_EQ(plate.state(), State::ReceivedObjectAndWaitingForConsumption);
  Frames(15);  // 0.3 s
  const float forward = plate.haloAnimTime();
  food->SetActive(false);
  Frames(1);
  EXPECT_EQ(plate.state(), State::WaitingForObject);
  EXPECT_EQ(plate.halo(), Halo::AcceptedToWaiting);
  // The reversed transition starts at one minus the time reached, so that the halo does not jump,
  // and it has already advanced by this frame: 0.3 forward gives 0.7 + 0.02 = 0.72.
  EXPECT_NEAR(plate.haloAnimTime(), 1.0f - forward + kFrame, 1e-4f);
  EXPECT_NEAR(forward, 0.3f, 0.03f);
}

// The glass stands at (5, 5, 0), far from the right plate at (3, 0, 0), so a plate that searched
// again would lose it. Neither position of the switch may start such a search.
TEST_F(TableTest, AServedPlateKeepsItsItemWhateverTheWaitingSwitch) {
  LoadTable();
  TopFloorPlate& plate = *Plate(1);
  auto* glass = Find<TopFloorGlass>("Glass");
  plate.SetPlateObjectForConsumptionDebug(glass);
  for (bool waiting : {true, false}) {
    plate.SetWaitingForObjects(waiting);
    Frames(2);
    EXPECT_EQ(plate.state(), State::RecievedDebug);
    EXPECT_EQ(plate.GetPlateObject(), glass);
  }
}

// Three plates must hold items that are ready, and the glass is ready only while it is filled. The
// one piece of food in the scene is served to both travellers' plates.
TEST_F(TableTest, PlatesAreReadyOnlyAfterTwoUnbrokenSecondsOfThreeItems) {
  LoadTable();
  auto* food = Find<TopFloorFoodBase>("Food");
  auto* glass = Find<TopFloorGlass>("Glass");
  glass->FillCompletely();
  Plate(0)->SetPlateObjectForConsumptionDebug(food);
  Plate(1)->SetPlateObjectForConsumptionDebug(food);
  Frames(150);
  EXPECT_FALSE(Plates()->ArePlatesReady()) << "two plates are not three";
  Plate(2)->SetPlateObjectForConsumptionDebug(glass);
  Frames(100);  // exactly 2 s
  // At exactly 2 s the plates are not ready yet; two more frames, 2.04 s, carry them over.
  EXPECT_FALSE(Plates()->ArePlatesReady());
  Frames(2);
  EXPECT_TRUE(Plates()->ArePlatesReady());
  glass->liquid.Empty();  // one frame with an unready item restarts the count
  Frames(1);
  glass->FillCompletely();
  // One second after the gap. A count that had merely paused would be past 2 s by now, so the
  // false result shows that it began again from zero.
  Frames(50);
  EXPECT_FALSE(Plates()->ArePlatesReady());
}

TEST_F(TableTest, APointBesideEveryPlateIsReturnedUnchanged) {
  LoadTable();
  // In line with the player's plate in x but 9 away in z, so it is over none of them. The
  // components are compared exactly because the point has to come back untouched, height included.
  const engine::Vector3 beside{0, 7, 9};
  const engine::Vector3 got = Plates()->GetPlateAt(beside, 0.2f);
  EXPECT_EQ(got.x, beside.x);
  EXPECT_EQ(got.y, beside.y);
  EXPECT_EQ(got.z, beside.z);
  // The left plate is centred at (-3, 0, 0) with a collider 0.2 high, so its top is at 0.1. The
  // given height of 5 plays no part in the result.
  const engine::Vector3 onLeft = Plates()->GetPlateAt({-3.1f, 5, 0.1f}, 0.2f);
  EXPECT_NEAR(onLeft.y, 0.1f, 1e-4f) << "the top of the left plate";
}

// Speed and delay are random, so the checks sit where the slowest and the fastest eater have taken
// the same number of bites. After 205 frames, 4.1 s less the 1 s raise, the eating time is between
// about 2.55 and 3.57 s, past the bite at 2 and before the one at 4.
TEST_F(TableTest, ATravellersFoodIsBittenEveryPeriodButNotAtItsStart) {
  LoadTable();
  auto* food = Find<TopFloorFoodBase>("Food");
  Plate(0)->SetWaitingForObjects(true);
  Frames(1);
  ASSERT_EQ(Plate(0)->GetPlateObject(), food) << "found by the plate's search";
  Plates()->StartEndSequence();
  Plates()->StartEating();
  Frames(55);  // 1.1 s: risen past its 1 s raise
  EXPECT_EQ(food->eatingSequence.state(), TopFloorConsumableEndSequence::State::Eating);
  EXPECT_NEAR(food->transform()->position().y, 2.0f, 1e-3f) << "at the eating point";
  EXPECT_EQ(Count("topfloor: Food bite 1"), 0) << "no bite at the start of eating";
  Frames(150);  // 3 s more: eating time about 3 s at 0.85..1.15 speed and 0..0.1 s delay
  EXPECT_EQ(Count("topfloor: Food bite 1"), 1);
  Frames(100);  // eating time 4.2 to 5.9 s
  EXPECT_EQ(Count("topfloor: Food bite 2"), 1);
  EXPECT_EQ(Count("topfloor: Food bite 3"), 0) << "bites at 2, 4, 6 s of eating";
}

TEST_F(TableTest, ThePlayersGlassIsOnlyDrunkByTaps) {
  LoadTable();
  auto* glass = Find<TopFloorGlass>("Glass");
  glass->gameObject()->SetActive(true);  // served glasses have been thrown and are on
  glass->FillCompletely();
  Plate(2)->SetPlateObjectForConsumptionDebug(glass);
  Plates()->StartEndSequence();
  Plates()->StartEating();
  // 4 s would be ample for a glass that drank on its own, as its raise curve ends after half a
  // second.
  Frames(200);
  EXPECT_EQ(glass->drinkingSequence.state(), TopFloorConsumableEndSequence::State::Idling) << "it never drinks by itself";
  EXPECT_EQ(glass->liquid.fillCount(), 3);
  Tap(500, 500);  // the glass has risen to (0, 0, -2), straight ahead
  EXPECT_EQ(glass->liquid.fillCount(), 2) << "a tap is one bite";
  // The tap must be used up by the frame that reads it; otherwise the glass would lose a fill in
  // each of these frames.
  Frames(5);
  EXPECT_EQ(glass->liquid.fillCount(), 2) << "the bite is read once";
}

// A thrown glass lands upside down, so the first drop is refused although the glass is the closest
// one. The second is refused as well, because the flip has not finished.
TEST_F(TableTest, AGlassFillsOnlyUprightAndShowsAtMostFull) {
  LoadTable();
  auto* glasses = dynamic_cast<TopFloorGlassManager*>(Room()->glassManager.Get());
  TopFloorGlass* glass = Find<TopFloorGlass>("Glass");
  glasses->SpawnGlasses();
  glasses->FillClosestGlass(glass->transform()->position(), {1, 0, 0, 1});
  EXPECT_EQ(glass->liquid.fillCount(), 0) << "upside down, the drop runs off";
  glass->SetUpright();
  Frames(3);  // the flip is under way: weight about 0.8
  glasses->FillClosestGlass(glass->transform()->position(), {1, 0, 0, 1});
  EXPECT_EQ(glass->liquid.fillCount(), 0);
  Frames(30);
  // Five fills go into a glass that needs three. The count keeps going to 5, but the level shown
  // stops at 1 and not at 5/3.
  for (int i = 0; i < 5; ++i) glasses->FillClosestGlass(glass->transform()->position(), {1, 0, 0, 1});
  EXPECT_EQ(glass->liquid.fillCount(), 5);
  EXPECT_TRUE(glasses->AreAllGlassesFilled());
  Frames(100);
  EXPECT_NEAR(glass->liquid.normalizedLiquidLevel(), 1.0f, 1e-3f);
  EXPECT_LE(glass->liquid.normalizedLiquidLevel(), 1.0f);
}

// Glasses thrown onto the table: picked up, dragged, released and filled, with their sounds.
class GlassTest : public TableTest {
 protected:
  // Leaves one glass lying upside down at its landing point and free to be moved. 30 frames are
  // 0.6 s, after which the glass no longer flies.
  void ThrowGlass() {
    LoadTable();
    glasses = dynamic_cast<TopFloorGlassManager*>(Room()->glassManager.Get());
    glass = Find<TopFloorGlass>("Glass");
    glasses->SpawnGlasses();
    glasses->SetGlassesMoveble(true);
    Frames(30);  // its flight has ended
  }
  // Waits out the flip, since a glass that is still turning does not take a fill.
  void Upright() {
    glass->SetUpright();
    Frames(30);
  }
  // A finger on the glass for `frames` frames.
  void Hold(int frames, int finger = 0) {
    // The landing point varies, so the finger is placed by projecting the glass's present position
    // onto the screen. The press and the release use the same point, which makes this a hold
    // without a drag.
    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(glass->transform()->position());
    Touch(finger, TouchPhase::Began, at.x, at.y);
    Frames(frames);
    Touch(finger, TouchPhase::Ended, at.x, at.y);
    // These two frames are part of the timing: Hold(3) takes 5 frames in all, 0.1 s from one press
    // to the next.
    Frames(2);
  }
  // Keeps the lines that begin with the glasses' sound prefix and cuts it off, so a test can
  // compare short effect names in the order they were played. Other sounds and messages drop out.
  std::vector<std::string> GlassSounds() const {
    std::vector<std::string> sounds;
    for (const std::string& l : log) {
      if (l.rfind("topfloor: sound pouring_glasses", 0) == 0) sounds.push_back(l.substr(std::string("topfloor: sound pouring_glasses").size()));
    }
    return sounds;
  }

  // Both point into the loaded scene, which owns them. They are null until a test has loaded the
  // table and looked them up.
  TopFloorGlassManager* glasses = nullptr;
  TopFloorGlass* glass = nullptr;
};

// `sounds` is the complete list expected from one hold, in order. Holding for 25 frames is half a
// second, for 3 frames 0.06 s.
struct GlassTouchCase {
  const char* name;
  bool upright;
  int holdFrames;
  std::vector<std::string> sounds;
};

class GlassTouchSoundTest : public GlassTest, public ::testing::WithParamInterface<GlassTouchCase> {};

TEST_P(GlassTouchSoundTest, APickUpPlaysItsSoundAndAReleaseOnlyAfterAPress) {
  const GlassTouchCase& c = GetParam();
  ThrowGlass();
  // Checked before the log is cleared: the throw itself makes exactly one sound.
  EXPECT_EQ(GlassSounds(), std::vector<std::string>{"JumpOffTopOfMachineEffect"});
  if (c.upright) Upright();
  log.clear();
  Hold(c.holdFrames);
  EXPECT_EQ(glass->touch(), nullptr) << "dropped";
  EXPECT_EQ(GlassSounds(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Glasses, GlassTouchSoundTest,
    ::testing::Values(GlassTouchCase{"UpsideDownFlipsAndIsReleasedSilently", false, 25, {"FlipEffect"}},
                      GlassTouchCase{"UprightPressedAndReleased", true, 25, {"TouchPressEffect", "TouchReleaseEffect"}},
                      GlassTouchCase{"UprightTappedTooQuicklyForARelease", true, 3, {"TouchPressEffect"}}),
    [](const ::testing::TestParamInfo<GlassTouchCase>& info) { return std::string(info.param.name); });

// The presses fall at 0, 0.1 and 0.4 s. The second comes too soon after the first to be heard, so
// three presses give two sounds.
TEST_F(GlassTest, TwoPressesWithinAFifthOfASecondSoundOnce) {
  ThrowGlass();
  Upright();
  log.clear();
  Hold(3);  // 0.1 s from press to press
  Hold(3);
  Frames(10);
  Hold(3);  // 0.4 s after the first press sound
  const std::vector<std::string> sounds = GlassSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "TouchPressEffect"), 2);
}

TEST_F(GlassTest, FillsSoundAtMostEveryHalfSecondRisingWithTheLevel) {
  ThrowGlass();
  Upright();
  log.clear();
  // Two fills in the same frame give one sound, and a third at 0.4 s is still silent; the fourth
  // comes at 0.6 s and is heard. All four count as fills, since the limit holds for the sound
  // alone.
  for (int i = 0; i < 2; ++i) glasses->FillClosestGlass(glass->transform()->position(), {1, 0, 0, 1});
  Frames(20);  // 0.4 s
  glasses->FillClosestGlass(glass->transform()->position(), {1, 0, 0, 1});
  EXPECT_EQ(GlassSounds(), std::vector<std::string>{"LiquidFillEffect"});
  Frames(10);
  glasses->FillClosestGlass(glass->transform()->position(), {1, 0, 0, 1});
  EXPECT_EQ(GlassSounds(), (std::vector<std::string>{"LiquidFillEffect", "LiquidFillEffect"}));
  EXPECT_EQ(glass->liquid.fillCount(), 4);
}

// Loads and throws by itself instead of calling ThrowGlass, because that waits until the flight is
// over and the checks here begin before its first frame.
TEST_F(GlassTest, AThrownGlassLeapsOffTheMachineGrowingAndTumblingAndLandsUpsideDownOnItsPoint) {
  LoadTable();
  glasses = dynamic_cast<TopFloorGlassManager*>(Room()->glassManager.Get());
  glass = Find<TopFloorGlass>("Glass");
  glasses->SpawnGlasses();
  engine::Vector3 point;
  for (const std::string& l : log) {
    // The landing point is taken from the log line of the throw. On other lines the fixed text
    // fails to match before any number is read, so they leave the point unchanged.
    std::sscanf(l.c_str(), "topfloor: the glasses are thrown onto the table at (%f, %f, %f)", &point.x, &point.y, &point.z);
  }
  EXPECT_TRUE(glass->IsFlying());
  EXPECT_LT(engine::Vector3::Distance(glass->transform()->position(), {0, 1, 0}), 0.1f) << "off the machine's top";
  EXPECT_LT(glass->transform()->localScale().y, 0.1f) << "squashed flat as it leaps";
  Frames(10);
  EXPECT_GT(glass->transform()->position().y, 1.0f) << "arcing above where it started";
  EXPECT_NEAR(glass->transform()->localScale().y, 1.0f, 1e-4f);
  Frames(20);
  EXPECT_FALSE(glass->IsFlying());
  const engine::Vector3 landed = glass->transform()->position();
  // Rounding to two decimals can move the logged point by 0.005, which the tolerance just covers.
  EXPECT_NEAR(landed.x, point.x, 0.006f);  // the journal gives two decimals
  EXPECT_NEAR(landed.z, point.z, 0.006f);
  EXPECT_NEAR(landed.y, 1.1f * 0.6f, 1e-3f) << "on its rim";
  EXPECT_NEAR(glass->transform()->up().y, -1.0f, 1e-3f);
}

TEST_F(GlassTest, AHeldGlassFollowsTheFingerAcrossKeepsItsDepthAndLandsWhereItIsLetGo) {
  ThrowGlass();
  Upright();
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 start = glass->transform()->position();
  const engine::Vector3 at = camera->WorldToScreenPoint(start);
  Touch(0, TouchPhase::Began, at.x, at.y);
  Frames(1);
  ASSERT_NE(glass->touch(), nullptr);
  // The drag goes 1.5 towards the middle, and over it if need be: a glass at 2 goes to 0.5, one at
  // 1 to -0.5. It therefore stays well inside the limit on how far a glass may be carried.
  const float inwards = start.x > 0 ? -1.5f : 1.5f;  // it landed up to 3 to a side of the middle
  // The goal is chosen in the world and then projected, so the pixels to drag match 1.5 units at
  // the depth of the glass.
  const engine::Vector3 goal = camera->WorldToScreenPoint(start + engine::Vector3(inwards, 0, 0));
  for (int i = 1; i <= 20; ++i) {
    // Twenty equal steps of a frame each, 0.4 s in all, end exactly on the goal.
    const float x = at.x + (goal.x - at.x) * static_cast<float>(i) / 20.0f;
    Touch(0, TouchPhase::Moved, x, goal.y);
    Frames(1);
  }
  Frames(30);  // the spring settles under a still finger
  const engine::Vector3 held = glass->transform()->position();
  EXPECT_NEAR(held.x, start.x + inwards, 0.05f) << "across, with the finger";
  EXPECT_NEAR(held.z, start.z, 0.05f) << "its depth offset kept";
  log.clear();
  Touch(0, TouchPhase::Ended, goal.x, goal.y);
  Frames(30);
  // The log was cleared before the release, so this counts the one landing that follows it and not
  // the one after the throw.
  EXPECT_EQ(Count("topfloor: Glass lands"), 1);
  const engine::Vector3 rest = glass->transform()->position();
  EXPECT_NEAR(rest.x, held.x, 0.05f) << "a still finger lets it down where it was";
  EXPECT_NEAR(rest.y, 0.0f, 1e-4f) << "on the table";
}

// Follows a glass from its rim to its foot, through a carry and back down, and reads its tilt from
// its up vector: y is -1 upside down and 1 upright, and x shows a sideways lean.
TEST_F(GlassTest, AnUpturnedGlassStandsOnItsRimAndACarriedOneLeansWithItsMotion) {
  ThrowGlass();
  EXPECT_NEAR(glass->transform()->up().y, -1.0f, 1e-3f) << "upside down";
  EXPECT_NEAR(glass->transform()->position().y, 1.1f * 0.6f, 1e-3f) << "raised by its height onto its rim";
  Upright();
  EXPECT_NEAR(glass->transform()->up().y, 1.0f, 1e-4f);
  const engine::Vector3 stands = glass->transform()->position();
  EXPECT_NEAR(stands.y, Plates()->GetPlateAt(stands, 1.1f * glass->radius).y, 1e-4f) << "on the table, or a plate it landed on";
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 at = camera->WorldToScreenPoint(glass->transform()->position());
  // 25 pixels a frame towards the middle, so that ten steps of carrying do not run into the edge
  // of the table.
  const float inwards = glass->transform()->position().x > 0 ? -25.0f : 25.0f;
  Touch(0, TouchPhase::Began, at.x, at.y);
  Frames(10);  // lifted half a unit by its pick-up curve
  float lean = 0;
  for (int i = 1; i <= 10; ++i) {
    Touch(0, TouchPhase::Moved, at.x + inwards * static_cast<float>(i), at.y);
    Frames(1);
    // The sign is turned to follow the carry, so a positive value is a lean towards the motion on
    // either side. The largest value is kept because the lean builds up and fades over the frames.
    lean = std::max(lean, glass->transform()->up().x * (inwards > 0 ? 1.0f : -1.0f));
  }
  EXPECT_GT(lean, 0.02f) << "it leans the way it is carried";
  Frames(60);
  EXPECT_LT(std::abs(glass->transform()->up().x), 0.01f) << "held still, it rights itself";
  // The release is at the last place the finger moved to, so it adds no motion of its own.
  Touch(0, TouchPhase::Ended, at.x + 10.0f * inwards, at.y);
  Frames(30);
  EXPECT_NEAR(glass->transform()->up().y, 1.0f, 1e-4f) << "back on the table, straight";
}

TEST_F(GlassTest, NoDragTakesAGlassFartherThanFiveFromTheTablesMiddle) {
  ThrowGlass();
  Upright();
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 at = camera->WorldToScreenPoint(glass->transform()->position());
  // Away from the middle this time, 20 pixels a frame for 30 frames, 600 pixels in all. That is
  // more than half the screen, so the limit and not the finger decides where the glass ends.
  const float outwards = glass->transform()->position().x > 0 ? 20.0f : -20.0f;
  Touch(0, TouchPhase::Began, at.x, at.y);
  Frames(1);
  for (int i = 1; i <= 30; ++i) {
    Touch(0, TouchPhase::Moved, at.x + outwards * static_cast<float>(i), at.y);  // off towards the screen's edge
    Frames(1);
  }
  Frames(30);
  engine::Vector3 flat = glass->transform()->position();
  // A held glass is lifted, and its height would add to the length, so only the distance across
  // the table is measured.
  flat.y = 0;
  EXPECT_LE(flat.Magnitude(), 5.0f);
  // The lower bound makes sure that the glass was really carried to the limit; a glass that had
  // not moved far would pass the upper bound alone.
  EXPECT_GT(flat.Magnitude(), 4.8f) << "held at the edge";
  Touch(0, TouchPhase::Ended, at.x + 30.0f * outwards, at.y);
  Frames(2);
}

// The same tap is made twice, first while idling and then while eating, so the first one proves
// that the finger does reach the traveller.
TEST_F(TableTest, ATravellerIgnoresPokesWhileEating) {
  LoadTable();
  auto* traveller = Find<TopFloorMonster>("Traveller");
  Frames(2);
  ASSERT_TRUE(traveller->monsterAnimator.isIdlingHigh());
  Tap(500, 500);
  Frames(1);
  EXPECT_TRUE(traveller->monsterAnimator.isPoking()) << "a poke while idling";
  // 1.2 s for the poke to play out; eating is started only after the traveller idles again.
  Frames(60);
  ASSERT_TRUE(traveller->monsterAnimator.isIdlingHigh());
  traveller->StartEating(TopFloorMonsterEatingOption::SendOutHat);
  Frames(2);
  Tap(500, 500);
  Frames(2);
  EXPECT_FALSE(traveller->monsterAnimator.isPoking());
  EXPECT_TRUE(traveller->monsterAnimator.isEating());
  traveller->StopEating();
  Frames(2);
  EXPECT_TRUE(traveller->HasFullyStoppedEating());
}

TEST_F(TableTest, AnOrbitReactionWaitsForTheThirdStartAndTwentySeconds) {
  LoadTable();
  auto* traveller = Find<TopFloorMonster>("Traveller");
  traveller->OnOrbitStart(1);
  traveller->OnOrbitStart(1);
  // Two starts leave 1, so the counter began at 3 and goes down by one each time.
  EXPECT_EQ(traveller->orbitCounter(), 1);
  traveller->OnOrbitStart(1);
  EXPECT_EQ(traveller->orbitCounter(), 0) << "within 20 s of the start: no reaction, not re-armed";
  Frames(1000);  // 20 s
  // The counter already stands at 0, so this start reacts as soon as the 20 s have passed, and a
  // new count between 3 and 6 is drawn for the next reaction.
  traveller->OnOrbitStart(-1);
  EXPECT_GE(traveller->orbitCounter(), 3);
  EXPECT_LE(traveller->orbitCounter(), 6);
  // The reaction shows in the animator, which gets a few frames to leave its idle state.
  Frames(3);
  EXPECT_FALSE(traveller->monsterAnimator.isIdlingHigh()) << "it reacts";
}

}  // namespace
