/*
 * Keeps one process-wide list of layer names in which a name's index is its ID. The list starts
 * with "Default" and SetLayers keeps it present, so the fallback lookup in NameToID cannot give
 * -1.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string>& Table() {
  static auto* table = new std::vector<std::string>{"Default"};
  return *table;
}

int Find(std::string_view name) {
  const auto& t = Table();
  auto it = std::find(t.begin(), t.end(), name);
  return it == t.end() ? -1 : static_cast<int>(it - t.begin());
}

}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
  std::vector<std::string> table;
  for (const std::string& n : names) {
    if (std::find(table.begin(), table.end(), n) == table.end()) table.push_back(n);
  }
  // "Default" keeps the place the settings give it; it is only added in front when missing.
  if (std::find(table.begin(), table.end(), "Default") == table.end()) {
    table.insert(table.begin(), "Default");
  }
  // IDs are positions, so one obtained before this swap may mean another layer afterwards.
  Table() = std::move(table);
}

const std::vector<std::string>& SortingLayer::layers() { return Table(); }

int SortingLayer::NameToID(std::string_view name) {
  const int i = Find(name);
  return i < 0 ? Find("Default") : i;
}

bool SortingLayer::Exists(std::string_view name) { return Find(name) >= 0; }

}  // namespace engine
