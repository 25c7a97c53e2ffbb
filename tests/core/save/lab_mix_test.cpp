// The potion mix: identifier, mask and limit rules, the fluid table's identifiers and recipes,
// and the laboratory's room record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save/lab_fluid_data.h"
#include "core/save/lab_mix.h"
#include "core/save/lab_save_data.h"

namespace {

using zanthe::DisappearDirectionEnum;
using zanthe::LabFluidComponentType;
using zanthe::LabMix;
using T = LabFluidComponentType;

// Uses the plain add, so the room and the listeners hear nothing, and a list of more than five
// would lose its oldest entries.
LabMix MixOf(std::initializer_list<T> items) {
  LabMix mix;
  for (T item : items) mix.Add(item);
  return mix;
}

struct IdCase {
  std::vector<T> items;
  int id;
  int mask;
};

// The identifier is a base-7 number with the oldest entry as its lowest digit. Yellow, Salt,
// Flower are 1, 3 and 4, so 1 + 3 x 7 + 4 x 49 = 218. The mask sets one bit per kind present, here
// 2 + 8 + 16 = 26, and ignores order and repeats. Pink is digit 0, so an empty mix and one of
// Pinks share the identifier 0 and differ in the mask.
TEST(LabMixTest, IdentifierWeighsEachEntryByItsAge) {
  const IdCase cases[] = {
      {{}, 0, 0},
      {{T::Pink}, 0, 1},
      {{T::Pink, T::Pink, T::Pink}, 0, 1},
      {{T::Cyan, T::Cyan}, 16, 4},
      {{T::Pink, T::Eye}, 35, 33},
      {{T::Yellow, T::Salt, T::Flower}, 218, 26},
      {{T::Pink, T::Yellow}, 7, 3},
      {{T::Yellow, T::Pink}, 1, 3},
      {{T::Eye, T::Eye, T::Eye, T::Eye, T::Eye}, 14005, 32},
      {{T::All}, 6, 64},
  };
  for (const IdCase& c : cases) {
    LabMix mix;
    for (T item : c.items) mix.Add(item);
    SCOPED_TRACE(mix.ToString());
    EXPECT_EQ(mix.id(), c.id);
    EXPECT_EQ(mix.bitMask(), c.mask);
    // The static function must agree with the mask kept up to date by the adds.
    EXPECT_EQ(LabMix::LabMixToBitMask(c.items), c.mask);
  }
}

TEST(LabMixTest, SixthComponentDropsTheOldestAndShiftsEveryWeight) {
  LabMix mix = MixOf({T::Yellow, T::Pink, T::Pink, T::Pink, T::Pink});
  EXPECT_EQ(mix.id(), 1);
  mix.Add(T::Cyan);
  EXPECT_EQ(mix.ToString(), "Pink, Pink, Pink, Pink, Cyan");
  // Dropping Yellow moves every entry down one place. The four Pinks add 0, and Cyan in the fifth
  // place adds 2 x 7^4 = 4802.
  EXPECT_EQ(mix.id(), 2 * 2401);
  // Pink gives 1 and Cyan 4. Yellow's bit 2 is gone, so the mask is worked out again from what
  // remains and not just added to.
  EXPECT_EQ(mix.bitMask(), 5);
}

TEST(LabMixTest, SetCopiesAsItIsAndOnlyAddEnforcesTheLimit) {
  LabMix longer;
  longer.mix.assign(8, T::Salt);
  // The identifier and mask are given values that do not follow from the list, so the copy below
  // shows that Set takes all three as stored and recalculates none.
  longer.SetId(-5);
  longer.SetBitMask(99);
  LabMix copy;
  copy.Set(longer);
  EXPECT_EQ(copy.mix.size(), 8u);
  EXPECT_EQ(copy.id(), -5);
  EXPECT_EQ(copy.bitMask(), 99);
  copy.Add(T::Eye);
  // The ninth entry does not push out just one: the add removes old entries until five are left.
  EXPECT_EQ(copy.mix.size(), 5u) << "never more than five after an add";
  EXPECT_EQ(copy.ToString(), "Salt, Salt, Salt, Salt, Eye");
}

TEST(LabMixTest, AmountsTextAndSameness) {
  // The amount is a share of the five places, not of the entries present, so a single Flower is
  // 1/5 and two out of three are 2/5.
  EXPECT_FLOAT_EQ(MixOf({T::Flower}).GetComponentAmount(T::Flower), 0.2f);
  EXPECT_FLOAT_EQ(MixOf({T::Flower, T::Pink, T::Flower}).GetComponentAmount(T::Flower), 0.4f);
  // An empty mix holds nothing that differs, so the answer is true. A caller that needs at least
  // one entry has to check for that itself.
  EXPECT_TRUE(LabMix().AreAllIngredients(T::Eye));
  EXPECT_TRUE(MixOf({T::Eye, T::Eye}).AreAllIngredients(T::Eye));
  EXPECT_FALSE(MixOf({T::Eye, T::Cyan}).AreAllIngredients(T::Eye));
  EXPECT_EQ(MixOf({T::Cyan, T::Salt, T::Cyan}).ToString(), "Cyan, Salt, Cyan");
  EXPECT_EQ(LabMix().ToString(), "");
}

// Writes each call into the same list as the listener, so the order between room and listener can
// be checked. The list is held by reference and must outlive the room.
struct FakeRoom : engine::Object, zanthe::ILabMixRoom {
  explicit FakeRoom(std::vector<std::string>& log) : calls(log) {}
  std::vector<std::string>& calls;
  void OnMixItemAdded(const zanthe::LabMixItem& item) override {
    calls.push_back("added " + engine::EnumToString(item.componentType));
  }
  void OnMixEmptied(DisappearDirectionEnum direction) override {
    calls.push_back("emptied " + std::to_string(static_cast<int>(direction)));
  }
};

TEST(LabMixTest, PouringTellsTheRoomThenTheListeners) {
  std::vector<std::string> calls;
  auto room = std::make_unique<FakeRoom>(calls);
  // The room is static and shared by all mixes, so it has to be cleared again at the end of the
  // test.
  LabMix::SetRoom(room.get());
  LabMix flask;
  flask.labMixItemAdded.Add([&](T type) {
    // Reading the identifier inside the listener shows that the mix is already updated when the
    // event fires: Cyan in the first place gives 2.
    calls.push_back("event " + engine::EnumToString(type) + " id " + std::to_string(flask.id()));
  });
  flask.Add(zanthe::LabMixItem{T::Cyan});
  flask.Add(T::Cyan);  // the plain add tells nobody
  flask.Empty(DisappearDirectionEnum::Upwards);
  // Three entries for three operations on the flask, although one pour logs two of them: the plain
  // add in between leaves no trace.
  EXPECT_EQ(calls, (std::vector<std::string>{"added Cyan", "event Cyan id 2", "emptied 2"}));
  EXPECT_EQ(flask.id(), 0);
  EXPECT_TRUE(flask.mix.empty());

  LabMix copy = flask;  // copies carry no listeners
  EXPECT_EQ(copy.labMixItemAdded.Count(), 0u);

  // The test destroys the room without unregistering it first, and the static reference must then
  // read as null.
  room.reset();
  EXPECT_EQ(LabMix::GetRoom(), nullptr);
  flask.Add(zanthe::LabMixItem{T::Pink});  // a destroyed room is not called, listeners still are
  EXPECT_EQ(calls.back(), "event Pink id 0");
  // Three calls from before plus the listener's one. Emptying the flask did not remove the
  // listener.
  EXPECT_EQ(calls.size(), 4u);
  LabMix::SetRoom(nullptr);
}

TEST(LabFluidDataTest, BlueprintIdComesFromTheNameElseTheComponents) {
  struct Case {
    const char* name;
    int id;
  };
  // The number must stand between "Data_" and another underscore, and may be negative. A missing
  // closing underscore, no digits, letters, or a value too large for an int all lead to the
  // fallback.
  const Case cases[] = {
      {"LabFluidData_12_PinkYellow", 12},
      {"Data_7_", 7},
      {"Data_-3_x", -3},
      {"FluidData_abc_x", 3},
      {"Data_12", 3},
      {"Data__5_", 3},
      {"NoMarker_1_", 3},
      {"Data_99999999999_", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanthe::LabFluidData data(c.name);
    // This is the fallback answer. The value 3 appears in none of the malformed names as their
    // number, so it cannot come from a half-read one.
    data.labFluidComponentType = static_cast<T>(3);
    EXPECT_EQ(data.GetBlueprintID(), c.id);
  }
}

TEST(LabFluidDataTest, SpecialRecipesMatchInOrderOrAsMultisets) {
  zanthe::LabFluidSpecialMixData unordered;
  unordered.recipe = {T::Salt, T::Salt, T::Eye};
  EXPECT_TRUE(unordered.IsMatch(MixOf({T::Eye, T::Salt, T::Salt})));
  // The lengths agree and both kinds occur in the recipe, but each recipe entry can be used once:
  // the second Eye finds none left.
  EXPECT_FALSE(unordered.IsMatch(MixOf({T::Eye, T::Eye, T::Salt})));
  EXPECT_FALSE(unordered.IsMatch(MixOf({T::Salt, T::Eye})));
  EXPECT_TRUE(unordered.IsMatch(MixOf({T::Salt, T::Eye, T::Salt})) ) << "flags reset per test";

  zanthe::LabFluidSpecialMixData ordered;
  ordered.recipe = {T::Pink, T::Cyan};
  ordered.matchOrder = true;
  EXPECT_TRUE(ordered.IsMatch(MixOf({T::Pink, T::Cyan})));
  EXPECT_FALSE(ordered.IsMatch(MixOf({T::Cyan, T::Pink})));

  // A recipe changed after its first test is outside the design; it must still not overrun.
  ordered.recipe = {T::Pink, T::Cyan, T::Eye, T::Eye};
  ordered.matchOrder = false;
  EXPECT_TRUE(ordered.IsMatch(MixOf({T::Eye, T::Pink, T::Eye, T::Cyan})));
  EXPECT_EQ(ordered.IndexOf(T::Salt), -1);
}

TEST(LabFluidDataTest, HubFindsTheFirstPresentBlueprintWithTheId) {
  zanthe::LabFluidDataHub hub("hub");
  auto first = std::make_unique<zanthe::LabFluidData>("Fluid_Data_4_a");
  auto second = std::make_unique<zanthe::LabFluidData>("Fluid_Data_4_b");
  auto gone = std::make_unique<zanthe::LabFluidData>("Fluid_Data_5_c");
  // Added first and destroyed before the lookups. The hub holds assets it does not own, so a
  // lookup has to step over the dead entry to reach the others.
  hub.AddBlueprint(gone.get());
  hub.AddBlueprint(first.get());
  hub.AddBlueprint(second.get());
  gone.reset();
  // Two assets share the identifier 4, and the one added first wins.
  EXPECT_EQ(hub.IDToBlueprint(4), first.get());
  EXPECT_EQ(hub.IDToBlueprint(5), nullptr) << "a removed asset is skipped";
  EXPECT_EQ(hub.IDToBlueprint(6), nullptr);
  // The destroyed asset still takes up a place in the list, so code that walks the blueprints must
  // expect an empty entry.
  EXPECT_EQ(hub.GetBlueprints().size(), 3u);
  EXPECT_EQ(hub.GetHubPath(), "Assets/ScriptableObjects/Laboratory/LabFluidDataHub.asset");
  EXPECT_EQ(hub.GetBlueprintPath(), "Assets/ScriptableObjects/Laboratory/LabFluids");
}

TEST(LabSaveDataTest, NewRecordShowsCyanCyanAnEmptyFlaskAndPendingTutorials) {
  zanthe::LabSaveData record;
  // Two Cyans give 2 + 2 x 7 = 16.
  EXPECT_EQ(record.GetLastAppliedMix().id(), 16);
  EXPECT_TRUE(record.GetFlaskMix().mix.empty());
  EXPECT_TRUE(record.GetSavedMixes().empty());
  EXPECT_TRUE(record.IsDoingTableTutorial());
  EXPECT_TRUE(record.IsDoingThrowingTutorial());
}

TEST(LabSaveDataTest, BalloonsRoundTripInRailOrder) {
  const LabMix one = MixOf({T::Pink});
  const LabMix three = MixOf({T::Salt, T::Flower, T::Eye});
  const LabMix five = MixOf({T::Eye, T::Cyan, T::Yellow, T::Pink, T::Salt});
  // The lengths 1, 3 and 5 all differ, so a length read from the wrong place would garble the
  // mixes that follow.
  const LabMix* balloons[] = {&one, &three, &five};
  zanthe::LabSaveData record;
  // The arguments are the last applied mix, the flask's mix and the balloons. The first and third
  // are given and the flask is null.
  record.UpdateMixesInfo(&three, nullptr, balloons);
  // A new record has this flag set, so clearing it proves that the value read back came from the
  // stream.
  record.IsDoingThrowingTutorial(false);

  engine::MemoryStream stream;
  engine::BinaryWriter writer(stream);
  record.Write(writer);
  engine::BinaryReader reader(stream.Data());
  zanthe::LabSaveData back;
  back.Read(reader, 1);
  // Nothing may be left over, because a record that reads less than it wrote would shift all that
  // follows it in a save.
  EXPECT_EQ(reader.Remaining(), 0u);

  const auto mixes = back.GetSavedMixes();
  ASSERT_EQ(mixes.size(), 3u);
  EXPECT_EQ(mixes[0], one);
  EXPECT_EQ(mixes[1], three);
  EXPECT_EQ(mixes[2], five);
  EXPECT_EQ(back.GetLastAppliedMix(), three);
  EXPECT_TRUE(back.GetFlaskMix().mix.empty()) << "a null mix is stored empty";
  EXPECT_FALSE(back.IsDoingThrowingTutorial());
}

TEST(LabSaveDataTest, SevenStoredValuesRebuildIntoTheLastFive) {
  zanthe::LabSaveData record;
  LabMix seven;
  // Assigning the list directly goes around the limit in Add, so the record really stores seven
  // values.
  seven.mix = {T::Pink, T::Yellow, T::Cyan, T::Salt, T::Flower, T::Eye, T::Pink};
  record.UpdateMixesInfo(&seven, nullptr, {});
  const LabMix rebuilt = record.GetLastAppliedMix();
  // The mix is rebuilt under the limit of five, which drops the two oldest, Pink and Yellow.
  EXPECT_EQ(rebuilt.ToString(), "Cyan, Salt, Flower, Eye, Pink");
  // The identifier is that of the five remaining entries: 2 + 3 x 7 + 4 x 49 + 5 x 343 + 0 = 1934.
  EXPECT_EQ(rebuilt.id(), MixOf({T::Cyan, T::Salt, T::Flower, T::Eye, T::Pink}).id());
}

}  // namespace
