#pragma once
// Call-backs from the host into the game: a method name on a named object, with one text
// argument or none. The host posts them from any thread; the frame loop delivers them on the
// main thread at the next frame start, in the order they were posted, as messages by name to
// every component of that object that has the method.
//
// A call-back whose object or method does not exist is dropped with one warning for that object
// and method (later ones are dropped silently), so a host that keeps calling cannot flood the log.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct HostCallback {
  std::string object;
  std::string method;
  std::optional<std::string> argument;
  bool operator==(const HostCallback&) const = default;
};

enum class HostDelivery { Delivered, NoObject, NoMethod };

class HostCallbacks {
 public:
  // Any thread.
  static void Post(std::string object, std::string method);
  static void Post(std::string object, std::string method, std::string argument);
  static std::size_t QueuedCount();

  // Main thread, frame start: hands every call-back posted so far to `send`, in order; those
  // posted meanwhile wait for the next delivery. An exception from `send` is logged and the
  // next call-back goes on.
  static void DeliverQueued(const std::function<HostDelivery(const HostCallback&)>& send);

  // Drops what is queued and forgets which call-backs were reported (a fresh process).
  static void Clear();
};

}  // namespace engine
