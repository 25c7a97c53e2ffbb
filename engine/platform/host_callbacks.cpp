/*
 * Carries call-backs from the threads of the host to the main thread through one queue under a
 * mutex. Posting appends to it; delivery takes the whole queue at once and sends it outside the
 * lock. Undeliverable call-backs are warned about once for each object and method, remembered
 * until Clear.
 */
#include "engine/platform/host_callbacks.h"

#include <exception>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<HostCallback> pending;
  std::set<std::string> reported;  // "object.method" already warned about
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

void Push(HostCallback callback) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.pending.push_back(std::move(callback));
}

std::string Label(const HostCallback& c) { return "'" + c.object + "." + c.method + "'"; }

bool FirstReport(const HostCallback& c) {
  // Takes the queue's mutex, which is not recursive, so it must not be called with that lock held.
  // The insert tells whether the name is new, making test and mark one step.
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.reported.insert(c.object + "." + c.method).second;
}

void ReportDropped(const HostCallback& c, HostDelivery why) {
  if (!FirstReport(c)) return;
  const std::string reason = why == HostDelivery::NoObject
                                 ? "no active object is named '" + c.object + "'"
                                 : "no component of '" + c.object + "' has the method '" + c.method + "'";
  Debug::LogWarning("host call-back " + Label(c) + " dropped: " + reason);
}

}  // namespace

void HostCallbacks::Post(std::string object, std::string method) {
  // No argument is kept apart from an empty text: this stores nullopt, the other overload a
  // string, even "".
  Push(HostCallback{std::move(object), std::move(method), std::nullopt});
}

void HostCallbacks::Post(std::string object, std::string method, std::string argument) {
  Push(HostCallback{std::move(object), std::move(method), std::move(argument)});
}

std::size_t HostCallbacks::QueuedCount() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.pending.size();
}

void HostCallbacks::DeliverQueued(const std::function<HostDelivery(const HostCallback&)>& send) {
  std::vector<HostCallback> batch;
  {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    // Swapping empties the queue under a short lock. Send can then post again without deadlock,
    // and what it posts lands in the next batch instead of growing the one being walked.
    batch.swap(q.pending);
  }
  for (const HostCallback& c : batch) {
    try {
      const HostDelivery result = send(c);
      if (result != HostDelivery::Delivered) ReportDropped(c, result);
    } catch (const std::exception& e) {
      Debug::LogException("host call-back " + Label(c) + ": " + e.what());
    } catch (...) {
      Debug::LogException("host call-back " + Label(c) + " failed");
    }
  }
}

void HostCallbacks::Clear() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.pending.clear();
  q.reported.clear();
}

}  // namespace engine
