#pragma once
// A laboratory potion: an ordered list of at most five fluid components (oldest first) with
// the OR of its components and an identifier. The identifier is the sum over the entries of
// bitIndex(entry) x 7^i, i = 0 for the oldest, so one ordered mix always gives one look.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/save/flask_effect_reaction.h"
#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/text.h"

namespace zanthe {

// Bit flags, stored as int32. All counts among the seven members (the identifier's base)
// although no ingredient carries it.
enum class LabFluidComponentType : std::int32_t {
  Pink = 1,
  Yellow = 2,
  Cyan = 4,
  Salt = 8,
  Flower = 16,
  Eye = 32,
  All = 64,
};
ENGINE_ENUM_NAMES(LabFluidComponentType, {LabFluidComponentType::Pink, "Pink"},
                  {LabFluidComponentType::Yellow, "Yellow"}, {LabFluidComponentType::Cyan, "Cyan"},
                  {LabFluidComponentType::Salt, "Salt"}, {LabFluidComponentType::Flower, "Flower"},
                  {LabFluidComponentType::Eye, "Eye"}, {LabFluidComponentType::All, "All"})

// The number of members: the base of the identifier.
inline constexpr int kLabFluidComponentCount = 7;

// True for exactly the seven members (single flags 1 to 64).
bool IsLabFluidComponent(std::int32_t value);
// The base-2 logarithm truncated (0 to 6 for the members); 0 for values below 1, which are no
// component at all.
int LabFluidBitIndex(LabFluidComponentType type);

// How a liquid leaves its container when emptied.
enum class DisappearDirectionEnum : std::int32_t { None = 0, Downwards = 1, Upwards = 2 };

// What enters a mix: an ingredient's or a liquid's component.
struct LabMixItem {
  LabMixItem() = default;
  explicit LabMixItem(LabFluidComponentType type, FlaskEffectReaction reaction = {})
      : componentType(type), flaskEffectReaction(reaction) {}

  LabFluidComponentType componentType = LabFluidComponentType::Pink;
  FlaskEffectReaction flaskEffectReaction;

  template <class V>
  void Visit(V& v) {
    v("componentType", componentType);
    v("flaskEffectReaction", flaskEffectReaction);
  }
};

// What the laboratory room does when the flask's mix changes: the ingredient panel, the flask
// reaction and the table lighting. The room registers itself with LabMix::SetRoom.
class ILabMixRoom {
 public:
  virtual ~ILabMixRoom() = default;
  virtual void OnMixItemAdded(const LabMixItem& item) = 0;
  virtual void OnMixEmptied(DisappearDirectionEnum direction) = 0;
};

class LabMix {
 public:
  static constexpr int MAX_MIX_COUNT = 5;
  using LabMixItemAddedEvent = engine::Event<LabFluidComponentType>;

  std::vector<LabFluidComponentType> mix;
  // Raised after Add(LabMixItem), with the component.
  LabMixItemAddedEvent labMixItemAdded;

  LabMix() = default;
  // Copies carry the mix, not the listeners.
  LabMix(const LabMix& other) : mix(other.mix), id_(other.id_), bitMask_(other.bitMask_) {}
  LabMix& operator=(const LabMix& other);

  std::int32_t id() const { return id_; }
  void SetId(std::int32_t id) { id_ = id; }
  std::int32_t bitMask() const { return bitMask_; }
  void SetBitMask(std::int32_t bitMask) { bitMask_ = bitMask; }

  // Appends, drops the oldest beyond five, and recomputes mask and identifier.
  void Add(LabFluidComponentType component);
  // The flask's path: Add(component), then the room's reaction, then labMixItemAdded.
  void Add(const LabMixItem& mixItem);
  // Copies identifier, mask and list as they are (no limit, no recomputation, no event).
  void Set(const LabMix& other);
  // Clears everything and empties the room's ingredient panel in that direction.
  void Empty(DisappearDirectionEnum direction);

  // Member names in list order joined by ", " (the analytics "Potion Ingredient" value).
  std::string ToString() const;
  // Entries equal to type, over 5 whatever the length.
  float GetComponentAmount(LabFluidComponentType type) const;
  // True when every entry equals type (also for an empty mix).
  bool AreAllIngredients(LabFluidComponentType type) const;
  static std::int32_t LabMixToBitMask(std::span<const LabFluidComponentType> items);

  // The laboratory room in this scene; reads empty once the room is destroyed.
  static void SetRoom(ILabMixRoom* room);
  static ILabMixRoom* GetRoom();

  bool operator==(const LabMix& other) const {
    return mix == other.mix && id_ == other.id_ && bitMask_ == other.bitMask_;
  }

 private:
  void Recompute();

  std::int32_t id_ = 0;
  std::int32_t bitMask_ = 0;
  static inline engine::Handle<ILabMixRoom> room_;
};

}  // namespace zanthe
