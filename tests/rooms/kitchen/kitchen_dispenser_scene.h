#pragma once
// A toy dispenser for the small test kitchen, and rows of dispensable toys to fill it.
#include <string>
#include <vector>

#include "tests/rooms/kitchen/kitchen_fixture.h"

namespace kitchen_test {

// A dispenser at (0, 4) with its lid's touch box, the muzzle facing right, a 0.3 s tap flip and
// a 0.2 s close; a constant shoot-out curve gives one shot per 0.1 s while held.
inline const std::string kDispenser = R"(,
  {"id": 20, "name": "Dispenser", "position": [0, 4, 0], "components": [
    {"type": "KitchenToyDispenser", "id": 21,
     "shootOutFrequency": {"keys": [{"time": 0, "value": 1}, {"time": 10, "value": 1}]},
     "lid": {"kitchenLidPivot": {"ref": 22},
             "openAnimation": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
             "openCloseAnimation": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
             "tapAnimation": {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]},
             "closeAnimation": {"keys": [{"time": 0, "value": 1}, {"time": 0.2, "value": 0}]},
             "recievedToyAnimation": {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 0}]}},
     "shooter": {"shootDirection": {"ref": 23}},
     "recycler": {"recycleType": 1, "jumpProggress": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}}],
   "children": [
    {"id": 22, "name": "Lid", "components": [{"type": "BoxCollider", "size": [2, 1, 1]}]},
    {"id": 23, "name": "Muzzle", "position": [1.2, 4, 0]}]})";
inline const std::string kDispenserRef = R"(, "toyDispenser": {"ref": 21})";

inline std::vector<Placed> Toys(int n) {
  std::vector<Placed> toys;
  for (int i = 0; i < n; ++i) {
    toys.push_back({"Toy " + std::to_string(i), i % 2 == 0 ? "toy_apple" : "toy_banana", -8.0f + 0.7f * (i % 20),
                    0.3f + 0.7f * static_cast<float>(i / 20), "\"isDispensible\": true"});
  }
  return toys;
}

}  // namespace kitchen_test
