/*
 * Checks WorkerPool and the JobHandle that Run returns in both of its modes: with no threads,
 * where a job runs inside Run on the caller, and with threads, where the caller has to wait. Jobs
 * capture the test's locals by reference, so the threaded tests go through Wait, WaitAll or the
 * pool's destructor before they read the results. A job's exception does not reach the caller: it
 * comes back as text on the handle and as a logged error.
 */
#include "engine/platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

TEST(WorkerPoolTest, InlinePoolRunsTheActionAtOnceOnTheCaller) {
  WorkerPool pool(0);
  EXPECT_TRUE(pool.isInline());
  std::thread::id ranOn;
  int value = 0;
  JobHandle job = pool.Run([&] {
    ranOn = std::this_thread::get_id();
    value = 42;
  });
  EXPECT_TRUE(job.IsCompleted());  // before any wait
  EXPECT_EQ(value, 42);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(job.Failed());
}

TEST(WorkerPoolTest, ThreadedPoolRunsOffTheCallerAndWaitSeesTheResult) {
  WorkerPool pool(2);
  EXPECT_EQ(pool.threadCount(), 2);
  std::thread::id ranOn;
  std::vector<int> data;
  JobHandle job = pool.Run([&] {
    ranOn = std::this_thread::get_id();
    for (int i = 0; i < 1000; ++i) data.push_back(i);
  });
  // The vector and the thread id have no lock of their own. They may be read only because Wait
  // returns after the job has finished writing.
  job.Wait();
  ASSERT_TRUE(job.IsCompleted());
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(data.size(), 1000u);
}

TEST(WorkerPoolTest, ManyJobsAllRunAndWaitAllWaitsForThem) {
  WorkerPool pool(3);
  std::atomic<int> count{0};
  std::vector<JobHandle> jobs;
  for (int i = 0; i < 200; ++i) jobs.push_back(pool.Run([&] { count.fetch_add(1); }));
  pool.WaitAll();
  EXPECT_EQ(count.load(), 200);
  for (const JobHandle& j : jobs) EXPECT_TRUE(j.IsCompleted());
}

// A failing job still completes (so a waiting caller is released) and reports its error.
TEST(WorkerPoolTest, ExceptionsAreCaughtReportedAndLogged) {
  test_support::LogRecorder log;
  for (const int threads : {0, 2}) {
    WorkerPool pool(threads);
    JobHandle failed = pool.Run([] { throw std::runtime_error("decal buffer overflow"); });
    // An int is not a std::exception and carries no message, so the handle gives a fixed text.
    JobHandle odd = pool.Run([] { throw 7; });
    // A null action counts as a failed job instead of being called.
    JobHandle empty = pool.Run(nullptr);
    JobHandle fine = pool.Run([] {});
    for (const JobHandle* j : {&failed, &odd, &empty, &fine}) j->Wait();
    EXPECT_EQ(failed.Error(), "decal buffer overflow") << threads;
    EXPECT_EQ(odd.Error(), "unknown exception") << threads;
    EXPECT_EQ(empty.Error(), "empty job") << threads;
    EXPECT_FALSE(fine.Failed()) << threads;
  }
  const auto errors = log.errors();
  // Three of the four jobs fail in each of the two pools, which makes six. The first entry is
  // certain because the pool without threads runs its jobs in the order given.
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0], "Worker job failed: decal buffer overflow");
}

TEST(WorkerPoolTest, DestructorFinishesQueuedJobs) {
  std::atomic<int> count{0};
  {
    // The inner scope destroys the pool before the count is read. One worker with 50 jobs of at
    // least 100 microseconds is likely to have a queue left by then, and the destructor has to
    // work through it.
    WorkerPool pool(1);
    for (int i = 0; i < 50; ++i) {
      pool.Run([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        count.fetch_add(1);
      });
    }
  }
  EXPECT_EQ(count.load(), 50);
}

TEST(WorkerPoolTest, JobsMaySubmitFurtherJobs) {
  WorkerPool pool(2);
  std::atomic<int> count{0};
  pool.Run([&] {
        count.fetch_add(1);
        pool.Run([&] { count.fetch_add(1); });
      })
      .Wait();
  // The wait above covers the outer job alone. The inner one was submitted before the outer
  // finished, so WaitAll is sure to include it.
  pool.WaitAll();
  EXPECT_EQ(count.load(), 2);
}

TEST(WorkerPoolTest, EmptyHandleCountsAsCompleted) {
  JobHandle none;
  EXPECT_FALSE(none.valid());
  EXPECT_TRUE(none.IsCompleted());
  // There is no job behind this handle, so the wait has to return at once and not block.
  none.Wait();
  EXPECT_EQ(none.Error(), "");
}

TEST(WorkerPoolTest, SharedPoolIsThreadedAndWorks) {
  WorkerPool& pool = WorkerPool::Shared();
  EXPECT_EQ(&pool, &WorkerPool::Shared());
  EXPECT_GE(pool.threadCount(), 1);
  EXPECT_LE(pool.threadCount(), 4);
  std::atomic<bool> ran{false};
  pool.Run([&] { ran = true; }).Wait();
  EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace engine
