#pragma once
// A fixed set of worker threads running queued actions in order of submission. A pool made with
// no threads is inline: Run executes the action at once on the caller's thread, for deterministic
// tests. An exception thrown by an action is caught on the worker, logged, and reported through
// the job's handle; the job still completes.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/job_handle.h"

namespace engine {

class WorkerPool {
 public:
  // 0 (or less) threads makes an inline pool.
  explicit WorkerPool(int threadCount);
  // Runs every job already queued, then joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  JobHandle Run(std::function<void()> action);
  // Blocks until every job submitted so far has completed.
  void WaitAll();

  int threadCount() const { return static_cast<int>(threads_.size()); }
  bool isInline() const { return threads_.empty(); }

  // The process's pool: one thread per core beyond the main one, at least 1 and at most 4 —
  // or the pool set with UseAsShared (the program runs every job inline in fixed-time runs,
  // so that loads finish on the same frame every time).
  static WorkerPool& Shared();
  // Main thread, before any job is queued; null goes back to the threaded pool.
  static void UseAsShared(WorkerPool* pool);

 private:
  static void Execute(detail::JobState& job);
  void WorkerLoop();

  std::vector<std::thread> threads_;
  std::deque<std::shared_ptr<detail::JobState>> queue_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::size_t pending_ = 0;  // queued or running
  bool stopping_ = false;
};

}  // namespace engine
