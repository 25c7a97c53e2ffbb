/*
 * Checks how references and callbacks behave when objects die or lists change under them. One
 * Listener component serves most tests: handles and queries look it up by class and by interface,
 * SendMessage reaches it by method name, and bound methods call it directly, while its `heard` log
 * shows which calls arrived. The Event tests need no objects and log through lambdas. Tests that
 * create game objects declare a Runtime first, so it exists before the objects and outlives their
 * use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/delegate.h"
#include "engine/base/event.h"
#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

using namespace engine;

namespace {

// A plain interface outside the object hierarchy, so handles and component queries have to work
// for a type that is not itself a component class.
struct IPokeable {
  virtual ~IPokeable() = default;
  virtual int Poke() = 0;
};

class Listener : public Behaviour, public IPokeable {
  ENGINE_OBJECT(Listener, Behaviour)
 public:
  std::vector<std::string> heard;
  void OnTouch(int finger) { heard.push_back("touch" + std::to_string(finger)); }
  void OnOther(int finger) { heard.push_back("other" + std::to_string(finger)); }
  int Poke() override { return 7; }

  // Lists the methods SendMessage can find by text. OnTouch and OnOther are absent because they
  // are reached through Bind instead.
  static void DeclareMethods(MethodTable<Listener>& t) {
    t.Add("ShowLogo", &Listener::ShowLogo);
    t.Add("PlayHit", &Listener::PlayHit);
    t.Add("SetLevel", &Listener::SetLevel);
  }
  void ShowLogo() { heard.push_back("logo"); }
  void PlayHit(std::string arg) { heard.push_back("hit:" + arg); }
  // Logs tenths as a whole number to keep float formatting out of the comparison: 2 becomes
  // "level:20".
  void SetLevel(float v) { heard.push_back("level:" + std::to_string(static_cast<int>(v * 10))); }
};

// Declares no methods of its own, so messages it answers must come from the table of its base.
class LoudListener : public Listener {
  ENGINE_OBJECT(LoudListener, Listener)
};

}  // namespace

TEST(Handle, ReadsEmptyOnceDestroyedAndNeverMatchesAReusedSlot) {
  Runtime runtime;
  GameObject* g = GameObject::Create("g");
  Listener* l = g->AddComponent<Listener>();
  Handle<GameObject> hg(g);
  Handle<Listener> hl(l);
  // The interface part can lie at a different address than the Listener itself, so this handle
  // must track the object and not just compare pointers.
  Handle<IPokeable> hi(static_cast<IPokeable*>(l));
  ASSERT_EQ(hi->Poke(), 7);
  const InstanceId oldId = g->GetInstanceID();
  // The handles read empty right after this call, before a frame has run.
  Object::Destroy(g);
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hl) << "components go with their object";
  EXPECT_FALSE(hi);
  runtime.Frame(0.02f);
  // Created after a frame has passed, so it may take the slot of the destroyed object; the old
  // handle must stay empty even then.
  GameObject* fresh = GameObject::Create("fresh");
  EXPECT_FALSE(hg) << "a reused slot has a new generation";
  EXPECT_GT(fresh->GetInstanceID(), oldId) << "ids are never reused";
}

TEST(Queries, TypesInterfacesAndChildrenInPreOrder) {
  Runtime runtime;
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* a1 = GameObject::Create("a1", a->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  Listener* la1 = a1->AddComponent<Listener>();
  LoudListener* lb = b->AddComponent<LoudListener>();
  // The components are added in the order a1, b, root, so the expected root, a1, b shows that
  // results follow the tree and not the order of creation.
  Listener* lroot = root->AddComponent<Listener>();

  EXPECT_EQ(root->GetComponentInChildren<Listener>(), lroot) << "self first";
  EXPECT_EQ(root->GetComponentsInChildren<Listener>(), (std::vector<Listener*>{lroot, la1, lb}));
  EXPECT_EQ(root->GetComponentsInChildren<IPokeable>().size(), 3u);
  EXPECT_EQ(b->GetComponent<LoudListener>(), lb);
  EXPECT_EQ(a1->GetComponent<LoudListener>(), nullptr);
  // Deactivating a also hides a1 beneath it, leaving root and b. Passing true brings the hidden
  // one back into the result.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Listener>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Listener>(true).size(), 3u);
  EXPECT_EQ(runtime.FindObjectsOfType<Listener>().size(), 2u);
  // Lookup by path and the search towards the parents still work on the inactive branch, and the
  // latter starts with the object itself.
  EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform());
  EXPECT_EQ(a1->GetComponentInParent<Listener>(), la1);
}

// Both components sit on one object and each message reaches both. The two refused calls return
// false and leave no trace in either log.
TEST(SendMessage, CallsRegisteredMethodsWithFittingArguments) {
  Runtime runtime;
  GameObject* g = GameObject::Create("g");
  Listener* plain = g->AddComponent<Listener>();
  LoudListener* loud = g->AddComponent<LoudListener>();
  EXPECT_TRUE(g->SendMessage("ShowLogo"));
  EXPECT_TRUE(g->SendMessage("PlayHit", std::string("fight")));
  EXPECT_TRUE(g->SendMessage("SetLevel", 2)) << "an int fits a float parameter";
  EXPECT_FALSE(g->SendMessage("Missing"));
  EXPECT_FALSE(g->SendMessage("SetLevel", std::string("x"))) << "a text does not fit a float";
  const std::vector<std::string> expected{"logo", "hit:fight", "level:20"};
  EXPECT_EQ(plain->heard, expected);
  EXPECT_EQ(loud->heard, expected) << "derived types inherit the method table";
}

TEST(Event, ChangesDuringInvocationApplyToTheNextInvocation) {
  Event<int> event;
  std::vector<std::string> log;
  // Declared before the first listener, which captures it by reference; the real id is filled in
  // below, before the first Invoke.
  Event<int>::Id second = 0;
  event.Add([&](int v) {
    log.push_back("first" + std::to_string(v));
    // Removal counts at once for a listener not yet reached, so pass 1 logs just "first1". The one
    // added here waits for the next pass. In pass 2 this removes an id that is already gone, which
    // must do no harm.
    event.Remove(second);
    event.Add([&](int w) { log.push_back("added" + std::to_string(w)); });
  });
  second = event.Add([&](int v) { log.push_back("second" + std::to_string(v)); });
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first1"}));
  log.clear();
  event.Invoke(2);
  // Pass 2 adds yet another listener, which again does not run in the pass that added it.
  EXPECT_EQ(log[0], "first2");
  EXPECT_EQ(log[1], "added2");
}

TEST(Event, ASubscriptionRemovesItsListenerWhenItGoesAndMayOutliveTheEvent) {
  std::vector<int> heard;
  auto event = std::make_unique<Event<int>>();
  {
    Subscription kept = event->Subscribe([&](int v) { heard.push_back(v); });
    Subscription dropped = event->Subscribe([&](int v) { heard.push_back(-v); });
    dropped = Subscription();  // replaced: its listener goes at once
    event->Invoke(1);
    EXPECT_EQ(event->Count(), 1u);
    // Moving the event takes the listener along, so the Reset below empties `moved` and its
    // Invoke(2) reaches nobody.
    Event<int> moved = std::move(*event);  // the subscription follows its listener
    kept.Reset();
    moved.Invoke(2);
    EXPECT_EQ(moved.Count(), 0u);
  }
  event = std::make_unique<Event<int>>();
  Subscription outliving = event->Subscribe([&](int v) { heard.push_back(v * 10); });
  event->Invoke(3);
  event.reset();
  outliving.Reset();  // the event is gone: nothing to remove, nothing touched
  // 1 came from `kept` and 30 from `outliving`. A -1 would mean the dropped listener was still
  // called, a 2 that the reset one was.
  EXPECT_EQ(heard, (std::vector<int>{1, 30}));
}

TEST(Event, AListenerWhoseSubscriptionGoesDuringThePassIsNotCalledAgain) {
  Event<> event;
  std::vector<std::string> log;
  // Held by pointer so the first listener can destroy it during the pass. It is filled after
  // `first` subscribes, which puts its listener second in the order. In the second pass the
  // pointer is already null and reset does nothing.
  auto second = std::make_unique<Subscription>();
  Subscription first = event.Subscribe([&] {
    log.push_back("first");
    second.reset();  // the second listener's owner goes mid-pass
  });
  *second = event.Subscribe([&] { log.push_back("second"); });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

// Two bindings are equal when both target and method match, which is what lets Add spot a
// duplicate and Remove work with a freshly made binding.
TEST(BoundMethod, EqualByTargetAndMethodAndSkipsDeadTargets) {
  Runtime runtime;
  Listener* a = GameObject::Create("a")->AddComponent<Listener>();
  Listener* b = GameObject::Create("b")->AddComponent<Listener>();
  EXPECT_EQ(Bind<&Listener::OnTouch>(a), Bind<&Listener::OnTouch>(a));
  EXPECT_FALSE(Bind<&Listener::OnTouch>(a) == Bind<&Listener::OnOther>(a));
  EXPECT_FALSE(Bind<&Listener::OnTouch>(a) == Bind<&Listener::OnTouch>(b));

  DelegateList<int> list;
  EXPECT_TRUE(list.Add(Bind<&Listener::OnTouch>(a)));
  EXPECT_FALSE(list.Add(Bind<&Listener::OnTouch>(a))) << "duplicates are ignored";
  list.Add(Bind<&Listener::OnTouch>(b));
  Object::Destroy(a->gameObject());
  list.Invoke(3);
  EXPECT_TRUE(a->heard.empty()) << "no call reaches a destroyed target";
  EXPECT_EQ(b->heard, (std::vector<std::string>{"touch3"}));
  // After the Invoke the destroyed target no longer counts, leaving just b.
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_TRUE(list.Remove(Bind<&Listener::OnTouch>(b)));
  EXPECT_EQ(list.Count(), 0u);
}
