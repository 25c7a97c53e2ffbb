/*
 * Runs queued jobs on worker threads and lets callers wait for one job or for all. Run wraps the
 * action in a JobState that the queue and the returned handle both refer to; a worker takes it,
 * Execute runs it and marks it completed, and then pending_ drops. The pool's mutex guards the
 * queue and counters, while each job's own mutex covers its completion, so neither is held while
 * an action runs.
 */
#include "engine/platform/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>

#include "engine/base/log.h"

namespace engine {
namespace detail {

struct JobState {
  std::function<void()> action;
  std::string error;  // written before completed is released
  std::atomic<bool> completed{false};
  std::mutex mutex;
  std::condition_variable done;
};

}  // namespace detail

bool JobHandle::IsCompleted() const {
  // The acquire pairs with the release in Execute, so a caller that sees true can read the error
  // without a lock.
  return state_ == nullptr || state_->completed.load(std::memory_order_acquire);
}

void JobHandle::Wait() const {
  if (state_ == nullptr) return;
  std::unique_lock lock(state_->mutex);
  state_->done.wait(lock, [this] { return state_->completed.load(std::memory_order_acquire); });
}

std::string JobHandle::Error() const {
  if (!IsCompleted() || state_ == nullptr) return {};
  return state_->error;
}

WorkerPool::WorkerPool(int threadCount) {
  for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    // Set under the lock, so a worker about to sleep cannot miss it.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Execute(detail::JobState& job) {
  try {
    if (!job.action) throw std::invalid_argument("empty job");
    job.action();
  } catch (const std::exception& e) {
    // An empty message would read as success, so it is replaced.
    job.error = e.what()[0] != '\0' ? e.what() : "exception";
  } catch (...) {
    job.error = "unknown exception";
  }
  job.action = nullptr;  // release captures before anyone is told the job is over
  if (!job.error.empty()) Debug::LogError("Worker job failed: " + job.error);
  {
    // Without this lock, the notification could fall between Wait's check and its sleep and be
    // lost.
    std::lock_guard lock(job.mutex);
    job.completed.store(true, std::memory_order_release);
  }
  job.done.notify_all();
}

JobHandle WorkerPool::Run(std::function<void()> action) {
  auto job = std::make_shared<detail::JobState>();
  job->action = std::move(action);
  if (isInline()) {
    Execute(*job);
    return JobHandle(job);
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
    ++pending_;
  }
  wake_.notify_one();
  return JobHandle(job);
}

void WorkerPool::WaitAll() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerPool::WorkerLoop() {
  while (true) {
    std::shared_ptr<detail::JobState> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and every queued job has been taken
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Execute(*job);
    {
      std::lock_guard lock(mutex_);
      --pending_;
    }
    idle_.notify_all();
  }
}

namespace {
WorkerPool* gSharedOverride = nullptr;
}  // namespace

void WorkerPool::UseAsShared(WorkerPool* pool) { gSharedOverride = pool; }

WorkerPool& WorkerPool::Shared() {
  if (gSharedOverride != nullptr) return *gSharedOverride;
  // With 8 cores this gives 4 threads; an unknown count of 0 gives 1.
  static WorkerPool pool([] {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
  }());
  return pool;
}

}  // namespace engine
