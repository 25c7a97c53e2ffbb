#pragma once
// Splitting outlines into the convex pieces a physics backend can take.
#include <span>
#include <vector>

#include "engine/math/vector2.h"

namespace engine {

// Splits a simple polygon (either winding, concave allowed) into convex pieces of at most
// maxVertices (>= 3) counter-clockwise vertices. Duplicate and collinear points are dropped; an
// outline with fewer than 3 distinct points or no area gives no pieces. A self-crossing outline
// gives the split of its convex hull instead, and the result is false.
bool DecomposePolygon(std::span<const Vector2> outline, int maxVertices, std::vector<std::vector<Vector2>>& out);

// Counter-clockwise convex hull, collinear points dropped.
std::vector<Vector2> ConvexHull(std::span<const Vector2> points);

}  // namespace engine
