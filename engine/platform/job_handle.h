#pragma once
// The handle of a job queued on a WorkerPool (worker_pool.h). Apart from the pool so that a
// header holding a handle does not bring the thread headers.
#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace detail {
struct JobState;
}

class JobHandle {
 public:
  // An empty handle counts as completed.
  JobHandle() = default;

  // Acquire: once true, everything the action wrote is visible to the caller.
  bool IsCompleted() const;
  // Blocks until the job has completed. Do not wait, from inside a job, for a job queued on the
  // same pool behind it.
  void Wait() const;
  // The caught exception's text, empty when the job succeeded or has not completed.
  std::string Error() const;
  bool Failed() const { return !Error().empty(); }
  bool valid() const { return state_ != nullptr; }

 private:
  friend class WorkerPool;
  explicit JobHandle(std::shared_ptr<detail::JobState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::JobState> state_;
};

}  // namespace engine
