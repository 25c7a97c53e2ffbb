#pragma once
// A box split into X by Y by Z cells that follows its object: index and position conversions
// for the props laid out on it.
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class NeatGrid : public engine::Behaviour {
  ENGINE_OBJECT(NeatGrid, engine::Behaviour)

 public:
  struct GridCell {
    template <class V>
    void Visit(V&) {}
  };

  int gridX = 3;
  int gridY = 3;
  int gridZ = 3;
  engine::Vector3 gridSize{10.0f, 10.0f, 10.0f};
  std::vector<GridCell> gridCells;
  int selectedCell = 0;

  template <class V>
  void Visit(V& v) {
    v("gridX", gridX);
    v("gridY", gridY);
    v("gridZ", gridZ);
    v("gridSize", gridSize);
    v("selectedCell", selectedCell);
  }

  int GetTotalCells() const { return gridX * gridY * gridZ; }
  bool ContainsWithinField(const engine::Vector3& p) const { return _fieldBounds.Contains(p); }
  int GetColumn(int i) const { return i % gridX; }
  int GetRow(int i) const { return (i / gridX) % gridY; }
  int GetDepth(int i) const { return i / (gridX * gridY); }
  // The centre of cell i (clamped to the cells there are).
  engine::Vector3 EvaluateCellPositionFromIndex(int i) const;
  engine::Bounds EvaluateCellBoundsFromIndex(int i) const;
  // The cell holding p, or -1 outside the field.
  int EvaluateCellIndexFromPosition(const engine::Vector3& p) const;
  // Keeps the counts within 1 .. 100 and resizes the cells to match.
  void Rebuild();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Vector3 _fieldPosition;
  engine::Vector3 _cellSize;
  engine::Bounds _fieldBounds;
  int _totalCells = 0;
};

}  // namespace zanthe
