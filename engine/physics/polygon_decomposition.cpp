/*
 * Cuts a polygon outline into convex pieces with a limited corner count, and measures the area of
 * a point set's convex hull. An outline is first cleaned of near-duplicate and straight-run
 * points, then tested for crossings and area, and turned counter-clockwise before the convexity
 * test and the ear clipping, which both take a positive cross product as a convex corner. Until
 * the last step, pieces are lists of indices into the cleaned points, so a shared edge is found by
 * comparing integers. When an outline crosses itself or cannot be clipped, its convex hull is cut
 * up instead. Tolerances are derived once from the outline and passed down through the steps.
 */
#include "engine/physics/polygon_decomposition.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, negative for a right
// turn, near zero when straight. (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, with the modulo closing the loop; positive for counter-clockwise outlines,
// negative for clockwise ones.
float SignedArea(const std::vector<Vec2>& p) {
  float twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

// Monotone chain; counter-clockwise, without points on straight runs.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // unique only drops adjacent equals, so it depends on the sort above.
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  std::vector<Vec2> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
      --k;
    hull[k++] = p[i];
  }
  // The upper chain walks back from the second-last point. t keeps its pops from removing the last
  // point of the lower chain, where the two chains join.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
      --k;
    hull[k++] = p[i - 1];
  }
  // The upper chain ends by pushing the first point again, so the last entry is dropped.
  hull.resize(k - 1);
  return hull;
}

// Tolerances scale with the outline, so a tiny piece of art and a whole wall are judged alike.
struct Tolerance {
  float length;  // points closer than this are one point
  float area;    // cross products below this are straight
};

// Extent takes in absolute coordinates as well as the spread, because float rounding grows with
// distance from the origin. An extent of 100 gives a length tolerance of 1e-4 and an area
// tolerance of 1e-3.
Tolerance ToleranceFor(const std::vector<Vec2>& p) {
  float extent = 0;
  for (const Vec2& v : p)
    extent = std::max({extent, std::fabs(v.x), std::fabs(v.y)});
  for (size_t i = 1; i < p.size(); ++i) {
    extent = std::max({extent, std::fabs(p[i].x - p[0].x), std::fabs(p[i].y - p[0].y)});
  }
  // Keeps both tolerances above zero when every point sits at the origin.
  extent = std::max(extent, 1e-6f);
  return {extent * 1e-6f, extent * extent * 1e-7f};
}

std::vector<Vec2> Clean(const std::vector<Vec2>& in, const Tolerance& tol) {
  std::vector<Vec2> p;
  for (const Vec2& v : in) {
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved far enough.
    if (p.empty() || (v - p.back()).length() > tol.length) p.push_back(v);
  }
  // An outline that repeats its first point at the end is closed here.
  while (p.size() > 1 && (p.front() - p.back()).length() <= tol.length)
    p.pop_back();
  // Drop points on a straight run (repeat: dropping one may straighten its neighbour).
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      const float dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
      // A non-negative dot means the path carries on forward. A spike such as (0,0), (2,0), (1,0)
      // is also flat but has dot -2, so its tip stays.
      if (std::fabs(Cross(a, b, c)) <= tol.area && dot >= 0) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  return p;
}

// A proper crossing needs each segment's ends on opposite sides of the other. For (0,0)-(2,2) and
// (0,2)-(2,0) the four values are -4, 4, 4, -4, so they cross.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float tol) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > tol && d2 < -tol) || (d1 < -tol && d2 > tol)) && ((d3 > tol && d4 < -tol) || (d3 < -tol && d4 > tol))) {
    return true;
  }
  // Touching: one end lies on the other segment.
  auto onSegment = [tol](Vec2 p, Vec2 q, Vec2 r, float cross) {
    // A small cross product only puts r on the endless line; the box test limits it to the
    // segment.
    return std::fabs(cross) <= tol && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
           std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
  };
  return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) || onSegment(a, b, d, d4);
}

bool SelfIntersects(const std::vector<Vec2>& p, float tol) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    // Starts two edges on because adjacent edges share a corner, which would count as touching.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the wrap
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n], tol)) return true;
    }
  }
  return false;
}

// Expects a counter-clockwise loop. Straight corners pass; only a right turn beyond the tolerance
// fails.
bool IsConvex(const std::vector<Vec2>& p, const std::vector<int>& idx, float tol) {
  const size_t n = idx.size();
  for (size_t i = 0; i < n; ++i) {
    if (Cross(p[static_cast<size_t>(idx[i])], p[static_cast<size_t>(idx[(i + 1) % n])],
              p[static_cast<size_t>(idx[(i + 2) % n])]) < -tol) {
      return false;
    }
  }
  return true;
}

// The triangle must be counter-clockwise. Points on its border, or just outside within the
// tolerance, count as inside.
bool InTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c, float tol) {
  return Cross(a, b, q) >= -tol && Cross(b, c, q) >= -tol && Cross(c, a, q) >= -tol;
}

// Triangles of a counter-clockwise simple polygon, as point indices; false when no ear can be found.
bool EarClip(const std::vector<Vec2>& p, float tol, std::vector<std::vector<int>>& tris) {
  std::vector<int> idx(p.size());
  std::iota(idx.begin(), idx.end(), 0);
  auto at = [&](int i) { return p[static_cast<size_t>(i)]; };
  while (idx.size() > 3) {
    const size_t m = idx.size();
    bool clipped = false;
    for (size_t i = 0; i < m && !clipped; ++i) {
      const int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      if (Cross(at(a), at(b), at(c)) <= tol) continue;  // reflex or flat: not an ear
      bool blocked = false;
      for (int k : idx) {
        if (k == a || k == b || k == c) continue;
        // Another remaining corner in or on the triangle means the cut from a to c could leave the
        // polygon or run through that corner.
        if (InTriangle(at(k), at(a), at(b), at(c), tol)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {
      // What is left may be a flat sliver (all remaining corners straight): it adds no area.
      std::vector<Vec2> rest;
      for (int k : idx)
        rest.push_back(at(k));
      return std::fabs(SignedArea(rest)) <= tol;
    }
  }
  // A flat last triangle is left out, yet the clipping still counts as done.
  if (Cross(at(idx[0]), at(idx[1]), at(idx[2])) > tol) tris.push_back({idx[0], idx[1], idx[2]});
  return true;
}

// Joins pieces across shared edges while the union stays convex and within maxPoints corners.
std::vector<std::vector<int>> Merge(const std::vector<Vec2>& p, std::vector<std::vector<int>> pieces,
                                    size_t maxPoints, float tol) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const auto& pi = pieces[i];
        const auto& pj = pieces[j];
        // The two corners of the shared edge appear in both pieces, so two triangles join into 3 +
        // 3 - 2 = 4 corners.
        if (pi.size() + pj.size() - 2 > maxPoints) continue;
        for (size_t e = 0; e < pi.size() && !merged; ++e) {
          const int a = pi[e], b = pi[(e + 1) % pi.size()];
          // The same edge runs the other way round in the neighbour.
          size_t f = 0;
          while (f < pj.size() && !(pj[f] == b && pj[(f + 1) % pj.size()] == a))
            ++f;
          if (f == pj.size()) continue;
          // Pieces {0,1,2} and {0,2,3} share edge 2-0: the first loop gives 0, 1, 2 and the second
          // adds 3.
          std::vector<int> joined;
          for (size_t k = 0; k < pi.size(); ++k)
            joined.push_back(pi[(e + 1 + k) % pi.size()]);  // b ... a
          for (size_t k = 2; k < pj.size(); ++k)
            joined.push_back(pj[(f + k) % pj.size()]);  // after a ... before b
          if (!IsConvex(p, joined, tol)) continue;
          pieces[i] = std::move(joined);
          // Erasing invalidates pj and shifts later pieces, so merged ends the three inner loops
          // and the search starts afresh.
          pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
  return pieces;
}

std::vector<std::vector<Vec2>> ToPoints(const std::vector<Vec2>& p, const std::vector<std::vector<int>>& pieces) {
  std::vector<std::vector<Vec2>> out;
  for (const auto& piece : pieces) {
    std::vector<Vec2> pts;
    for (int i : piece)
      pts.push_back(p[static_cast<size_t>(i)]);
    out.push_back(std::move(pts));
  }
  return out;
}

// Needs convex, counter-clockwise points. Ten corners with a limit of eight make eight fan
// triangles, which merge into one piece of eight corners and one of four.
std::vector<std::vector<Vec2>> Convex(const std::vector<Vec2>& p, size_t maxPoints, float tol) {
  std::vector<int> all(p.size());
  std::iota(all.begin(), all.end(), 0);
  if (p.size() <= maxPoints) return ToPoints(p, {all});
  // A fan of triangles from the first corner merges back into pieces of at most maxPoints.
  std::vector<std::vector<int>> fan;
  for (int i = 1; i + 1 < static_cast<int>(p.size()); ++i)
    fan.push_back({0, i, i + 1});
  return ToPoints(p, Merge(p, fan, maxPoints, tol));
}

}  // namespace

float ConvexHullArea(const std::vector<Vec2>& points) {
  const std::vector<Vec2> hull = ConvexHull(points);
  return hull.size() < 3 ? 0.0f : std::fabs(SignedArea(hull));
}

// A problem does not always mean no pieces: when the hull stands in, both are filled. A maxPoints
// below 3 is treated as 3.
PolygonPieces DecomposePolygon(const std::vector<Vec2>& outline, int maxPoints) {
  PolygonPieces result;
  const size_t maxCorners = static_cast<size_t>(std::max(3, maxPoints));
  for (const Vec2& v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      result.problem = "a point is not a finite number";
      return result;
    }
  }
  const Tolerance tol = ToleranceFor(outline);
  std::vector<Vec2> p = Clean(outline, tol);
  if (p.size() < 3) {
    result.problem = "fewer than three distinct points";
    return result;
  }
  // Comes before the area test because the lobes of a crossed outline can cancel: (0,0), (2,2),
  // (2,0), (0,2) has signed area 0 but a usable hull.
  if (SelfIntersects(p, tol.area)) {
    result.problem = "the outline crosses itself; its convex hull stands in";
    p = ConvexHull(p);
    if (p.size() < 3) return result;
    result.pieces = Convex(p, maxCorners, tol.area);
    return result;
  }
  const float area = SignedArea(p);
  if (std::fabs(area) <= tol.area) {
    result.problem = "the outline has no area";
    return result;
  }
  // Clockwise input is reversed, as the steps below read its convex corners as reflex.
  if (area < 0) std::reverse(p.begin(), p.end());
  std::vector<int> all(p.size());
  std::iota(all.begin(), all.end(), 0);
  if (IsConvex(p, all, tol.area)) {
    result.pieces = Convex(p, maxCorners, tol.area);
    return result;
  }
  std::vector<std::vector<int>> tris;
  if (!EarClip(p, tol.area, tris)) {
    result.problem = "the outline could not be cut into pieces; its convex hull stands in";
    // Triangles clipped before the failure are discarded; the hull covers the whole outline.
    result.pieces = Convex(ConvexHull(p), maxCorners, tol.area);
    return result;
  }
  result.pieces = ToPoints(p, Merge(p, std::move(tris), maxCorners, tol.area));
  return result;
}

}  // namespace engine
