/*
 * Stands in for a real host by logging calls and answering them from tables that a test fills. The
 * Do overrides turn each request into a Call and pass it to Answer, which picks the result or
 * throws HostError. The tables and the log share one non-recursive mutex, so a method must release
 * it before calling Answer.
 */
#include "engine/platform/recording_host.h"

#include <algorithm>

#include "engine/platform/host_callbacks.h"

namespace engine {
namespace {

HostValue ZeroOf(HostType type) {
  switch (type) {
    case HostType::Void: return {};
    case HostType::Boolean: return false;
    case HostType::Int: return std::int32_t{0};
    case HostType::Long: return std::int64_t{0};
    case HostType::Float: return 0.0f;
    case HostType::Double: return 0.0;
    case HostType::String: return std::string();
    case HostType::Object: return HostObject{};
  }
  return {};
}

}  // namespace

std::vector<RecordingHost::Call> RecordingHost::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<RecordingHost::Call> RecordingHost::CallsTo(std::string_view member) const {
  std::lock_guard lock(mutex_);
  std::vector<Call> out;
  // Matches on the member name alone, so calls to same-named members of different classes are all
  // returned.
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), [&](const Call& c) { return c.member == member; });
  return out;
}

// Only the log is emptied; answers, removals and handed-out objects stay in force.
void RecordingHost::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void RecordingHost::SetAnswer(std::string className, std::string member, HostValue value) {
  std::lock_guard lock(mutex_);
  answers_[{std::move(className), std::move(member)}] = std::move(value);
}

void RecordingHost::RemoveClass(std::string className) {
  std::lock_guard lock(mutex_);
  removedClasses_.insert(std::move(className));
}

void RecordingHost::RemoveMethod(std::string className, std::string member) {
  std::lock_guard lock(mutex_);
  removedMethods_.insert({std::move(className), std::move(member)});
}

void RecordingHost::SendCallback(std::string object, std::string method) {
  HostCallbacks::Post(std::move(object), std::move(method));
}

void RecordingHost::SendCallback(std::string object, std::string method, std::string argument) {
  HostCallbacks::Post(std::move(object), std::move(method), std::move(argument));
}

// Call with the mutex held. The first request for a pair creates the object with the next number,
// and later requests return that same object, so handles compare equal across calls.
HostObject RecordingHost::ObjectFor(const std::string& className, const std::string& member) {
  HostObject& object = objects_[{className, member}];
  if (!object) object = HostObject{nextObject_++, className};
  return object;
}

// Recorded first, so a failing call shows in the record as the attempt it was.
HostValue RecordingHost::Answer(const Call& call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(call);
  // Removals are tested before answers, so a removed class or method throws even when an answer is
  // set for it.
  if (removedClasses_.count(call.className) != 0) throw HostError("the host has no class " + call.className);
  const Key key{call.className, call.member};
  if (removedMethods_.count(key) != 0) {
    throw HostError("the host has no member " + call.className + "." + call.member + HostSignature(call.args));
  }
  // A set answer is returned as it is, without comparing its kind to the asked type.
  if (auto it = answers_.find(key); it != answers_.end()) return it->second;
  if (call.returns == HostType::Object) return ObjectFor(call.className, call.member);
  return ZeroOf(call.returns);
}

HostValue RecordingHost::DoGetStaticField(std::string_view className, std::string_view field, HostType type) {
  return Answer(Call{CallKind::StaticField, std::string(className), std::string(field), type, {}});
}

HostValue RecordingHost::DoCallStatic(std::string_view className, std::string_view method, HostType returns,
                                      const HostArgs& args) {
  return Answer(Call{CallKind::Static, std::string(className), std::string(method), returns, args});
}

HostValue RecordingHost::DoCall(const HostObject& target, std::string_view method, HostType returns, const HostArgs& args) {
  {
    std::lock_guard lock(mutex_);
    // A target is known if ObjectFor created it or if it is currently set as an answer. An unknown
    // one throws before Answer runs, so that call is not recorded.
    auto handedOut = [&](const auto& entry) { return entry.second == HostValue(target); };
    const bool known = std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) { return o.second == target; }) ||
                       std::any_of(answers_.begin(), answers_.end(), handedOut);
    if (!known) throw HostError("the host did not hand out the object " + HostValueText(target));
  }
  return Answer(Call{CallKind::Instance, target.className, std::string(method), returns, args});
}

HostObject RecordingHost::DoCurrentActivity() {
  // Records the request and throws if the activity class was removed. The result is dropped, and
  // the object is looked up again under its own lock with an empty member name.
  Answer(Call{CallKind::Activity, kActivityClass, {}, HostType::Object, {}});
  std::lock_guard lock(mutex_);
  return ObjectFor(kActivityClass, {});
}

}  // namespace engine
