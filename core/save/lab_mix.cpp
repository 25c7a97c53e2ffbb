/*
 * Keeps a potion's component list together with the mask and identifier derived from it. Adding
 * recomputes both, emptying resets them, and copying takes them over unchanged. The flask's add
 * and the emptying also tell the registered room, which all potions share, when there is one.
 */
#include "core/save/lab_mix.h"

#include <algorithm>
#include <bit>

namespace zanthe {

bool IsLabFluidComponent(std::int32_t value) {
  // The range alone would admit unions such as 3 (Pink and Yellow); the single-bit test rejects
  // them.
  return value > 0 && value <= static_cast<std::int32_t>(LabFluidComponentType::All) &&
         std::has_single_bit(static_cast<std::uint32_t>(value));
}

int LabFluidBitIndex(LabFluidComponentType type) {
  const auto value = static_cast<std::int32_t>(type);
  // Without this, 0 would give -1, and a negative value, cast to unsigned, would give 31.
  if (value < 1) return 0;
  // Integer form of the truncated logarithm: exact for every positive value.
  return std::bit_width(static_cast<std::uint32_t>(value)) - 1;
}

LabMix& LabMix::operator=(const LabMix& other) {
  if (this != &other) Set(other);
  return *this;
}

void LabMix::Add(LabFluidComponentType component) {
  mix.push_back(component);
  // A while, not an if: a list made longer by Set also ends at five (the oldest go first).
  while (mix.size() > static_cast<std::size_t>(MAX_MIX_COUNT)) mix.erase(mix.begin());
  Recompute();
}

void LabMix::Add(const LabMixItem& mixItem) {
  // List, mask and identifier are up to date before the room and the listeners run.
  Add(mixItem.componentType);
  if (ILabMixRoom* room = GetRoom()) room->OnMixItemAdded(mixItem);
  labMixItemAdded.Invoke(mixItem.componentType);
}

void LabMix::Set(const LabMix& other) {
  id_ = other.id_;
  bitMask_ = other.bitMask_;
  mix = other.mix;
}

void LabMix::Empty(DisappearDirectionEnum direction) {
  bitMask_ = 0;
  id_ = 0;
  mix.clear();
  if (ILabMixRoom* room = GetRoom()) room->OnMixEmptied(direction);
}

std::string LabMix::ToString() const {
  std::string text;
  text.reserve(38);
  for (std::size_t i = 0; i < mix.size(); ++i) {
    if (i > 0) text += ", ";
    text += engine::EnumToString(mix[i]);
  }
  return text;
}

float LabMix::GetComponentAmount(LabFluidComponentType type) const {
  const auto count = std::count(mix.begin(), mix.end(), type);
  // Divides by the capacity: two Pink entries among three give 0.4, not 0.67.
  return static_cast<float>(count) / static_cast<float>(MAX_MIX_COUNT);
}

bool LabMix::AreAllIngredients(LabFluidComponentType type) const {
  return std::all_of(mix.begin(), mix.end(), [type](LabFluidComponentType e) { return e == type; });
}

std::int32_t LabMix::LabMixToBitMask(std::span<const LabFluidComponentType> items) {
  std::int32_t mask = 0;
  for (LabFluidComponentType item : items) mask |= static_cast<std::int32_t>(item);
  return mask;
}

void LabMix::SetRoom(ILabMixRoom* room) { room_ = engine::Handle<ILabMixRoom>(room); }

ILabMixRoom* LabMix::GetRoom() { return room_.Get(); }

// {Yellow, Salt, Pink} gives 1 + 7 x 3 + 49 x 0 = 22 and mask 11. Pink has index 0, so {Yellow}
// and {Yellow, Pink} share identifier 1. Add trims to five entries first, which keeps the
// identifier at 16806 or less.
void LabMix::Recompute() {
  bitMask_ = 0;
  id_ = 0;
  std::int32_t multiplier = 1;
  for (LabFluidComponentType entry : mix) {
    bitMask_ |= static_cast<std::int32_t>(entry);
    id_ += multiplier * LabFluidBitIndex(entry);
    multiplier *= kLabFluidComponentCount;
  }
}

}  // namespace zanthe
