#include "rooms/frontend/neat_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/object/transform.h"

namespace zanthe {
namespace {

float Axis(const engine::Vector3& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

}  // namespace

void NeatGrid::OnEnable() {
  _fieldPosition = transform()->position();
  Rebuild();
}

// The box follows its object one frame late, as the cells are rebuilt before it is read.
void NeatGrid::Update() {
  Rebuild();
  _fieldPosition = transform()->position();
}

void NeatGrid::Rebuild() {
  gridX = std::clamp(gridX, 1, 100);
  gridY = std::clamp(gridY, 1, 100);
  gridZ = std::clamp(gridZ, 1, 100);
  _cellSize = {gridSize.x / gridX, gridSize.y / gridY, gridSize.z / gridZ};
  _fieldBounds = engine::Bounds(_fieldPosition, gridSize);
  _totalCells = GetTotalCells();
  if (static_cast<int>(gridCells.size()) != _totalCells) gridCells.assign(static_cast<size_t>(_totalCells), GridCell{});
}

engine::Vector3 NeatGrid::EvaluateCellPositionFromIndex(int i) const {
  i = std::clamp(i, 0, std::max(GetTotalCells() - 1, 0));
  const engine::Vector3 cell{static_cast<float>(GetColumn(i)), static_cast<float>(GetRow(i)),
                             static_cast<float>(GetDepth(i))};
  return {cell.x * _cellSize.x - (gridSize.x / 2 - _cellSize.x / 2 - _fieldPosition.x),
          cell.y * _cellSize.y - (gridSize.y / 2 - _cellSize.y / 2 - _fieldPosition.y),
          cell.z * _cellSize.z - (gridSize.z / 2 - _cellSize.z / 2 - _fieldPosition.z)};
}

engine::Bounds NeatGrid::EvaluateCellBoundsFromIndex(int i) const {
  return engine::Bounds(EvaluateCellPositionFromIndex(i), _cellSize);
}

// Counted from the box's low corner, so a point anywhere in a cell (its lower half included)
// answers that cell, the inverse of EvaluateCellPositionFromIndex.
int NeatGrid::EvaluateCellIndexFromPosition(const engine::Vector3& p) const {
  if (!ContainsWithinField(p)) return -1;
  const int counts[3] = {gridX, gridY, gridZ};
  int k[3];
  for (int a = 0; a < 3; ++a) {
    const float low = Axis(_fieldPosition, a) - Axis(gridSize, a) / 2;
    const float size = Axis(_cellSize, a);
    const int cell = size > 0.0f ? static_cast<int>(std::floor((Axis(p, a) - low) / size)) : 0;
    k[a] = std::clamp(cell, 0, counts[a] - 1);
  }
  return k[0] + gridX * (k[1] + gridY * k[2]);
}

}  // namespace zanthe
