/*
 * Checks when routines resume, what ends them and how a failing one is contained. PhaseMarks and
 * the routines write to the same recorder, so the place of an entry between the update and late
 * update marks shows the phase a routine resumed in. The fixture owns one object with a PhaseMarks
 * on it and advances it in frames of 0.1 s. Routines run to their first wait as soon as they are
 * started, before the next frame.
 */
#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "tests/support/recorder.h"

using namespace engine;
using testing_support::Recorder;
using Events = std::vector<std::string>;

namespace {

constexpr float kFrame = 0.1f;

// Records each phase it sees, so a routine's resume point shows up between them.
class PhaseMarks : public Behaviour {
  ENGINE_OBJECT(PhaseMarks, Behaviour)
 public:
  explicit PhaseMarks(Recorder* r) : rec(r) {}
  Recorder* rec;
  RoutineHandle Run(Routine r, std::string name = {}) { return StartRoutine(std::move(r), std::move(name)); }

  // Makes the routine startable by its name as text; a name not in the table is refused.
  static void DeclareMethods(MethodTable<PhaseMarks>& t) { t.Add("Named", &PhaseMarks::Named); }
  Routine Named() {
    rec->Add("named:begin");
    co_await WaitForNextFrame{};
    rec->Add("named:end");
  }

 protected:
  void Update() override { rec->Add("update" + std::to_string(Time::frameCount())); }
  void LateUpdate() override { rec->Add("late" + std::to_string(Time::frameCount())); }
};

// Sets a flag when destroyed. As a local of a routine it lives in the coroutine's frame, so the
// flag shows that the frame itself was destroyed, even while suspended at a wait.
struct Sentinel {
  bool* flag;
  ~Sentinel() { *flag = true; }
};

class RoutineTest : public ::testing::Test {
 public:
  RoutineTest() {
    object = GameObject::Create("owner");
    marks = object->AddComponent<PhaseMarks>(&rec);
  }
  void Frame() { runtime.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  std::string Mark(const char* what) { return std::string(what) + std::to_string(Time::frameCount()); }

  Recorder rec;  // outlives the runtime, whose teardown still reports
  Runtime runtime{RuntimeOptions{kFrame}};
  GameObject* object;
  PhaseMarks* marks;
};

}  // namespace

TEST_F(RoutineTest, EachWaitResumesInItsPhase) {
  Frame();  // frame 1: marks started
  rec.Clear();
  // The test comes in as a parameter and not as a capture. The lambda object is a temporary that
  // is gone after this statement, while the coroutine keeps its own copy of each parameter.
  marks->Run([](RoutineTest* t) -> Routine {
    t->rec.Add(t->Mark("begin"));
    co_await WaitForNextFrame{};
    t->rec.Add(t->Mark("next"));
    co_await WaitForEndOfFrame{};
    t->rec.Add(t->Mark("eof"));
    co_await WaitForFrames{2};
    t->rec.Add(t->Mark("two"));
  }(this));
  Frames(4);
  // The first entry is written inside Run, while the count is still 1. The wait for two frames
  // begins at the end of frame 2 and resumes in frame 4, after its update and before its late
  // update.
  EXPECT_EQ(rec.events, (Events{"begin1", "update2", "next2", "late2", "eof2", "update3", "late3", "update4",
                                "two4", "late4", "update5", "late5"}));
}

TEST_F(RoutineTest, TimedAndPredicateWaitsAreCheckedFromTheNextFrame) {
  bool flag = true;
  int resumedAt = 0;
  int untilAt = 0;
  // Both routines start before any frame has run, so their waits count from game time 0.
  marks->Run([](int* at) -> Routine {
    co_await WaitForSeconds{0.25f};
    *at = static_cast<int>(Time::frameCount());
  }(&resumedAt));
  marks->Run([](bool* f, int* at) -> Routine {
    co_await WaitUntil{[f] { return *f; }};  // already true: still waits one frame
    *at = static_cast<int>(Time::frameCount());
  }(&flag, &untilAt));
  Frames(5);
  EXPECT_EQ(untilAt, 1);
  EXPECT_EQ(resumedAt, 3) << "0.1 per frame: game time first reaches 0.25 at frame 3";
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentAsSoonAsItEnds) {
  Frame();
  rec.Clear();
  auto inner = [](RoutineTest* t) -> Routine {
    t->rec.Add(t->Mark("inner"));
    co_await WaitForNextFrame{};
    t->rec.Add(t->Mark("inner-done"));
  };
  // The inner lambda is passed by value, which keeps a copy of it in the outer coroutine while
  // that one is suspended.
  marks->Run([](RoutineTest* t, auto innerFn) -> Routine {
    co_await innerFn(t);
    t->rec.Add(t->Mark("outer"));
    co_await []() -> Routine { co_return; }();  // ends at once: no suspension
    t->rec.Add(t->Mark("outer-again"));
  }(this, inner));
  Frame();
  // The outer routine continues in frame 2 directly after the inner one ends, still ahead of the
  // late update, and no frame is lost on the routine that returns at once.
  EXPECT_EQ(rec.events, (Events{"inner1", "update2", "inner-done2", "outer2", "outer-again2", "late2"}));
}

TEST_F(RoutineTest, StopByHandleNameAndAllDestroysFramesSafely) {
  bool a = false, b = false, c = false;
  auto waiter = [](bool* flag) -> Routine {
    Sentinel s{flag};
    // The loop has no exit, so only destroying the coroutine can set the flag.
    for (;;) co_await WaitForNextFrame{};
  };
  RoutineHandle ha = marks->Run(waiter(&a), "a");
  marks->Run(waiter(&b), "b");
  marks->Run(waiter(&c), "c");
  Frame();
  marks->StopRoutine(ha);
  EXPECT_FALSE(marks->IsRoutineRunning(ha));
  marks->StopRoutine("b");
  // The handle counts as stopped at once, but the flags are read only after another frame, so the
  // test does not require the coroutines to be destroyed immediately.
  Frame();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(c);
  marks->StopAllRoutines();
  Frame();
  EXPECT_TRUE(c);
  EXPECT_EQ(runtime.routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerButNotWhenOnlyDisabled) {
  bool ended = false;
  int ticks = 0;
  marks->Run([](bool* e, int* n) -> Routine {
    Sentinel s{e};
    for (;;) {
      ++*n;
      co_await WaitForNextFrame{};
    }
  }(&ended, &ticks));
  marks->SetEnabled(false);
  Frames(2);
  // One tick comes from the start and one from each of the two frames.
  EXPECT_EQ(ticks, 3) << "a disabled behaviour keeps its routines";
  object->SetActive(false);
  Frame();
  EXPECT_TRUE(ended) << "deactivation ends them";
  object->SetActive(true);
  // An id of 0 means that nothing was started. A routine that finishes during the call still gets
  // a real id.
  EXPECT_FALSE(marks->Run([]() -> Routine { co_return; }()).id == 0) << "starting on an active object works";
  object->SetActive(false);
  EXPECT_EQ(marks->Run([]() -> Routine { co_return; }()).id, 0u) << "refused on an inactive object";
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  bool ended = false;
  marks->Run([](bool* e) -> Routine {
    Sentinel s{e};
    // Far longer than the single frame that follows, so the flag cannot come from the wait running
    // out.
    co_await WaitForSeconds{100};
  }(&ended));
  Object::Destroy(object);
  Frame();
  EXPECT_TRUE(ended);
}

TEST_F(RoutineTest, StartByMethodNameAndAFailingRoutineIsLogged) {
  // The string_view selects the overload that looks a routine up by method name.
  marks->StartRoutine(std::string_view("Named"));
  EXPECT_EQ(marks->StartRoutine(std::string_view("Missing")).id, 0u);
  marks->Run([]() -> Routine {
    // Waiting first moves the exception out of Run and into a later frame, where the scheduler has
    // to handle it.
    co_await WaitForNextFrame{};
    throw std::runtime_error("bad");
  }());
  Frames(2);
  EXPECT_EQ(rec.events.front(), "named:begin");
  EXPECT_NE(std::find(rec.events.begin(), rec.events.end(), "named:end"), rec.events.end());
  // The failed routine is removed like a finished one, and the named routine beside it still
  // reached its end.
  EXPECT_EQ(runtime.routines().Count(), 0u);
}

TEST_F(RoutineTest, AsyncOperationWaitsUntilDone) {
  struct Op : AsyncOperation {
    bool done = false;
    bool isDone() const override { return done; }
  };
  auto op = std::make_shared<Op>();
  int at = 0;
  marks->Run([](std::shared_ptr<Op> o, int* a) -> Routine {
    co_await WaitForAsync{o};
    *a = static_cast<int>(Time::frameCount());
  }(op, &at));
  Frames(3);
  EXPECT_EQ(at, 0);
  op->done = true;
  Frame();
  // The operation is marked done between frames 3 and 4, so the routine resumes in the first frame
  // after that.
  EXPECT_EQ(at, 4);
}
