#pragma once
// The host of the tests: every class and method exists and every call is recorded in order. A
// call answers what the test set for that class and method, else the zero of the asked type
// ("" for String); a static field of type Object is one object per class and field. A test can
// make a class or method fail as a missing one would, and send call-backs as the host does.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace engine {

class RecordingHost : public HostBridge {
 public:
  enum class CallKind { StaticField, Static, Instance, Activity };

  struct Call {
    CallKind kind = CallKind::Static;
    std::string className;  // of the target object for instance calls
    std::string member;     // method or field; empty for the activity
    HostType returns = HostType::Void;
    HostArgs args;
    bool operator==(const Call&) const = default;
  };

  static constexpr const char* kActivityClass = "android.app.Activity";

  std::vector<Call> calls() const;
  // The calls of one method or field, in order.
  std::vector<Call> CallsTo(std::string_view member) const;
  void ClearCalls();

  void SetAnswer(std::string className, std::string member, HostValue value);
  // Calls on the class (or its objects) then throw as for a class the host does not have.
  void RemoveClass(std::string className);
  // Calls of the method then throw as for a missing method.
  void RemoveMethod(std::string className, std::string member);

  // As the host does, from any thread: queued for the next frame start.
  static void SendCallback(std::string object, std::string method);
  static void SendCallback(std::string object, std::string method, std::string argument);

 protected:
  HostValue DoGetStaticField(std::string_view className, std::string_view field, HostType type) override;
  HostValue DoCallStatic(std::string_view className, std::string_view method, HostType returns, const HostArgs& args) override;
  HostValue DoCall(const HostObject& target, std::string_view method, HostType returns, const HostArgs& args) override;
  HostObject DoCurrentActivity() override;

 private:
  using Key = std::pair<std::string, std::string>;
  HostValue Answer(const Call& call);
  HostObject ObjectFor(const std::string& className, const std::string& field);

  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::map<Key, HostValue> answers_;
  std::map<Key, HostObject> objects_;
  std::set<std::string> removedClasses_;
  std::set<Key> removedMethods_;
  std::uint64_t nextObject_ = 1;
};

}  // namespace engine
