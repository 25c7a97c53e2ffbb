// Subscription lists changed by their own subscribers in the middle of a call.
#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/subscription_list.h"

namespace {

using zanthe::SubscriptionList;
using ::testing::ElementsAre;

TEST(SubscriptionListTest, CallsInOrderAndRemovesByToken) {
  SubscriptionList<const std::string&> list;
  std::vector<std::string> heard;
  const auto first = list.Add([&](const std::string& url) { heard.push_back("a:" + url); });
  list.Add([&](const std::string& url) { heard.push_back("b:" + url); });
  list.Invoke("x");
  EXPECT_TRUE(list.Remove(first));
  EXPECT_FALSE(list.Remove(first));
  EXPECT_FALSE(list.Remove(0));
  list.Invoke("y");
  EXPECT_THAT(heard, ElementsAre("a:x", "b:x", "b:y"));
}

TEST(SubscriptionListTest, AnEmptyCallbackIsNotAdded) {
  SubscriptionList<> list;
  EXPECT_EQ(list.Add({}), 0u);
  EXPECT_TRUE(list.empty());
  list.Invoke();  // no subscribers: nothing happens
}

// A subscriber that removes itself and adds another: this call runs over the list it began
// with, the next over the changed one.
TEST(SubscriptionListTest, ChangesDuringACallTakeEffectOnTheNextCall) {
  SubscriptionList<> list;
  std::vector<std::string> heard;
  SubscriptionList<>::Token self = 0;
  self = list.Add([&] {
    heard.push_back("once");
    list.Remove(self);
    list.Add([&] { heard.push_back("late"); });
  });
  list.Add([&] { heard.push_back("stays"); });
  list.Invoke();
  list.Invoke();
  EXPECT_THAT(heard, ElementsAre("once", "stays", "stays", "late"));
  EXPECT_EQ(list.size(), 2u);
}

// Changes that race each other are all kept: each swap retries until it replaces the list it
// copied.
TEST(SubscriptionListTest, ConcurrentAddsAndRemovesAreAllKept) {
  SubscriptionList<> list;
  const auto keep = list.Add([] {});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&list] {
      for (int i = 0; i < 500; ++i) {
        const auto token = list.Add([] {});
        if (i % 2 == 0) list.Remove(token);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(list.size(), 1u + 4u * 250u);
  EXPECT_TRUE(list.Remove(keep));
}

}  // namespace
