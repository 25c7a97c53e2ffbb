// The mixer buttons, the balloon tube and the suction tube, pressed by a finger in the
// laboratory as the program loads it.
#include <algorithm>

#include "devtools/hud/developer_tools.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/platform/input.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/liquid_tube_connector.h"
#include "rooms/laboratory/mixing_button.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/shootable_pool.h"
#include "rooms/laboratory/suction_tube.h"
#include "rooms/laboratory/touch_controller_shootable_liquid.h"
#include "tests/rooms/laboratory/potion_scene.h"
#include "tests/support/tracked_events.h"

using namespace zanthe;
using T = LabFluidComponentType;
using engine::TouchPhase;
using engine::Vector3;

namespace {

// Presses the laboratory's buttons with a simulated finger and follows the potion from the flask
// through the tube into the hanging balloon, or away through the suction tube. A test usually
// pours, taps, lets time run and then reads the button, tube, balloon and pool. A balloon with
// potion goes to the rail and one without flies away, and in both cases a fresh one takes its
// place at the tube. Hanging() then returns another object, so tests keep the pointer they got
// before the tap.
class MixerBalloonTest : public lab_test::PotionScene {
 protected:
  LiquidBalloon* Hanging() const { return tube->GetCurrentContrainerToFill(); }
};

TEST_F(MixerBalloonTest, AMixerPressFillsTheHangingBalloonAndSendsItOntoTheRail) {
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(Hanging(), nullptr) << "a balloon hangs at the tube from the start";
  Pour({T::Eye, T::Pink});
  LiquidBalloon* balloon = Hanging();
  Tap(mixer);
  EXPECT_TRUE(mixer->IsPressed());
  // The column needs 0.2 s to run through the tube, so by now the balloon has begun to fill.
  Seconds(0.5f);
  EXPECT_GT(balloon->liquidLevel(), 0.0f);
  EXPECT_EQ(balloon->labMix.mix, (std::vector<T>{T::Eye, T::Pink}));
  Seconds(3.0f);
  EXPECT_FALSE(mixer->IsPressed());
  EXPECT_TRUE(flask->IsEmpty());
  EXPECT_TRUE(flask->labMix.mix.empty());
  ASSERT_EQ(pool->ActiveShootableCount(), 2) << "the filled balloon and a fresh one at the tube";
  // The filled balloon was active before its replacement, so it stands at the front of the list.
  ShootableLiquidObject* onRail = pool->activeShootables().front().Get();
  EXPECT_EQ(onRail->GetLiquidBalloon(), balloon);
  EXPECT_EQ(onRail->introductionState(), ShootableLiquidObject::IntroductionState::Idle);
  EXPECT_NE(Hanging(), balloon);
  EXPECT_TRUE(Logged("sound buttonMixerPress"));
  EXPECT_TRUE(Logged("sound buttonMixerRelease"));
  EXPECT_TRUE(Logged("sound balloonCompleted"));
}

TEST_F(MixerBalloonTest, TheMixerLiftsTheFlaskShakesItWhileItDrainsAndSetsItBackUpright) {
  ASSERT_NE(mixer->mixerJoint.Get(), nullptr);
  // Taken before the tap, as the press lifts the flask away from this place.
  const Vector3 rest = flask->transform()->position();
  Pour({T::Eye, T::Pink, T::Flower});
  Tap(mixer);
  Seconds(0.6f);
  EXPECT_TRUE(mixer->mixerJoint->IsConnectedTo(flask->gameObject()->GetComponent<engine::Rigidbody>()));
  EXPECT_GT(flask->transform()->position().y, rest.y + 0.12f) << "up at the mixer";
  // The extremes start far outside the room, so the first sample replaces both. Twenty frames
  // cover a third of a second of shaking.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    low = std::min(low, flask->transform()->position().x);
    high = std::max(high, flask->transform()->position().x);
  }
  EXPECT_GT(high - low, 0.004f) << "it shakes while it drains";
  // The loop is bounded at 600 frames, ten seconds, so a button that never comes up fails the
  // assertion below instead of hanging the test.
  for (int i = 0; i < 600 && mixer->IsPressed(); ++i) Frames(1);
  ASSERT_FALSE(mixer->IsPressed());
  // The button is up before the flask has settled, so the joint and the pose are checked only
  // after this wait.
  Seconds(1.5f);
  EXPECT_EQ(mixer->mixerJoint->connectedBody(), nullptr) << "let go once back down";
  EXPECT_LT(Vector3::Distance(flask->transform()->position(), rest), 0.02f);
  // A dot product of 0.999 allows a tilt of about 2.5 degrees.
  EXPECT_GT(Vector3::Dot(flask->transform()->up(), Vector3::Up()), 0.999f) << "upright";
}

TEST_F(MixerBalloonTest, TheFirstReleaseAfterTheRoomStartsIsSilent) {
  // Nothing is tapped here: the checks look only at what loading the room left behind, both in the
  // buttons' state and in the log.
  EXPECT_FALSE(mixer->IsPressed());
  EXPECT_FALSE(clear->IsPressed());
  EXPECT_FALSE(Logged("sound buttonMixerRelease"));
  EXPECT_FALSE(Logged("sound buttonEmptyFlaskLidClose"));
  EXPECT_FALSE(clear->IsCaseOpen()) << "the lid starts closed";
}

TEST_F(MixerBalloonTest, AnEmptyFlaskHoldsTheButtonDownForAWhileAndTheBalloonFliesAway) {
  LiquidBalloon* balloon = Hanging();
  ASSERT_NE(balloon, nullptr);
  // Tap itself runs four frames, about 0.07 s, so the two checks of the button fall near 0.57 s
  // and 0.97 s, on either side of the 0.7 s hold.
  Tap(mixer);
  Seconds(0.5f);
  EXPECT_TRUE(mixer->IsPressed()) << "down for 0.7 s even with nothing to drain";
  EXPECT_GT(balloon->liquidLevel(), 0.0f) << "it inflates without liquid";
  Seconds(0.4f);
  EXPECT_FALSE(mixer->IsPressed());
  Seconds(0.6f);
  EXPECT_TRUE(Logged("an empty balloon flies away"));
  EXPECT_TRUE(balloon->isFlyingAway());
  EXPECT_NE(Hanging(), balloon) << "a fresh balloon hangs at the tube";
  Seconds(3.0f);
  EXPECT_FALSE(balloon->gameObject()->activeSelf()) << "drained, it went back to the pool";
  EXPECT_EQ(pool->ActiveShootableCount(), 1);
  // The creation event belongs to balloons that hold a potion, so this one must not have sent any.
  EXPECT_TRUE(testing_support::TrackedProperties(sandbox.host(), "User Created Potion Ball").empty());
}

TEST_F(MixerBalloonTest, AShortPressOnAFullFlaskKeepsTheButtonDownUntilTheFlaskIsEmpty) {
  Pour({T::Eye, T::Pink, T::Flower, T::Salt, T::Cyan});
  Tap(mixer);
  // This is later than the 0.7 s an empty flask holds the button, so only the liquid still left
  // can be keeping it down.
  Seconds(0.8f);
  EXPECT_FALSE(flask->IsEmpty());
  EXPECT_TRUE(mixer->IsPressed()) << "the finger left long ago";
  Seconds(3.0f);
  EXPECT_TRUE(flask->IsEmpty());
  EXPECT_FALSE(mixer->IsPressed());
}

TEST_F(MixerBalloonTest, TheColumnReachesTheBalloonInAFifthOfASecondAndTheBalloonFillsAtOneASecond) {
  Pour({T::Eye, T::Pink, T::Flower});
  LiquidBalloon* balloon = Hanging();
  Tap(mixer);  // four frames
  Frames(8);   // twelve frames of filling: 0.2 s
  // The end of the colour is the column's front; at 1 it has reached the balloon, which is still
  // empty in this frame.
  EXPECT_FLOAT_EQ(tube->colorEnd(), 1.0f);
  EXPECT_EQ(balloon->liquidLevel(), 0.0f);
  EXPECT_TRUE(balloon->labMix.mix.empty()) << "the mix comes with the first filling frame";
  Frames(30);
  // Thirty frames at one unit a second give 0.5; the tolerance is a little over two frames of
  // filling.
  EXPECT_NEAR(balloon->liquidLevel(), 0.5f, 0.04f);
  EXPECT_EQ(balloon->labMix.mix, (std::vector<T>{T::Eye, T::Pink, T::Flower}));
}

TEST_F(MixerBalloonTest, ANewFillWaitsUntilThePreviousColumnHasRunThrough) {
  Pour({T::Eye});
  LiquidBalloon* first = Hanging();
  Tap(mixer);
  while (mixer->IsPressed()) Frames(1);
  // Six frames are half of the 0.2 s run, so the tail is caught inside the tube. The two
  // assertions make sure of it before the second press.
  Frames(6);
  const float tail = tube->colorStart();
  ASSERT_GT(tail, 0.0f);
  ASSERT_LT(tail, 1.0f) << "the column's tail is on its way";
  Tap(mixer);
  EXPECT_TRUE(mixer->IsPressed());
  // The tap ran four frames, and the tail moved on through them instead of starting again from 0.
  EXPECT_GT(tube->colorStart(), tail) << "the tail keeps running, the new press does not refill the tube";
  Seconds(0.5f);
  EXPECT_NE(Hanging(), first) << "the first balloon was let go when the tail was through";
}

TEST_F(MixerBalloonTest, EveryBalloonFilledAfterOneReachedTheRailSendsItsCreation) {
  // MakeBalloon waits 3.5 s after its tap, so the first balloon is on the rail before the second
  // potion is poured.
  MakeBalloon({T::Eye});
  MakeBalloon({T::Pink, T::Salt});
  const auto created = testing_support::TrackedProperties(sandbox.host(), "User Created Potion Ball");
  ASSERT_EQ(created.size(), 2u);
  EXPECT_NE(created[1].find("Pink, Salt"), std::string::npos) << created[1];
  // The count includes the fresh balloon at the tube, while the list of mixes below leaves it out:
  // three active, two on the rail.
  ASSERT_EQ(pool->ActiveShootableCount(), 3);
  const auto mixes = pool->GetOnRailBalloonMixes();
  ASSERT_EQ(mixes.size(), 2u);
  EXPECT_EQ(mixes[0].mix, std::vector<T>{T::Eye});
  EXPECT_EQ(mixes[1].mix, (std::vector<T>{T::Pink, T::Salt}));
}

TEST_F(MixerBalloonTest, TheClearMixLidOpensOnTheFirstPressAndTheSecondSucksThePotionAway) {
  SuctionTube* suction = lab->suctionTube.Get();
  ASSERT_NE(suction, nullptr);
  Pour({T::Eye, T::Pink});
  Tap(clear);
  EXPECT_TRUE(clear->IsCaseOpen());
  EXPECT_FALSE(clear->IsPressed()) << "the first press only opens the lid";
  EXPECT_TRUE(Logged("sound buttonEmptyFlaskLidOpen"));
  Tap(clear);
  EXPECT_TRUE(clear->IsPressed());
  EXPECT_TRUE(suction->IsSucking());
  EXPECT_TRUE(Logged("sound buttonEmptyMixerPress"));
  // Counted before the mixer is tried, so a balloon added by that tap or by the draining would
  // show in the comparison at the end.
  const int balloons = pool->ActiveShootableCount();
  // Another finger number than the one that pressed the clear button.
  Tap(mixer, 5);
  EXPECT_FALSE(mixer->IsPressed()) << "the other button is locked out while one is pressed";
  Seconds(2.0f);
  EXPECT_TRUE(flask->IsEmpty());
  EXPECT_TRUE(flask->labMix.mix.empty());
  EXPECT_FALSE(clear->IsPressed());
  EXPECT_FALSE(suction->IsSucking());
  EXPECT_FALSE(clear->IsCaseOpen()) << "its release closes the lid";
  EXPECT_EQ(pool->ActiveShootableCount(), balloons) << "no balloon was made";
}

// The monster follows the work at the table: the balloon while it fills, the suction mouth while
// the potion goes, then the emptied flask.
TEST_F(MixerBalloonTest, TheMonsterWatchesTheFillingBalloonThenTheSuctionMouthThenTheFlask) {
  const LabMonster* monster = lab->labMonster.Get();
  SuctionTube* suction = lab->suctionTube.Get();
  ASSERT_NE(monster, nullptr);
  ASSERT_NE(suction, nullptr);
  const LabMonsterLookAt& look = *monster->monsterLookAt;
  Pour({T::Eye, T::Pink});
  LiquidBalloon* balloon = Hanging();
  Tap(mixer);
  Seconds(0.5f);
  ASSERT_GT(balloon->liquidLevel(), 0.0f);
  EXPECT_TRUE(look.IsLookingAt());
  // While the balloon fills, the look point is the balloon's own position; the suction mouth and
  // the flask below each add an offset.
  EXPECT_LT(Vector3::Distance(look.lookAtPoint(), balloon->transform()->position()), 1e-3f);
  Seconds(3.0f);
  ASSERT_NE(Hanging(), balloon) << "the filled balloon went to the rail";

  Pour({T::Salt});
  Seconds(6.0f);  // the look at the poured item is over
  // The first tap opens the lid and the second starts the suction. They follow each other directly
  // because an opened lid closes by itself after five seconds.
  Tap(clear);
  Tap(clear);
  ASSERT_TRUE(suction->IsSucking());
  Frames(2);
  // The expected point is computed after the two frames, from where the pivot is now.
  const Vector3 mouth = suction->suctionPivot->position() + LabMonsterLookAt::SUCTIONTUBE_OFFSET;
  EXPECT_LT(Vector3::Distance(look.lookAtPoint(), mouth), 1e-3f);
  while (suction->IsSucking()) Frames(1);
  Seconds(0.6f);
  EXPECT_TRUE(look.IsLookingAt());
  const Vector3 glass = flask->transform()->position() + LabMonsterLookAt::FLASK_OFFSET;
  EXPECT_LT(Vector3::Distance(look.lookAtPoint(), glass), 1e-3f);
  EXPECT_GT(look.lookAtTime(), 4.0f);
}

// The room's dragger takes the hanging balloon (the only loose body on the balloons' layer); the
// balloon lets the drag point go only a little way from the tube's joint.
TEST_F(MixerBalloonTest, AFingerTugsTheHangingBalloonALittleWayAndItSwingsBackUnderTheTube) {
  LiquidBalloon* balloon = Hanging();
  ASSERT_NE(balloon, nullptr);
  const Vector3 end = tube->endJoint->transform()->position();
  const Vector3 rest = balloon->transform()->position();
  // The joint serves as the balloon's rest position below, which holds only if the two coincide
  // before the drag.
  ASSERT_LT(Vector3::Distance(rest, end), 0.01f);
  // The finger goes about 1.8 units away (1.5 across and 1 down), far beyond the 0.25 allowed
  // below, so the balloon's limit decides where it stops.
  const Vector3 away = rest + Vector3(1.5f, -1.0f, 0.0f);
  Touch(2, TouchPhase::Began, rest);
  Frames(1);
  MoveFinger(2, rest, away, 20);
  Frames(30);
  EXPECT_TRUE(lab->touchController->IsPlayerDraggingObject());
  // The room's general touch controller holds the balloon, not the one that handles shots from the
  // rail.
  EXPECT_FALSE(lab->touchControllerBalloons->PlayerIsDraggingBalloon()) << "it is no shot";
  const Vector3 tugged = balloon->transform()->position();
  EXPECT_GT(tugged.x - rest.x, 0.05f) << "it follows the finger";
  EXPECT_LT(tugged.y, rest.y);
  EXPECT_LT(Vector3::Distance(tugged, end), 0.25f) << "but only a little way from the joint";
  EXPECT_EQ(Hanging(), balloon);
  Touch(2, TouchPhase::Ended, away);
  Seconds(1.5f);
  EXPECT_FALSE(lab->touchController->IsPlayerDraggingObject());
  EXPECT_LT(Vector3::Distance(balloon->transform()->position(), end), 0.02f) << "let go, it swings back";

  // A tug must leave the balloon usable, so the same one is now filled and sent on.
  Pour({T::Eye});
  Tap(mixer);
  Seconds(3.5f);
  ASSERT_NE(Hanging(), balloon);
  EXPECT_EQ(pool->activeShootables().front()->GetLiquidBalloon(), balloon) << "the tugged balloon still fills and rolls on";
  EXPECT_EQ(balloon->labMix.mix, std::vector<T>{T::Eye});
}

// F held inflates the hanging balloon with nothing; G held lets it down, here as fast as the
// column's tail still fills it. Both only where the developer tools were made.
struct DeveloperKeyCase {
  // Used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  // Whether the developer tools are installed before the keys are pressed.
  bool tools;
  // Whether G goes down as F comes up.
  bool thenG;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DeveloperKeyCase& c, std::ostream* os) { *os << c.name; }

// Joins the laboratory fixture with GoogleTest's parameter interface, so a parameterised test can
// use the same helpers as the plain ones.
class DeveloperKeysTest : public MixerBalloonTest, public ::testing::WithParamInterface<DeveloperKeyCase> {};

TEST_P(DeveloperKeysTest, FAndGActOnTheHangingBalloonOnlyWithTheDeveloperTools) {
  const DeveloperKeyCase& c = GetParam();
  if (c.tools) {
    ASSERT_NE(DeveloperTools::Install(), nullptr);
  }
  LiquidBalloon* balloon = Hanging();
  ASSERT_NE(balloon, nullptr);
  // The key stays down until the matching event with false is queued, so F is held for the whole
  // 0.7 s.
  engine::Input::QueueKey(engine::KeyCode::F, true);
  Seconds(0.7f);
  const float held = balloon->liquidLevel();
  engine::Input::QueueKey(engine::KeyCode::F, false);
  if (c.thenG) engine::Input::QueueKey(engine::KeyCode::G, true);
  // The balloon goes on changing after F is up, because the column's tail is still in the tube.
  Frames(20);
  const float after = balloon->liquidLevel();
  if (!c.tools) {
    EXPECT_EQ(held, 0.0f);
    EXPECT_EQ(after, 0.0f);
    // The extra second would reveal a balloon that was let go late.
    Seconds(1.0f);
    EXPECT_EQ(Hanging(), balloon) << "nothing happened to it";
    return;
  }
  // The column takes 0.2 s of the 0.7 s, which leaves about 0.5 s of filling at one unit a second;
  // 0.35 leaves a margin.
  EXPECT_GT(held, 0.35f) << "inflated from 0.2 s on";
  EXPECT_TRUE(balloon->labMix.mix.empty());
  if (c.thenG) {
    // G lets out about as much as the tail brings in, so the level hardly moves during the 20
    // frames.
    EXPECT_NEAR(after, held, 0.02f);
  } else {
    EXPECT_GT(after, held + 0.2f) << "the tail still fills it";
  }
  Seconds(0.5f);
  EXPECT_NE(Hanging(), balloon);
  EXPECT_TRUE(balloon->isFlyingAway()) << "it got no potion";
}

INSTANTIATE_TEST_SUITE_P(Keys, DeveloperKeysTest,
                         ::testing::Values(DeveloperKeyCase{"WithoutTheTools", false, false},
                                           DeveloperKeyCase{"FHeld", true, false},
                                           DeveloperKeyCase{"FThenG", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerBalloonTest, AnOpenedLidClosesByItselfAfterFiveSeconds) {
  Tap(clear);
  ASSERT_TRUE(clear->IsCaseOpen());
  // With Tap's four frames this is about 4.87 s after the press, and the next wait brings it to
  // about 5.17 s, so the two checks enclose the five seconds.
  Seconds(4.8f);
  EXPECT_TRUE(clear->IsCaseOpen());
  Seconds(0.3f);
  EXPECT_FALSE(clear->IsCaseOpen());
  Seconds(0.5f);
  EXPECT_TRUE(Logged("sound buttonEmptyFlaskLidClose"));
}

}  // namespace
