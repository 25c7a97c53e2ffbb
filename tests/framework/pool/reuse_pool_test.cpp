// The retain-counted pool: prefill, the three-at-a-time recycling walk, temporary retains that
// last until a later frame, and the exact text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "framework/pool/blueprint.h"
#include "framework/pool/reuse_pool.h"

namespace {

using zanthe::ReusePool;

// Test item that counts how often the pool took it back. The default index -1 marks one that was
// made without the numbering factory.
struct Item : zanthe::Reusable {
  explicit Item(int i = -1) : index(i) {}
  int index;
  int prepared = 0;
  void PrepareForRecycle() override { ++prepared; }
};

// A pool whose items are numbered in creation order.
struct Numbered {
  // Must stay declared before pool: the pool's constructor already calls the factory to prefill,
  // and that reads and raises this counter. The factory also holds this, so a Numbered must not be
  // copied or moved.
  int made = 0;
  ReusePool<Item> pool;
  Numbered(int start, int max) : pool(start, max, [this] { return new Item(made++); }) {}
};

std::vector<int> Indices(const std::vector<Item*>& items) {
  std::vector<int> out;
  for (const Item* item : items) out.push_back(item->index);
  return out;
}

// Prefilling makes items 0 to 3 in order, so the last one made, 3, is on top of the stack and is
// handed out first.
TEST(ReusePoolTest, PrefilledItemsAreAllFree) {
  Numbered n(4, 10);
  EXPECT_EQ(n.made, 4);
  EXPECT_EQ(n.pool.GetActiveCount(), 0);
  EXPECT_EQ(n.pool.ToString(), "max: 10 currentSize 4 unused: 4 used: 0");
  Item* first = n.pool.AcquireReusable();
  EXPECT_EQ(first->index, 3) << "the free items are a stack";
  EXPECT_EQ(n.pool.ToString(), "max: 10 currentSize 4 unused: 3 used: 1");
}

TEST(ReusePoolTest, AcquireRecyclesAtMostThreeAndHandsOutTheLastRecycled) {
  Numbered n(0, 10);
  // Held while they are taken, so that no acquire takes back an earlier one, then let go.
  std::vector<Item*> items;
  for (int i = 0; i < 5; ++i) items.push_back(n.pool.GetRetainedReusable());
  for (Item* item : items) item->Unretain();
  EXPECT_EQ(Indices(n.pool.GetUsedList()), (std::vector<int>{0, 1, 2, 3, 4}));

  // The walk starts at the oldest item and takes back 0, 1 and 2, then stops at its limit of
  // three. The last one taken back, 2, is on top of the free stack, so it is handed out and joins
  // the end of the used list, leaving 0 and 1 free.
  Item* handed = n.pool.AcquireReusable();
  EXPECT_EQ(handed->index, 2);
  EXPECT_EQ(Indices(n.pool.GetUsedList()), (std::vector<int>{3, 4, 2}));
  EXPECT_EQ(n.made, 5) << "nothing new was made";
  EXPECT_EQ(n.pool.GetUsedList()[2]->prepared, 1);
  EXPECT_EQ(n.pool.ToString(), "max: 10 currentSize 5 unused: 2 used: 3");
}

// Traces the walk with retained items in between. In the second scenario it passes 0 and 2, takes
// back 1, 3 and 4, and hands out 4, which leaves 0, 2, 5, 4. In the first nothing can be taken
// back, so item 3 is made even though the maximum is 0.
TEST(ReusePoolTest, RecyclingScenarios) {
  struct Scenario {
    const char* name;
    std::vector<int> retainCounts;  // of the items in use, oldest first, before one acquire
    std::vector<int> usedAfter;     // indices in use after it
    int handed;
  };
  const Scenario scenarios[] = {
      {"retained items are never recycled", {1, 1, 1}, {0, 1, 2, 3}, 3},
      {"a free run after retained ones", {1, 0, 1, 0, 0, 0}, {0, 2, 5, 4}, 4},
      {"the item moving into a recycled place is examined", {0, 0, 1}, {2, 1}, 1},
      {"negative counts are not zero", {-1, 0}, {0, 1}, 1},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Numbered n(0, 0);
    std::vector<Item*> items;
    for (std::size_t i = 0; i < s.retainCounts.size(); ++i) items.push_back(n.pool.GetRetainedReusable());
    // Items arrive with a count of 1, and these loops move it to the wanted value: -1 takes two
    // Unretain calls. This waits until all items exist, because one already at zero would be taken
    // back by the next acquire.
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (int r = 1; r < s.retainCounts[i]; ++r) items[i]->Retain();
      for (int r = 1; r > s.retainCounts[i]; --r) items[i]->Unretain();
    }
    Item* handed = n.pool.AcquireReusable();
    EXPECT_EQ(handed->index, s.handed);
    EXPECT_EQ(Indices(n.pool.GetUsedList()), s.usedAfter);
  }
}

TEST(ReusePoolTest, RetainedItemsComeBackOnlyWhenUnretained) {
  Numbered n(0, 0);
  Item* held = n.pool.GetRetainedReusable();
  EXPECT_EQ(held->GetRetainCount(), 1);
  // Each item is retained as soon as it is handed out, so the next acquire cannot reuse it and
  // five more are made. Once held is let go, it is the only item at zero.
  for (int i = 0; i < 5; ++i) n.pool.AcquireReusable()->Retain();
  EXPECT_EQ(n.pool.GetActiveCount(), 6);
  held->Unretain();
  Item* next = n.pool.AcquireReusable();
  EXPECT_EQ(next, held);
}

TEST(ReusePoolTest, TemporaryRetainsLastUntilTheFirstAcquireOfALaterFrame) {
  engine::Runtime runtime;
  runtime.Frame(0.02f);
  Numbered n(0, 0);
  Item* temp = n.pool.GetTemporaryReusable();
  EXPECT_EQ(temp->GetRetainCount(), 1);
  // This second item is retained for the sake of the next frame. At zero it would be recycled
  // right after temp, and the acquire would hand out this one instead.
  n.pool.AcquireReusable()->Retain();  // same frame: the temporary retain stands
  EXPECT_EQ(temp->GetRetainCount(), 1);

  runtime.Frame(0.02f);
  Item* after = n.pool.AcquireReusable();
  EXPECT_EQ(temp->GetRetainCount(), 0) << "released by the first acquire of the next frame";
  EXPECT_EQ(after, temp) << "and recycled by the same acquire";

  // The item in after is at zero, so this call takes it back and hands the same object out with a
  // new temporary retain. The acquire below is not the first of its frame and therefore releases
  // nothing.
  Item* again = n.pool.GetTemporaryReusable();  // made after this frame's release
  n.pool.AcquireReusable();
  EXPECT_EQ(again->GetRetainCount(), 1) << "kept until a later frame";
}

// ForceRecycle does not wait for the retain count to reach zero. Calling it on a free item or on
// null has no effect, so an item cannot end up on the free stack twice.
TEST(ReusePoolTest, ForceRecycleTakesBackAtOnceButNeverTwice) {
  Numbered n(0, 3);
  Item* a = n.pool.GetRetainedReusable();
  n.pool.ForceRecycle(a);
  EXPECT_EQ(n.pool.GetActiveCount(), 0);
  EXPECT_EQ(a->prepared, 1);
  n.pool.ForceRecycle(a);  // already free: left alone
  n.pool.ForceRecycle(nullptr);
  EXPECT_EQ(a->prepared, 1);
  EXPECT_EQ(n.pool.AcquireReusable(), a);
  // The item comes back with its earlier retain still counted, so this acquire cannot recycle it
  // and has to make a second one.
  EXPECT_NE(n.pool.AcquireReusable(), a) << "one free copy only";
  EXPECT_EQ(n.pool.ToString(), "max: 3 currentSize 2 unused: 0 used: 2");
}

TEST(ReusePoolTest, TextFormReportsMaximumSizeFreeAndUsed) {
  Numbered n(2, 10);
  std::vector<Item*> taken;
  // The two prefilled items go first and four more are made, giving a size of 6. Taking two back
  // by force moves them to unused without changing the size.
  for (int i = 0; i < 6; ++i) taken.push_back(n.pool.GetRetainedReusable());
  n.pool.ForceRecycle(taken[0]);
  n.pool.ForceRecycle(taken[1]);
  EXPECT_EQ(n.pool.ToString(), "max: 10 currentSize 6 unused: 2 used: 4");
}

TEST(ReusePoolTest, WithoutAFactoryPlainItemsAreDefaultMade) {
  ReusePool<Item> pool(2, 2);
  EXPECT_EQ(pool.AcquireReusable()->index, -1);
  EXPECT_EQ(pool.ToString(), "max: 2 currentSize 2 unused: 1 used: 1");
}

// An engine component used as a pool item. Being taken back switches its object off, and nothing
// in this class switches it on again.
class PooledBehaviour : public engine::Behaviour, public zanthe::Reusable {
  ENGINE_OBJECT(PooledBehaviour, engine::Behaviour)

 public:
  void PrepareForRecycle() override { gameObject()->SetActive(false); }
};

TEST(ReusePoolTest, EngineObjectItemsStayOwnedByTheirScene) {
  // Declared before the pools, so it is destroyed after them; the factory also needs it in place
  // to create objects.
  engine::Runtime runtime;
  ReusePool<PooledBehaviour> pool(1, 4, [] {
    return engine::GameObject::Create("pooled")->AddComponent<PooledBehaviour>();
  });
  PooledBehaviour* item = pool.AcquireReusable();
  ASSERT_NE(item, nullptr);
  pool.ForceRecycle(item);
  EXPECT_FALSE(item->gameObject()->activeSelf());

  std::vector<std::string> errors;
  // Echo is off while the expected error is logged. The listener writes to a local vector, so it
  // is unsubscribed before the test ends.
  engine::Debug::SetEcho(false, false);
  const auto id = engine::Debug::SubscribeThreaded([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Error) errors.push_back(m.message);
  });
  ReusePool<PooledBehaviour> noFactory(0, 1);
  EXPECT_EQ(noFactory.AcquireReusable(), nullptr) << "an engine object cannot be made by new";
  EXPECT_EQ(noFactory.GetActiveCount(), 0);
  EXPECT_EQ(noFactory.ToString(), "max: 1 currentSize 0 unused: 0 used: 0");
  engine::Debug::Unsubscribe(id);
  engine::Debug::SetEcho(false, true);
  EXPECT_EQ(errors, std::vector<std::string>{"ReusePool: no factory to make an item"});
}

// The scene may free pooled objects behind the pool's back. The pool notices at the next acquire:
// it drops the dead entry in use, passes over the dead free one and calls the factory.
TEST(ReusePoolTest, EngineObjectItemsTheirSceneDestroysAreDroppedNotHandedOut) {
  engine::Runtime runtime;
  ReusePool<PooledBehaviour> pool(2, 4, [] {
    return engine::GameObject::Create("pooled")->AddComponent<PooledBehaviour>();
  });
  PooledBehaviour* inUse = pool.GetRetainedReusable();
  PooledBehaviour* free = pool.AcquireReusable();
  pool.ForceRecycle(free);
  engine::Object::Destroy(free->gameObject());
  engine::Object::Destroy(inUse->gameObject());
  runtime.Frame(0.02f);  // both freed
  ASSERT_EQ(pool.GetUsedList().size(), 1u);
  EXPECT_FALSE(pool.GetUsedList()[0].IsAlive());

  PooledBehaviour* next = pool.AcquireReusable();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->IsDestroyed()) << "a fresh item, not a freed one";
  EXPECT_EQ(pool.GetActiveCount(), 1) << "the dead item in use was dropped";
  // The text still counts the two destroyed items: two prefilled and one new make a size of 3 with
  // none unused. GetActiveCount looks at the used list and reports 1.
  EXPECT_EQ(pool.ToString(), "max: 4 currentSize 3 unused: 0 used: 3");
}

struct NumberedBlueprint : zanthe::Blueprint, zanthe::IAutomaticBlueprint {
  NumberedBlueprint(std::string name, int id) : zanthe::Blueprint(std::move(name)), id_(id) {}
  int GetBlueprintID() const override { return id_; }
  int id_;
};

struct NumberedHub : zanthe::BlueprintHub<NumberedBlueprint> {
  std::string GetBlueprintPath() const override { return "blueprints"; }
  std::string GetHubPath() const override { return "hub"; }
};

// The blueprints a and c share id 1, and the one added first wins the lookup. An id that nobody
// has gives nullptr.
TEST(BlueprintHubTest, SharedIdGivesTheEarlierBlueprint) {
  NumberedHub hub;
  NumberedBlueprint a("a", 1), b("b", 2), c("c", 1);
  hub.AddBlueprint(&a);
  hub.AddBlueprint(&b);
  hub.AddBlueprint(&c);
  EXPECT_EQ(hub.IDToBlueprint(1), &a);
  EXPECT_EQ(hub.IDToBlueprint(2), &b);
  EXPECT_EQ(hub.IDToBlueprint(3), nullptr);
  // NumberedHub declares no type of its own, so it reports the name that it inherits from the hub
  // template.
  EXPECT_EQ(NumberedHub::StaticType().name(), std::string("BlueprintHub"));
}

}  // namespace
