/*
 * Drives coroutines from their first step to the release of their frames. Start takes over the
 * coroutine and resumes it at once up to its first wait; the two passes then resume each record
 * whose wait is over and whose owner is still active. Ending or stopping a routine only marks its
 * record, because its code may still be on the call stack. Sweep later removes marked records and
 * destroys their frames, and does nothing while running_ shows that a resume is in progress.
 */
#include "engine/loop/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, std::string name, std::uint64_t parent) {
  if (!routine.valid()) return {};
  auto record = std::make_unique<Record>();
  record->id = nextId_++;
  record->owner = owner;
  record->ownerKey = owner;
  record->name = std::move(name);
  // From here the record owns the frame, and Sweep is what destroys it.
  record->handle = routine.Release();
  record->parent = parent;
  record->startFrame = Time::frameCount();
  record->handle.promise().recordId = record->id;
  Record& r = *record;
  records_.push_back(std::move(record));
  Resume(r);
  return {r.id};
}

// A child that ends inside Start finds its parent still marked running, so Finish does not resume
// it; the true returned here lets the parent carry on. Otherwise the parent is left waiting on the
// child's id.
bool RoutineScheduler::StartNested(std::uint64_t parentId, Routine child) {
  Record* parent = Find(parentId);
  Behaviour* owner = parent != nullptr ? parent->owner.Get() : nullptr;
  if (owner == nullptr) return true;
  RoutineHandle h = Start(owner, std::move(child), {}, parentId);
  if (!IsRunning(h)) return true;
  parent = Find(parentId);  // records_ may have grown
  parent->handle.promise().wait = detail::Wait(WaitKind::Routine, Time::frameCount());
  parent->handle.promise().wait.child = h.id;
  return false;
}

RoutineScheduler::Record* RoutineScheduler::Find(std::uint64_t id) const {
  for (const auto& r : records_) {
    if (r->id == id) return r.get();
  }
  return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Record* r = Find(handle.id);
  return r != nullptr && !r->stopped;
}

std::size_t RoutineScheduler::Count() const {
  return std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->stopped; });
}

// Marked before the recursion, so a record is handled once. A routine that stops itself still runs
// on to its next suspension.
void RoutineScheduler::StopRecord(Record& r) {
  if (r.stopped) return;
  r.stopped = true;
  // Nested routines belong to the routine that awaits them.
  for (const auto& other : records_) {
    if (other->parent == r.id) StopRecord(*other);
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Record* r = Find(handle.id)) StopRecord(*r);
}

void RoutineScheduler::Stop(const Behaviour* owner, std::string_view name) {
  for (const auto& r : records_) {
    // Nested routines are started with an empty name and are reached through their parent, so only
    // top-level records are matched.
    if (r->ownerKey == owner && r->name == name && r->parent == 0) StopRecord(*r);
  }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (const auto& r : records_) {
    // ownerKey is compared as an address and never dereferenced, so this does not depend on the
    // owner handle still resolving.
    if (r->ownerKey == owner) StopRecord(*r);
  }
}

// The behaviour's enabled switch is not looked at: disabling it leaves its routines running, while
// deactivating its object ends them.
bool RoutineScheduler::OwnerActive(const Record& r) const {
  const Behaviour* b = r.owner.Get();
  return b != nullptr && b->gameObject()->activeInHierarchy();
}

bool RoutineScheduler::Ready(const Record& r, bool endOfFrame) const {
  const WaitState& w = r.handle.promise().wait;
  const std::int64_t frame = Time::frameCount();
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  switch (w.kind) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return frame >= w.frame;
    case WaitKind::Seconds: return frame >= w.frame && Time::time() >= w.time;
    // Without a predicate, Until never becomes ready, while While is ready from its first allowed
    // frame.
    case WaitKind::Until: return frame >= w.frame && w.predicate && w.predicate();
    case WaitKind::While: return frame >= w.frame && !(w.predicate && w.predicate());
    case WaitKind::Async: return frame >= w.frame && (!w.operation || w.operation->isDone());
    case WaitKind::Routine: {
      const Record* child = Find(w.child);
      // A stopped child does not go through Finish, so this is how its parent gets going again, at
      // the next routine phase.
      return child == nullptr || child->stopped;
    }
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::Resume(Record& r) {
  const std::uint64_t id = r.id;
  Routine::CoHandle h = r.handle;
  // Cleared first, so the old predicate or operation is released and the coroutine records its
  // next wait afresh.
  h.promise().wait = {};
  r.running = true;
  ++running_;
  h.resume();
  --running_;
  Record* again = Find(id);  // the vector may have grown during the resume
  if (again == nullptr) return;
  again->running = false;
  if (h.done()) Finish(id);
}

void RoutineScheduler::Finish(std::uint64_t id) {
  Record* r = Find(id);
  if (r == nullptr) return;
  if (auto error = r->handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Debug::LogException(std::string("Routine '") + r->name + "' failed: " + e.what());
    } catch (...) {
      Debug::LogException("Routine '" + r->name + "' failed");
    }
  }
  r->stopped = true;
  const std::uint64_t parentId = r->parent;
  Record* parent = Find(parentId);
  // A running parent is further up the call stack and must not be resumed a second time.
  if (parent == nullptr || parent->stopped || parent->running) return;
  const WaitState& w = parent->handle.promise().wait;
  if (w.kind == WaitKind::Routine && w.child == id && OwnerActive(*parent)) Resume(*parent);
}

void RoutineScheduler::ResumePass(bool endOfFrame) {
  // Index loop: routines started during the pass are appended and have already run to their wait.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& r = *records_[i];
    if (r.stopped || r.running) continue;
    if (!OwnerActive(r)) {
      StopRecord(r);
      continue;
    }
    if (Ready(r, endOfFrame)) Resume(*records_[i]);
  }
}

void RoutineScheduler::ResumeRoutinePhase() { ResumePass(false); }
void RoutineScheduler::ResumeEndOfFrame() { ResumePass(true); }

void RoutineScheduler::Sweep() {
  if (running_ > 0) return;
  std::vector<Routine::CoHandle> dead;
  std::erase_if(records_, [&](const std::unique_ptr<Record>& r) {
    if (!r->stopped || r->running) return false;
    dead.push_back(r->handle);
    return true;
  });
  // Destroying frames runs local destructors, which may stop or start routines: do it last.
  for (auto h : dead) h.destroy();
}

void RoutineScheduler::Clear() {
  for (auto& r : records_) r->stopped = true;
  while (!records_.empty()) {
    std::size_t before = records_.size();
    Sweep();
    // Nothing could be freed, for example because Clear was called from inside a running routine;
    // without this the loop would never end.
    if (records_.size() == before) break;
  }
}

}  // namespace engine
