#include "engine/platform/host_bridge.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<HostBridge*> gCurrent{nullptr};

// Stands in while no host is installed: nothing can be reached.
class NoHost final : public HostBridge {
  [[noreturn]] static void Fail() { throw HostError("no host is connected"); }

 protected:
  HostValue DoGetStaticField(std::string_view, std::string_view, HostType) override { Fail(); }
  HostValue DoCallStatic(std::string_view, std::string_view, HostType, const HostArgs&) override { Fail(); }
  HostValue DoCall(const HostObject&, std::string_view, HostType, const HostArgs&) override { Fail(); }
  HostObject DoCurrentActivity() override { Fail(); }
};

std::string Name(std::string_view owner, std::string_view member) {
  return std::string(owner) + "." + std::string(member);
}

// A host that answers with another type than asked breaks the call's contract, not the game.
HostValue Checked(HostValue value, HostType expected, const std::string& what) {
  // The match is exact, with no widening: an Int request answered with a long fails with "...
  // answered long, not int". For Void the answer has to be the empty value.
  if (HostTypeOf(value) != expected) {
    throw HostError(what + " answered " + HostTypeName(HostTypeOf(value)) + ", not " + HostTypeName(expected));
  }
  return value;
}

}  // namespace

HostValue HostBridge::GetStaticField(std::string_view className, std::string_view field, HostType type) {
  // Checked could not catch this, because an empty answer would match Void and pass as a field
  // value.
  if (type == HostType::Void) throw HostError("field " + Name(className, field) + " cannot be read as void");
  return Checked(DoGetStaticField(className, field, type), type, "field " + Name(className, field));
}

HostValue HostBridge::CallStatic(std::string_view className, std::string_view method, HostType returns,
                                 const HostArgs& args) {
  return Checked(DoCallStatic(className, method, returns, args), returns, Name(className, method) + HostSignature(args));
}

HostValue HostBridge::Call(const HostObject& target, std::string_view method, HostType returns, const HostArgs& args) {
  if (!target) throw HostError("call of " + std::string(method) + " on no object");
  return Checked(DoCall(target, method, returns, args), returns, Name(target.className, method) + HostSignature(args));
}

HostObject HostBridge::CurrentActivity() {
  HostObject activity = DoCurrentActivity();
  if (!activity) throw HostError("the host has no current activity");
  return activity;
}

HostBridge& HostBridge::Current() {
  static NoHost none;
  HostBridge* host = gCurrent.load(std::memory_order_acquire);
  return host != nullptr ? *host : none;
}

bool HostBridge::HasCurrent() { return gCurrent.load(std::memory_order_acquire) != nullptr; }

// The release half of this exchange pairs with the acquire loads above, so a thread that sees the
// new pointer also sees what was written to the host before it was installed.
HostBridge* HostBridge::SetCurrent(HostBridge* host) { return gCurrent.exchange(host, std::memory_order_acq_rel); }

}  // namespace engine
