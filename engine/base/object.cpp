/*
 * Keeps the table that weak handles resolve through, and the walks up the chain of base types. An
 * object's constructor takes a slot and stamps it with a new generation, its destructor empties
 * the slot and frees it for reuse, and a lookup must match both numbers. The table has no lock of
 * its own.
 */
#include "engine/base/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used: generation 0 means "empty handle"
  std::vector<std::uint32_t> freeSlots;
  InstanceId nextId = 1;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

const TypeInfo& Object::StaticType() {
  static const TypeInfo info("Object", nullptr);
  return info;
}

Object::Object(std::string name) : name_(std::move(name)) {
  ObjectTable& t = Table();
  id_ = t.nextId++;
  if (!t.freeSlots.empty()) {
    slot_ = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[slot_];
  // If slot 5 last held generation 1, its next object gets 2, so old handles that carry 1 resolve
  // to null. When the count wraps it skips 0, which marks an empty handle.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  s.object = this;
  generation_ = s.generation;
}

Object::~Object() {
  ObjectTable& t = Table();
  t.slots[slot_].object = nullptr;
  t.freeSlots.push_back(slot_);
}

Object* detail::LookupObject(std::uint32_t slot, std::uint32_t generation) {
  const ObjectTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    if (t == &other) return true;
  }
  return false;
}

bool TypeInfo::AnyMethod(std::string_view method, const std::function<bool(const MethodEntry&)>& f) const {
  // A type's own methods come before its base's, and an entry that f turns down does not end the
  // search.
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const MethodEntry& e : t->methods_) {
      if (e.name == method && f(e)) return true;
    }
  }
  return false;
}

const MethodEntry* TypeInfo::FindMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const MethodEntry& e : t->methods_) {
      if (e.name == method) return &e;
    }
  }
  return nullptr;
}

}  // namespace engine
