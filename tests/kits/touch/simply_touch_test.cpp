/*
 * Checks how fingers become shared touch records and in what order listeners receive them. The
 * tests on the dispatcher queue finger changes, run frames and compare a text log that the
 * listeners write, so order, claims and states show up in one list. The dispatcher needs two
 * frames before it reports anything, which is why most tests run Frames(2) first. Further down,
 * the tap and slide limits and the screen-to-plane projection are tested on a bare touch record
 * without any dispatcher.
 */
#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "kits/touch/simply_touch.h"

using namespace zanthe;
using engine::TouchPhase;

namespace {

constexpr float kFrame = 0.05f;

// A listener that writes one entry per touch, made of its name, the finger index, a "u" if the
// touch was already claimed, and the state number. For example, "low:3us0" means that low saw
// finger 3 on its press after another listener had claimed it. In these tests state 0 is a press,
// 1 a hold and 2 a release.
class Listener : public engine::Behaviour {
  ENGINE_OBJECT(Listener, engine::Behaviour)
 public:
  // Points at the fixture's log and is not owned. AddListener has to set it before the first
  // dispatch, because OnTouch uses it without a check.
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool claim = false;
  std::function<void()> during;
  void OnTouch(SimplyTouch::TouchList& touches) {
    for (STTouch* t : touches) {
      // The claim is written down before this listener makes its own, so a claiming listener logs
      // the touch as it was handed over.
      log->push_back(name + ":" + std::to_string(t->Index) + (t->Used ? "u" : "") + "s" +
                     std::to_string(static_cast<int>(t->State)));
      if (claim) t->Used = true;
    }
    // Runs after the loop, so the entries for this call are in the log before the hook changes the
    // delegate list or switches the dispatcher off.
    if (during) during();
  }
};

// The runtime is a member and so exists before the constructor body creates the touch object.
// Shutdown is called in the destructor body, while the log that the listeners point to is still
// alive.
class SimplyTouchTest : public ::testing::Test {
 protected:
  SimplyTouchTest() {
    // The input queue is static and shared by the tests in the process, so it is emptied before
    // and after each one; a finger left down would otherwise appear in the next test.
    engine::Input::Reset();
    engine::Screen::SetSize(1000, 800, 0.0f);
    st = engine::GameObject::Create("touch")->AddComponent<SimplyTouch>();
    st->ForceTouchMode = true;
  }
  ~SimplyTouchTest() override {
    runtime.Shutdown();
    engine::Input::Reset();
  }
  Listener* AddListener(const std::string& name, int priority, bool claim = false) {
    Listener* l = engine::GameObject::Create(name)->AddComponent<Listener>();
    l->log = &log;
    l->name = name;
    l->claim = claim;
    // The delegate is bound to this component and method. Binding the same pair again gives an
    // equal delegate, which the tests rely on to remove it or to register it twice.
    st->AddTouchDelegate(engine::Bind<&Listener::OnTouch>(l), priority);
    return l;
  }
  // Only queues the change. Nothing is reported until Frame runs, so several calls can be combined
  // into a single frame.
  void Touch(int finger, TouchPhase phase, float x = 0, float y = 0) { engine::Input::Queue({finger, phase, {x, y}}); }
  void Frame() { runtime.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  std::vector<std::string> log;
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  SimplyTouch* st;
};

}  // namespace

// Finger 0 goes down during the two silent frames. It is missing from the third frame and also
// from the fourth, where it is still down, while a finger pressed after the start is reported at
// once.
TEST_F(SimplyTouchTest, NothingIsDispatchedInTheFirstTwoFrames) {
  AddListener("a", 1);
  Touch(0, TouchPhase::Began);
  Frames(3);
  EXPECT_TRUE(log.empty()) << "a finger down before the source existed is never reported";
  Touch(1, TouchPhase::Began);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1s0"}));
}

// The low listener joins first but is called second, so priority outranks the order of joining.
// The claim made by high is already visible to low in the same frame.
TEST_F(SimplyTouchTest, PriorityOrderClaimsAndDuplicates) {
  Frames(2);
  AddListener("low", 5);
  Listener* high = AddListener("high", 7, true);
  st->AddTouchDelegate(engine::Bind<&Listener::OnTouch>(high), 7);
  EXPECT_EQ(st->touchDelegates().size(), 2u) << "an equal delegate is registered once";
  Touch(3, TouchPhase::Began, 10, 10);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"high:3s0", "low:3us0"}));
  log.clear();
  Frame();  // no finger change: still reported as Hold
  Touch(3, TouchPhase::Ended, 10, 10);
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"high:3us1", "low:3us1", "high:3us2", "low:3us2"}))
      << "the claim lasts until the record is pressed again; no call in a frame without fingers";
}

// The joins are shuffled on purpose: three share 5, two share 7 and two share 9, and within each
// group the earlier one must stay ahead. The -1 shows that a negative priority is accepted and
// simply comes last.
TEST_F(SimplyTouchTest, HighestPriorityFirstAndEqualPrioritiesInRegistrationOrder) {
  Frames(2);
  const std::pair<const char*, int> joins[] = {{"a", 5}, {"b", 7}, {"c", 5}, {"d", 9}, {"e", 7}, {"f", 5}, {"g", -1}, {"h", 9}};
  for (const auto& [name, priority] : joins) AddListener(name, priority);
  Touch(0, TouchPhase::Began);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"d:0s0", "h:0s0", "b:0s0", "e:0s0", "a:0s0", "c:0s0", "f:0s0", "g:0s0"}));
}

TEST_F(SimplyTouchTest, ListenersAddedOrRemovedDuringDispatchApplyInTheSamePass) {
  Frames(2);
  Listener* a = AddListener("a", 9);
  Listener* b = AddListener("b", 8);
  // The dispatcher walks the live list by position. After this hook the list is b, c while the
  // walk moves on to the second position, so it reaches c. Code that removes itself during a
  // dispatch has to reckon with the skipped neighbour.
  a->during = [&] {
    st->RemoveTouchDelegate(engine::Bind<&Listener::OnTouch>(a));
    AddListener("c", 1);
  };
  Touch(0, TouchPhase::Began);
  Frame();
  // a removed itself: b shifted into its place and was skipped; c was added and called.
  EXPECT_EQ(log, (std::vector<std::string>{"a:0s0", "c:0s0"}));
  (void)b;
}

// The listener is destroyed without being removed from the dispatcher first. The dispatcher has to
// drop the dead entry itself, which the count of one delegate confirms.
TEST_F(SimplyTouchTest, DestroyedListenersAreNeverCalled) {
  Frames(2);
  Listener* gone = AddListener("gone", 9);
  AddListener("stays", 1);
  engine::Object::Destroy(gone->gameObject());
  Touch(0, TouchPhase::Began);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"stays:0s0"}));
  EXPECT_EQ(st->touchDelegates().size(), 1u);
}

// Deactivate is called from inside a listener during a hold. The listener then gets one more call
// in that frame with the record in the released state, so it can let go of the finger before the
// dispatcher goes quiet.
TEST_F(SimplyTouchTest, ReleaseAllAndDeactivateHandListenersReleasedRecords) {
  Frames(2);
  Listener* a = AddListener("a", 1);
  Touch(0, TouchPhase::Began);
  Frame();
  log.clear();
  bool once = true;
  a->during = [&] {
    // The flag limits the switch-off to the first call. Without it the listener would deactivate
    // the dispatcher again after Reactivate, and the last part of the test could not run.
    if (once && !st->IsReleasingTouches()) st->Deactivate();
    once = false;
  };
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:0s1", "a:0s2"})) << "release-all at the end of the same frame";
  log.clear();
  Frames(2);
  EXPECT_TRUE(log.empty()) << "stopped";
  st->Reactivate();
  Frame();
  EXPECT_TRUE(log.empty()) << "a finger down across the switch-off is never reported again";
  Touch(0, TouchPhase::Ended);
  Touch(1, TouchPhase::Began);
  Frame();
  Frame();
  EXPECT_EQ(log.back(), "a:1s1");
}

// Each of the three dispatches has one active record, so the saved addresses can be compared
// directly. A listener that keeps a pointer after the release may find another finger in it, with
// its index and frame count set afresh.
TEST_F(SimplyTouchTest, ARecordReleasedThisFrameReturnsToThePoolAfterIt) {
  Frames(2);
  std::vector<STTouch*> seen;
  Listener* a = AddListener("a", 1);
  a->during = [&] {
    for (STTouch* t : st->activeTouch()) seen.push_back(t);
  };
  Touch(0, TouchPhase::Began);
  Frame();
  Touch(0, TouchPhase::Ended);
  Frame();
  Touch(1, TouchPhase::Began);
  Frame();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[2], seen[0]) << "the released record is the next one popped";
  EXPECT_EQ(seen[2]->Index, 1);
  EXPECT_EQ(seen[2]->FramesDown, 0);
}

// One row of the threshold table: the first three values describe the touch and the last two say
// what it must count as. Both flags can be false, since there is a gap between a tap and a slide.
struct TapCase {
  float dpi;
  float moved;  // pixels
  float age;    // seconds
  bool tapped;
  bool slided;
};

class TapTest : public ::testing::TestWithParam<TapCase> {};

// Distances are scaled to 160 dpi, so 100 pixels at 320 dpi count as 50. The rows place the tap
// limit between 29 and 30 units and between 0.19 and 0.21 s, and show 50 as neither a tap nor a
// slide and 61 as a slide. The finger moves along x only, so the vertical check must stay false.
TEST_P(TapTest, TapAndSlideThresholdsInDensityIndependentPixels) {
  engine::Runtime runtime{engine::RuntimeOptions{0.01f}};
  const TapCase c = GetParam();
  engine::Screen::SetSize(1000, 800, c.dpi);
  runtime.Frame(0.01f);
  STTouch t;
  // The age is set by moving the start back from the current time. The start may be negative this
  // early in the run, which does no harm because only the difference counts.
  t.StartTime = engine::Time::time() - c.age;
  t.StartPosition = {100, 100};
  t.Position = {100 + c.moved, 100};
  EXPECT_EQ(t.Tapped(), c.tapped);
  EXPECT_EQ(t.Slided(), c.slided);
  EXPECT_EQ(t.HorizontallySlided(), c.slided);
  EXPECT_FALSE(t.VerticallySlided());
}

INSTANTIATE_TEST_SUITE_P(Thresholds, TapTest,
                         ::testing::Values(TapCase{160, 29, 0.19f, true, false}, TapCase{160, 30, 0.19f, false, false},
                                           TapCase{160, 61, 0.1f, false, true}, TapCase{160, 5, 0.21f, false, false},
                                           TapCase{320, 100, 0.1f, false, false},  // 50 dip
                                           TapCase{320, 58, 0.1f, true, false},    // 29 dip
                                           TapCase{0, 29, 0.1f, true, false},      // no dpi: pixels
                                           TapCase{0, 61, 0.1f, false, true}),
                         [](const ::testing::TestParamInfo<TapCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // numbers are cut to whole ones and the age is given in hundredths of a
                           // second. The row with 320, 100 and 0.1 becomes dpi320_moved100_age10.
                           const TapCase& c = info.param;
                           return "dpi" + std::to_string(static_cast<int>(c.dpi)) + "_moved" +
                                  std::to_string(static_cast<int>(c.moved)) + "_age" +
                                  std::to_string(static_cast<int>(c.age * 100));
                         });

// The camera stands at z -10 looking forwards, then at z 10 looking back, so the plane at z 2 is
// 12 and then 8 units ahead of it. Projecting the found point back must give the same pixel, which
// catches a sign error that the z check alone would miss.
TEST(TouchProjection, ScreenPositionAtZLiesOnThePlaneForEitherCameraFacing) {
  engine::Runtime runtime;
  engine::Screen::SetSize(800, 600, 0.0f);
  for (float facing : {1.0f, -1.0f}) {
    engine::GameObject* camObject = engine::GameObject::Create("cam");
    camObject->AddComponent<engine::Camera>();
    camObject->transform()->SetPosition({0, 0, -10.0f * facing});
    camObject->transform()->SetRotation(engine::Quaternion::LookRotation({0, 0, facing}));
    const engine::Camera* cam = camObject->GetComponent<engine::Camera>();
    STTouch t;
    // The pixel is away from the screen centre at 400, 300, so an error in x or y cannot hide.
    t.Position = {600, 450};
    const engine::Vector3 p = t.ScreenPositionAtZ(2.0f, cam);
    EXPECT_NEAR(p.z, 2.0f, 1e-3f) << "facing " << facing;
    EXPECT_NEAR(t.ScreenPositionAtDepthOnPlane(2.0f, cam).z, 2.0f, 1e-3f);
    const engine::Vector3 back = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, 600, 0.05f);
    EXPECT_NEAR(back.y, 450, 0.05f);
    engine::Object::Destroy(camObject);
    runtime.Frame(0.02f);
  }
}
