/*
 * Keeps a registry of the existing GuiBehaviour objects: construction appends and destruction
 * erases, which preserves the order of the rest.
 */
#include "engine/gui/gui_behaviour.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<GuiBehaviour*>& Registry() {
  static auto* all = new std::vector<GuiBehaviour*>;
  return *all;
}

}  // namespace

GuiBehaviour::GuiBehaviour() { Registry().push_back(this); }

GuiBehaviour::~GuiBehaviour() { std::erase(Registry(), this); }

const std::vector<GuiBehaviour*>& GuiBehaviour::All() { return Registry(); }

}  // namespace engine
