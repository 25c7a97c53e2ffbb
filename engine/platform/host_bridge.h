#pragma once
// The host the game runs inside (the Android application around it), reached by the host's own
// class and method names with boxed arguments. Three hosts implement it: the desktop host of the
// program, the recording host of the tests, and (not built here) the JNI host on Android.
//
// Calls are made on the main thread. A missing class, field or method, arguments that do not fit
// the method, and a failure inside the host all throw HostError, which reaches the caller.
// Call-backs from the host into the game go through HostCallbacks (host_callbacks.h).
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/host_value.h"

namespace engine {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // A static field of a class, of the given type (an object: the class's "INSTANCE" singleton).
  HostValue GetStaticField(std::string_view className, std::string_view field, HostType type);
  // A static method of a class; the result has the type `returns` (none for Void).
  HostValue CallStatic(std::string_view className, std::string_view method, HostType returns, const HostArgs& args = {});
  // A method of an object the host handed out (a static field's value or the activity).
  HostValue Call(const HostObject& target, std::string_view method, HostType returns, const HostArgs& args = {});
  // The activity the game runs in, which the host's queries take as their context.
  HostObject CurrentActivity();

  // The process's host, which the program (or a test) installs; not owned. Without one, every
  // call throws HostError.
  static HostBridge& Current();
  static bool HasCurrent();
  // Returns the host installed before.
  static HostBridge* SetCurrent(HostBridge* host);

 protected:
  // Each returns a value of the asked type or throws HostError; the public calls check both.
  virtual HostValue DoGetStaticField(std::string_view className, std::string_view field, HostType type) = 0;
  virtual HostValue DoCallStatic(std::string_view className, std::string_view method, HostType returns,
                                 const HostArgs& args) = 0;
  virtual HostValue DoCall(const HostObject& target, std::string_view method, HostType returns, const HostArgs& args) = 0;
  virtual HostObject DoCurrentActivity() = 0;
};

// Installs a host for its lifetime and puts the previous one back.
class ScopedHost {
 public:
  explicit ScopedHost(HostBridge& host) : previous_(HostBridge::SetCurrent(&host)) {}
  ~ScopedHost() { HostBridge::SetCurrent(previous_); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  HostBridge* previous_;
};

}  // namespace engine
