/*
 * Runs a real engine runtime one frame at a time and checks in which order a root, its masters and
 * their sub-components receive their hooks. The hooks append "label:event" strings to one recorder
 * reached through gRec, and each such test compares the recorded list or counts in it. Most scenes
 * begin with a root, because a master registers with the current root when it starts; some tests
 * then edit that list by hand. A second group covers behaviours that publish their enabled
 * instances through a static accessor. The recorder must be in place before the first object is
 * created and must outlast the runtime's shutdown, since teardown hooks write to it too.
 */
#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "framework/behaviour/root_behaviour.h"
#include "framework/behaviour/single_behaviour.h"
#include "tests/support/recorder.h"

using namespace zanthe;
using testing_support::Recorder;
using Events = std::vector<std::string>;

namespace {

// The hooks use this without a null check, so it has to point at a live recorder for as long as
// objects can wake, tick or be torn down.
Recorder* gRec = nullptr;

// Sub-component that logs its hooks under its master's label. Init is defined below Master because
// it needs that complete type.
class CountingSub : public SubComponent {
 public:
  std::string label;
  void Init() override;
  void Setup() override { gRec->Add(label + ":setup"); }
  void LateSetup() override { gRec->Add(label + ":late-setup"); }
  void Tick() override { gRec->Add(label + ":tick"); }
  void Unsetup() override { gRec->Add(label + ":unsetup"); }
};

class Master : public MasterBehaviour {
  ENGINE_OBJECT(Master, MasterBehaviour)
 public:
  explicit Master(std::string l) : label(std::move(l)) {}
  std::string label;
  CountingSub* sub = nullptr;
  std::function<void()> onTick;

  void Init() override {
    // Logged before the sub-component is made, which is why "a:init" comes before "a.sub:init" in
    // the expected lists.
    gRec->Add(label + ":init");
    InitSubComponent(sub);
  }
  void Setup() override { gRec->Add(label + ":setup"); }
  void LateSetup() override { gRec->Add(label + ":late-setup"); }
  void Tick() override {
    gRec->Add(label + ":tick");
    if (auto f = onTick) f();  // a copy: the hook may replace itself
  }
  void Unsetup() override { gRec->Add(label + ":unsetup"); }
};

void CountingSub::Init() {
  // The cast is unchecked, so this sub-component may only be attached to a Master. All of its kind
  // under one master share one label, for example "a.sub", and tests count them together.
  label = static_cast<Master*>(master.Get())->label + ".sub";
  gRec->Add(label + ":init");
}

class TestRoot : public RootBehaviour<TestRoot> {
  ENGINE_OBJECT(TestRoot, RootBehaviour<TestRoot>)
 public:
  void Setup() override { gRec->Add("root:setup"); }
  void LateSetup() override { gRec->Add("root:late-setup"); }
  void Tick() override { gRec->Add("root:tick"); }
};

// No object of this type is created; it is there to ask for Instance() while the root is a
// TestRoot.
class OtherRoot : public RootBehaviour<OtherRoot> {
  ENGINE_OBJECT(OtherRoot, RootBehaviour<OtherRoot>)
};

class Lone : public SingleBehaviour<Lone> {
  ENGINE_OBJECT(Lone, engine::Behaviour)
};

class Many : public MultiBehaviour<Many> {
  ENGINE_OBJECT(Many, engine::Behaviour)
};

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() { gRec = &rec; }
  ~FrameworkTest() override {
    // Shut down while gRec is still set: the masters torn down here log their unsetup through it.
    runtime.Shutdown();
    gRec = nullptr;
  }
  Master* AddMaster(const std::string& label) {
    return engine::GameObject::Create(label)->AddComponent<Master>(label);
  }
  // With the runtime options below, a frame of 0.02 runs exactly one fixed step, which the count
  // of "driver:fixed" relies on.
  void Frame() { runtime.Frame(0.02f); }
  // Past the first two frames: masters started, late setup done.
  void Settle() {
    Frame();
    Frame();
    rec.Clear();
  }

  // Declared before the runtime so that it is destroyed after it.
  Recorder rec;
  engine::Runtime runtime{engine::RuntimeOptions{0.02f}};
};

}  // namespace

// The root sets up inside AddComponent, before any frame, while a master waits for the first frame
// to init and set up. In each pass the root goes first, then the master, then that master's
// sub-component.
TEST_F(FrameworkTest, SceneTimelineFromWakeToLateSetup) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  AddMaster("a");
  EXPECT_EQ(rec.events, (Events{"root:setup"})) << "the root sets up when it wakes";
  Frame();
  EXPECT_EQ(rec.events, (Events{"root:setup", "a:init", "a.sub:init", "a:setup", "a.sub:setup", "root:tick", "a:tick",
                                "a.sub:tick"}));
  rec.Clear();
  Frame();
  EXPECT_EQ(rec.events, (Events{"root:tick", "a:tick", "a.sub:tick", "root:late-setup", "a:late-setup", "a.sub:late-setup"}))
      << "late setup one frame after the root's start, after that frame's ticks";
  EXPECT_EQ(TestRoot::Instance(), Root::root());
  EXPECT_EQ(OtherRoot::Instance(), nullptr) << "Instance is empty when the root is another type";
}

// The tick pass walks the live list by position, so editing the list from a tick changes who is
// still reached in that pass.
TEST_F(FrameworkTest, PassRulesForMastersAddedOrRemovedDuringATick) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  Master* a = AddMaster("a");
  Master* b = AddMaster("b");
  AddMaster("c");
  Master* e = AddMaster("e");
  Settle();
  // This takes e off the list but leaves its object alive, so the second half can register it
  // again.
  Root::RemoveMaster(e);
  // a removes itself: b shifts into a's place and is skipped in this pass.
  a->onTick = [&] {
    // The list is a, b, c and the walk is at place 0. Removal makes it b, c, the walk moves on to
    // place 1 and finds c. The sub-component of a still ticks, because a's own tick is already
    // under way.
    Root::RemoveMaster(a);
    a->onTick = nullptr;
  };
  Frame();
  EXPECT_EQ(rec.events, (Events{"root:tick", "a:tick", "a.sub:tick", "c:tick", "c.sub:tick"}));
  rec.Clear();
  Root::RemoveMaster(b);
  Root::AddMaster(a);
  // The list is now c, a. A master registered during the pass ticks in that pass, last.
  a->onTick = [&] {
    Root::AddMaster(e);
    a->onTick = nullptr;
  };
  Frame();
  EXPECT_EQ(rec.events, (Events{"root:tick", "c:tick", "c.sub:tick", "a:tick", "a.sub:tick", "e:tick", "e.sub:tick"}));
}

// A master is gated by its own object's flag and its own enabled state, not by whether its
// ancestors are active.
TEST_F(FrameworkTest, OnlyTheOwnActiveFlagAndEnabledGateTicks) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  engine::GameObject* parent = engine::GameObject::Create("parent");
  Master* child = engine::GameObject::Create("child", parent->transform())->AddComponent<Master>("child");
  Master* off = AddMaster("off");
  Settle();
  parent->SetActive(false);
  off->SetEnabled(false);
  Frame();
  // The colon keeps "child.sub:tick" out of the match. The checks on "off" and the later one on
  // "child" leave it out so that they cover the sub-component as well.
  EXPECT_EQ(rec.With("child:"), (Events{"child:tick"})) << "a parent's deactivation does not stop a master";
  EXPECT_TRUE(rec.With("off").empty());
  child->gameObject()->SetActive(false);
  rec.Clear();
  Frame();
  EXPECT_TRUE(rec.With("child").empty());
}

// A sub-component is unset before its master, the reverse of the setup order, and both are done
// before the root's tick of the next frame.
TEST_F(FrameworkTest, TeardownRunsSubComponentsFirstAndTheRootReadsEmptyAfterwards) {
  engine::GameObject* rootObject = engine::GameObject::Create("root");
  rootObject->AddComponent<TestRoot>();
  Master* a = AddMaster("a");
  Settle();
  engine::Object::Destroy(a->gameObject());
  Frame();
  EXPECT_EQ(rec.events, (Events{"a.sub:unsetup", "a:unsetup", "root:tick"}));
  EXPECT_TRUE(Root::MasterBehaviours().empty());
  engine::Object::Destroy(rootObject);
  Frame();
  EXPECT_EQ(Root::root(), nullptr) << "no dangling root once its scene is gone";
  // The list can be read with no root present: it is simply empty, and a master that starts then
  // is not kept for a later root.
  AddMaster("late");
  Frame();
  EXPECT_TRUE(Root::MasterBehaviours().empty()) << "without a root nothing registers";
}

TEST_F(FrameworkTest, SubComponentAddedTwiceInitsTwiceAndListsOnce) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  Master* a = AddMaster("a");
  Frame();
  rec.Clear();
  // Adding a sub-component that is already listed runs its Init again at once, without waiting for
  // a frame, but the list keeps a single entry.
  a->AddSubComponent(a->sub);
  EXPECT_EQ(rec.events, (Events{"a.sub:init"}));
  EXPECT_EQ(a->components()->size(), 1u);
}

// The instance is a single slot: enabling writes it and disabling clears it, whoever holds it.
// Here second holds the slot, disabling first empties it although second is still enabled, and
// enabling first again fills it with first.
TEST_F(FrameworkTest, SingleBehaviourInstanceEmptiesWhenAnyInstanceIsDisabled) {
  Lone* first = engine::GameObject::Create("one")->AddComponent<Lone>();
  Lone* second = engine::GameObject::Create("two")->AddComponent<Lone>();
  EXPECT_EQ(Lone::Instance(), second);
  first->SetEnabled(false);
  EXPECT_EQ(Lone::Instance(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Lone::Instance(), first);
}

// A master made during a tick registers when it starts, later in the same frame. The late-setup
// pass runs one frame after the root's start, after that frame's ticks: masters made during the
// ticks up to then get it, those made after never do.
TEST(FrameworkLateSetup, MastersMadeDuringTicksGetItOnlyUntilThePass) {
  struct Case {
    // Frame number, counted from 1, in whose tick the new master is created. The late-setup pass
    // comes at the end of frame 2, so 1 and 2 are in time and 3 is too late.
    int madeInFrame;
    bool getsLateSetup;
  } cases[] = {{1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.madeInFrame);
    Recorder rec;
    gRec = &rec;
    {
      // Each case gets a fresh runtime, so no root or master carries over. The inner scope ends
      // its life before gRec is cleared.
      engine::Runtime runtime{engine::RuntimeOptions{0.02f}};
      engine::GameObject::Create("root")->AddComponent<TestRoot>();
      Master* maker = engine::GameObject::Create("maker")->AddComponent<Master>("maker");
      int frame = 0;
      // The hook reads frame by reference, so the loop below must advance this same variable and
      // not one of its own.
      maker->onTick = [&] {
        if (frame == c.madeInFrame) engine::GameObject::Create("made")->AddComponent<Master>("made");
      };
      // Four frames leave one after the latest creation, in frame 3, so that even this master gets
      // to tick.
      for (frame = 1; frame <= 4; ++frame) runtime.Frame(0.02f);
      EXPECT_EQ(rec.With("made:setup").size(), 1u);
      EXPECT_EQ(rec.With("made:tick").empty(), false) << "it ticks from the frame after it was made";
      EXPECT_EQ(rec.With("made:late-setup").size(), c.getsLateSetup ? 1u : 0u);
      EXPECT_EQ(rec.With("made.sub:late-setup").size(), c.getsLateSetup ? 1u : 0u);
      EXPECT_EQ(rec.With("maker:late-setup").size(), 1u);
      runtime.Shutdown();
    }
    gRec = nullptr;
  }
}

TEST_F(FrameworkTest, MultiBehaviourListsEnabledInstancesInEnableOrderUntilDisabledOrDestroyed) {
  Many* a = engine::GameObject::Create("a")->AddComponent<Many>();
  Many* b = engine::GameObject::Create("b")->AddComponent<Many>();
  Many* c = engine::GameObject::Create("c")->AddComponent<Many>();
  // Turns the handles into plain pointers; an entry whose object is destroyed becomes nullptr but
  // still takes up its place.
  auto listed = [] {
    std::vector<Many*> out;
    for (const auto& h : Many::Instances()) out.push_back(h.Get());
    return out;
  };
  // Disabling drops a from the front and enabling appends it, so a, b, c becomes b, c, a.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(listed(), (std::vector<Many*>{b, c, a}));
  // Destroying only empties the handle for now. The entry itself goes during the next frame, when
  // teardown disables the component.
  engine::Object::Destroy(c->gameObject());
  EXPECT_EQ(listed(), (std::vector<Many*>{b, nullptr, a})) << "a destroyed instance reads empty at once";
  Frame();
  EXPECT_EQ(listed(), (std::vector<Many*>{b, a})) << "and leaves the list when it is disabled in its teardown";
}

namespace {

// Masters and sub-components that use only some passes.
class LateSub : public SubComponent {
 public:
  void LateTick() override { gRec->Add("sub:late"); }
};

// Has a late tick and no tick of its own, so it can be left out of the tick pass while it keeps
// its place in the master list.
class LateOnly : public MasterBehaviour {
  ENGINE_OBJECT(LateOnly, MasterBehaviour)
 public:
  explicit LateOnly(std::string l) : label(std::move(l)) {}
  std::string label;
  void LateTick() override { gRec->Add(label + ":late"); }
};

// Does its work in the driver and leaves the hook alone.
class OwnDriver : public MasterBehaviour {
  ENGINE_OBJECT(OwnDriver, MasterBehaviour)
 public:
  void _FixedTick() override {
    // The FixedTick hook is not overridden here, so a pass that judged by the hook alone would
    // skip this master and lose the work below.
    MasterBehaviour::_FixedTick();
    gRec->Add("driver:fixed");
  }
};

// Calls the empty base hook from its own.
class CallsBase : public MasterBehaviour {
  ENGINE_OBJECT(CallsBase, MasterBehaviour)
 public:
  void Tick() override {
    // Reaching the empty base hook must not be taken as a sign that this class has no tick; the
    // test expects it to go on ticking.
    MasterBehaviour::Tick();
    gRec->Add("calls-base:tick");
  }
};

// Not declared as an engine object of its own: nothing is known of its class.
class Undeclared : public LateOnly {
 public:
  Undeclared() : LateOnly("undeclared") {}
  // LateOnly, the nearest declared class, has no Tick, so going by declared classes alone would
  // miss this override.
  void Tick() override { gRec->Add("undeclared:tick"); }
};

// Keeps the ":tick" events in their order, so that late ticks from masters such as "quiet" do not
// disturb the comparison.
Events Ticks(const Recorder& rec) {
  Events out;
  for (const std::string& e : rec.events) {
    if (e.ends_with(":tick")) out.push_back(e);
  }
  return out;
}

}  // namespace

TEST_F(FrameworkTest, EachPassRunsWhatItsClassesDeclareEvenAfterOthersLeftIt) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  engine::GameObject::Create("late")->AddComponent<LateOnly>("late");
  engine::GameObject::Create("driver")->AddComponent<OwnDriver>();
  engine::GameObject::Create("calls-base")->AddComponent<CallsBase>();
  engine::GameObject::Create("undeclared")->AddComponent<Undeclared>();
  // The passes have already run during these two frames, so the counts below show that no master
  // with work to do was dropped from its pass by then.
  Settle();
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_EQ(rec.With("late:late").size(), 2u);
  EXPECT_EQ(rec.With("driver:fixed").size(), 2u) << "one fixed step a frame";
  EXPECT_EQ(rec.With("calls-base:tick").size(), 2u);
  EXPECT_EQ(rec.With("undeclared:tick").size(), 2u);
}

// Neither Master nor CountingSub has a late tick, so m has nothing to do in that pass until a
// LateSub is attached. The pass must then pick m up again, and its ordinary tick must still run
// once.
TEST_F(FrameworkTest, ASubComponentAddedLaterBringsItsMasterBackIntoThePass) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  Master* m = AddMaster("m");
  Settle();
  Frame();
  EXPECT_TRUE(rec.With("sub:late").empty());
  LateSub* late = nullptr;
  m->InitSubComponent(late);
  rec.Clear();
  Frame();
  EXPECT_EQ(rec.With("sub:late").size(), 1u);
  EXPECT_EQ(rec.With("m:tick").size(), 1u);
}

// The list [quiet, a, b], quiet out of the tick pass: a removing itself still shifts b onto a's
// place, so b is skipped in that pass.
TEST_F(FrameworkTest, AMasterOutOfThePassStillCountsForTheRemovalRule) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  engine::GameObject::Create("quiet")->AddComponent<LateOnly>("quiet");
  Master* a = AddMaster("a");
  AddMaster("b");
  Settle();
  a->onTick = [&] {
    Root::RemoveMaster(a);
    a->onTick = nullptr;
  };
  Frame();
  // Counted in the full list, a stands at place 1 and b at 2. Removal moves b to 1 while the walk
  // goes on to 2, which is now past the end.
  EXPECT_EQ(Ticks(rec), (Events{"root:tick", "a:tick", "a.sub:tick"}));
  EXPECT_EQ(rec.With("quiet:late").size(), 1u);
  rec.Clear();
  Frame();
  // The skip lasts for one pass: the list is now quiet, b, and b is reached normally.
  EXPECT_EQ(Ticks(rec), (Events{"root:tick", "b:tick", "b.sub:tick"}));
}

TEST_F(FrameworkTest, RemovingAMasterTakesItsFirstEntry) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  Master* a = AddMaster("a");
  Master* b = AddMaster("b");
  Master* c = AddMaster("c");
  Settle();
  // AddMaster does not look for duplicates, so a is now listed twice. Each removal below takes out
  // one entry, the earliest, and keeps the order of the rest.
  Root::AddMaster(a);
  auto listed = [] {
    std::vector<MasterBehaviour*> out;
    for (const auto& h : Root::MasterBehaviours()) out.push_back(h.Get());
    return out;
  };
  ASSERT_EQ(listed(), (std::vector<MasterBehaviour*>{a, b, c, a}));
  Root::RemoveMaster(a);
  EXPECT_EQ(listed(), (std::vector<MasterBehaviour*>{b, c, a}));
  Root::RemoveMaster(b);
  EXPECT_EQ(listed(), (std::vector<MasterBehaviour*>{c, a}));
  Root::RemoveMaster(a);
  Root::RemoveMaster(a);
  EXPECT_EQ(listed(), (std::vector<MasterBehaviour*>{c})) << "removing what is not listed changes nothing";
  Frame();
  EXPECT_EQ(Ticks(rec), (Events{"root:tick", "c:tick", "c.sub:tick"}));
}

// A master listed by hand that never woke gets no destroy callback; freeing it still takes it
// off the list, so no pass reaches it afterwards.
TEST_F(FrameworkTest, AFreedMasterLeavesTheListEvenWithoutItsTeardown) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  engine::GameObject* asleep = engine::GameObject::Create("asleep");
  // Must come before AddComponent: on an active object the component would wake as it is added.
  asleep->SetActive(false);
  Master* never = asleep->AddComponent<Master>("never");
  AddMaster("b");
  Settle();
  Root::AddMaster(never);
  engine::Object::Destroy(asleep);
  Frame();
  ASSERT_EQ(Root::MasterBehaviours().size(), 1u);
  Frame();
  // Covers both frames, as the recorder is not cleared between them; "never" appears in neither.
  EXPECT_EQ(Ticks(rec), (Events{"root:tick", "b:tick", "b.sub:tick", "root:tick", "b:tick", "b.sub:tick"}));
}

// The flag a pass reads is the object's own, taken when the master is added and kept as the
// object is switched.
TEST_F(FrameworkTest, AMasterAddedToAnInactiveObjectTicksOnlyWhileTheObjectIsActive) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  engine::GameObject* object = engine::GameObject::Create("asleep");
  object->SetActive(false);
  Master* m = object->AddComponent<Master>("m");
  // A master registers itself when it starts, which has not happened on a sleeping object. Without
  // this call the first check would pass merely because m was not listed.
  Root::AddMaster(m);
  Settle();
  Frame();
  EXPECT_TRUE(rec.With("m:tick").empty());
  object->SetActive(true);
  Frame();
  EXPECT_FALSE(rec.With("m:tick").empty());
  object->SetActive(false);
  rec.Clear();
  Frame();
  EXPECT_TRUE(rec.With("m:tick").empty());
}

// What a tick switches on a master later in the list holds in that same pass; a master that
// switches itself off still finishes its own tick.
TEST_F(FrameworkTest, SwitchesMadeDuringATickHoldInThatPass) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  Master* a = AddMaster("a");
  Master* b = AddMaster("b");
  Settle();
  struct Case {
    const char* what;
    std::function<void()> during;  // run from a's tick
    bool bTicks;
  };
  const Case cases[] = {
      {"disabled", [&] { b->SetEnabled(false); }, false},
      {"enabled again", [&] { b->SetEnabled(true); }, true},
      {"object switched off", [&] { b->gameObject()->SetActive(false); }, false},
      {"object switched on", [&] { b->gameObject()->SetActive(true); }, true},
      {"destroy asked", [&] { engine::Object::Destroy(b->gameObject()); }, false},
  };
  for (const Case& c : cases) {
    // Since a stands before b in the list, the change is made before the pass reaches b. The hook
    // clears itself so that it acts in one frame only.
    a->onTick = [&] {
      c.during();
      a->onTick = nullptr;
    };
    rec.Clear();
    Frame();
    EXPECT_EQ(!rec.With("b:tick").empty(), c.bTicks) << c.what;
    EXPECT_EQ(!rec.With("b.sub:tick").empty(), c.bTicks) << c.what;
  }
  // The flag is read before a master's turn and not again between its own tick and its
  // sub-component's, so both still run in this frame and neither in the next.
  a->onTick = [&] { a->SetEnabled(false); };
  rec.Clear();
  Frame();
  EXPECT_EQ(rec.With("a"), (Events{"a:tick", "a.sub:tick"}));
  rec.Clear();
  Frame();
  EXPECT_TRUE(rec.With("a").empty());
}

// A sub-component a master adds to itself in its tick ticks in that pass, after the others.
TEST_F(FrameworkTest, ASubComponentAddedDuringItsMastersTickTicksInThatPass) {
  engine::GameObject::Create("root")->AddComponent<TestRoot>();
  Master* a = AddMaster("a");
  Settle();
  // Every sub-component needs its own pointer, as InitSubComponent fills in the one it is given.
  CountingSub* extra[8] = {};
  a->onTick = [&] {
    for (CountingSub*& s : extra) a->InitSubComponent(s);  // enough to move the list
    a->onTick = nullptr;
  };
  Frame();
  // The original sub-component plus the eight new ones, all logging as "a.sub". The same nine in
  // the next frame show that they stay listed.
  EXPECT_EQ(rec.With("a.sub:tick").size(), 9u);
  rec.Clear();
  Frame();
  EXPECT_EQ(rec.With("a.sub:tick").size(), 9u);
}
