#pragma once
// Keeps the running routines and resumes them at the routine phase and at the end of the frame.
// Coroutine frames are destroyed only at Sweep, never while any routine runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/loop/routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour* owner, Routine routine, std::string name, std::uint64_t parent = 0);
  // Starts `child` under the running routine `parentId`; true when it ended at once.
  bool StartNested(std::uint64_t parentId, Routine child);

  void Stop(RoutineHandle handle);
  void Stop(const Behaviour* owner, std::string_view name);
  void StopAll(const Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  // Routine phase: next-frame, timed, predicate, async waits.
  void ResumeRoutinePhase();
  // After rendering: end-of-frame waits.
  void ResumeEndOfFrame();
  // Frees the frames of ended and stopped routines.
  void Sweep();
  // Ends everything now (shutdown).
  void Clear();

 private:
  struct Record {
    std::uint64_t id = 0;
    Handle<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    std::string name;
    Routine::CoHandle handle;
    std::uint64_t parent = 0;
    std::int64_t startFrame = 0;
    bool stopped = false;
    bool running = false;
  };

  Record* Find(std::uint64_t id) const;
  bool OwnerActive(const Record& r) const;
  bool Ready(const Record& r, bool endOfFrame) const;
  void Resume(Record& r);
  void Finish(std::uint64_t id);
  void StopRecord(Record& r);
  void ResumePass(bool endOfFrame);

  std::vector<std::unique_ptr<Record>> records_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;
};

}  // namespace engine
