/*
 * Turns an outline into small convex pieces. DecomposePolygon cleans the outline, checks it for
 * crossings, makes it counter-clockwise, and then either fans out a convex shape directly or clips
 * a concave one into triangles and merges them back into larger pieces. The turn tests in the
 * helpers rely on that counter-clockwise order, so it has to be settled before them. Triangles and
 * merged pieces are lists of indices into the cleaned outline, which lets shared edges be matched
 * exactly; they become points only at the end. Outlines that cannot be handled this way fall back
 * to their convex hull.
 */
#include "engine/physics2d/polygon_decomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Polygon = std::vector<Vector2>;

// Distances below this count as the same point; turns below it as straight.
constexpr float kEpsilon = 1e-5f;

// Twice the signed area of triangle o, a, b: positive for a left turn, negative for a right turn,
// zero on a line. For (0,0), (1,0), (1,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum over the edges, including the closing one; positive means counter-clockwise.
float SignedArea(const Polygon& p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return 0.5f * a;
}

// Drops repeated points and points on a straight line between their neighbours.
Polygon Clean(std::span<const Vector2> in) {
  Polygon p;
  for (const Vector2& v : in) {
    if (p.empty() || (v - p.back()).SqrMagnitude() > kEpsilon * kEpsilon) p.push_back(v);
  }
  while (p.size() > 1 && (p.front() - p.back()).SqrMagnitude() <= kEpsilon * kEpsilon) p.pop_back();
  // Removing a point gives its neighbours new neighbours, so passes repeat until one removes
  // nothing. The result can end with fewer than 3 points, which callers have to check.
  bool removed = true;
  while (removed && p.size() >= 3) {
    removed = false;
    for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      const float scale = Mathf::Max((b - a).Magnitude() * (c - b).Magnitude(), kEpsilon);
      // Scaling by both edge lengths makes this a test of the angle, not of size. The dot product
      // keeps a point where the outline doubles back. In (0,0), (1,0), (2,0), (2,2) the point
      // (1,0) has cross 0 and dot 1, so it goes.
      if (std::fabs(Cross(a, b, c)) <= kEpsilon * scale && Vector2::Dot(b - a, c - b) >= 0.0f) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
  }
  return p;
}

// Expects counter-clockwise order, where a right turn marks a dent; the tolerance lets nearly
// straight corners through.
bool IsConvex(const Polygon& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -kEpsilon) return false;
  }
  return true;
}

// Each segment must have its ends strictly on opposite sides of the other, so touching or
// overlapping segments do not count as crossing.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

bool SelfCrossing(const Polygon& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Starts at i + 2 because adjacent edges share an endpoint.
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the wrap
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

// A convex polygon cut into fans of at most maxVertices around its first vertex.
void SplitConvex(const Polygon& p, std::size_t maxVertices, std::vector<Polygon>& out) {
  if (p.size() <= maxVertices) {
    out.push_back(p);
    return;
  }
  // Consecutive pieces share a vertex, hence the step of maxVertices - 2. With 10 vertices and a
  // limit of 8 the pieces are 0 to 7, then 0, 7, 8, 9.
  for (std::size_t start = 1; start + 1 < p.size(); start += maxVertices - 2) {
    Polygon piece{p[0]};
    for (std::size_t i = start; i < p.size() && piece.size() < maxVertices; ++i) piece.push_back(p[i]);
    out.push_back(std::move(piece));
  }
}

// Needs a counter-clockwise triangle; points on its border count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon into index triangles.
bool Triangulate(const Polygon& p, std::vector<std::vector<int>>& triangles) {
  std::vector<int> left(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
  while (left.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      const Vector2 a = p[static_cast<std::size_t>(ia)], b = p[static_cast<std::size_t>(ib)], c = p[static_cast<std::size_t>(ic)];
      // A reflex or flat corner cannot be an ear.
      if (Cross(a, b, c) <= kEpsilon) continue;
      bool blocked = false;
      for (int k : left) {
        if (k == ia || k == ib || k == ic) continue;
        const Vector2 q = p[static_cast<std::size_t>(k)];
        // Another vertex may sit at the same position as a corner where the outline touches
        // itself; it must not block the ear.
        if (q == a || q == b || q == c) continue;
        if (InTriangle(q, a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      triangles.push_back({ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return false;
  }
  triangles.push_back(left);
  return true;
}

// Joins two index polygons along a shared edge (a -> b in one, b -> a in the other).
bool Join(const std::vector<int>& p, const std::vector<int>& q, std::vector<int>& out) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int a = p[i], b = p[(i + 1) % p.size()];
    for (std::size_t j = 0; j < q.size(); ++j) {
      if (q[j] != b || q[(j + 1) % q.size()] != a) continue;
      out.clear();
      for (std::size_t k = 0; k < p.size(); ++k) out.push_back(p[(i + 1 + k) % p.size()]);  // b ... a
      for (std::size_t k = 2; k < q.size(); ++k) out.push_back(q[(j + k) % q.size()]);      // after a, before b
      return true;
    }
  }
  return false;
}

Polygon Points(const Polygon& p, const std::vector<int>& indices) {
  Polygon out;
  for (int i : indices) out.push_back(p[static_cast<std::size_t>(i)]);
  return out;
}

// Greedy merging of neighbouring pieces while they stay convex and small enough.
void Merge(const Polygon& p, std::vector<std::vector<int>>& pieces, std::size_t maxVertices) {
  std::vector<int> joined;
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        if (!Join(pieces[i], pieces[j], joined)) continue;
        // Size and convexity are judged on the cleaned shape, so straight-line points do not use
        // up the vertex limit.
        const Polygon shape = Clean(Points(p, joined));
        if (shape.size() > maxVertices || !IsConvex(shape)) continue;
        // The uncleaned indices are kept, since a dropped vertex could still be the end of an edge
        // shared with another piece. Each merge restarts the scan with one piece fewer, so the
        // loop ends.
        pieces[i] = joined;
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
}

}  // namespace

// Sorts by x then y, and builds the lower chain left to right and the upper one back again,
// popping points that do not turn left. Fewer than 3 distinct points come back as they are, and
// points all on one line reduce to the two ends. Coordinates must not be NaN, or the sort has no
// valid order.
std::vector<Vector2> ConvexHull(std::span<const Vector2> points) {
  Polygon p(points.begin(), points.end());
  std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  Polygon hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
    hull[k++] = p[i];
  }
  // The bound t keeps the upper pass from popping the finished lower chain.
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
    hull[k++] = p[i];
  }
  // The upper pass ends on the starting point again, so the last entry is dropped.
  hull.resize(k - 1);
  return hull;
}

bool DecomposePolygon(std::span<const Vector2> outline, int maxVertices, std::vector<std::vector<Vector2>>& out) {
  out.clear();
  const std::size_t limit = static_cast<std::size_t>(Mathf::Max(maxVertices, 3));
  for (const Vector2& v : outline) {
    // Refused before any geometry runs; out is already empty here.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  }
  Polygon p = Clean(outline);
  if (p.size() < 3) return true;
  // Tested before the area because the lobes of a bow-tie can cancel: (0,0), (1,1), (1,0), (0,1)
  // has area 0 but still deserves its hull.
  if (SelfCrossing(p)) {
    const Polygon hull = ConvexHull(p);
    if (hull.size() >= 3) SplitConvex(Clean(hull), limit, out);
    return false;
  }
  const float area = SignedArea(p);
  if (std::fabs(area) <= kEpsilon * kEpsilon) return true;
  if (area < 0.0f) std::reverse(p.begin(), p.end());
  if (IsConvex(p)) {
    SplitConvex(p, limit, out);
    return true;
  }
  std::vector<std::vector<int>> pieces;
  // When no ear can be found, the partial triangles are ignored and the hull is used.
  if (!Triangulate(p, pieces)) {
    const Polygon hull = ConvexHull(p);
    if (hull.size() >= 3) SplitConvex(Clean(hull), limit, out);
    return false;
  }
  Merge(p, pieces, limit);
  for (const auto& piece : pieces) {
    // Drops the straight-line points that Merge kept for matching, which also brings the piece
    // within the limit.
    Polygon shape = Clean(Points(p, piece));
    if (shape.size() >= 3) out.push_back(std::move(shape));
  }
  return true;
}

}  // namespace engine
