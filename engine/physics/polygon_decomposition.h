#pragma once
// Cuts a polygon outline into convex pieces small enough for the physics engine (at most maxPoints corners
// each): ear-clipping into triangles, then merging neighbours while the union stays convex and small enough.
//
// The outline may wind either way; repeated points and points on a straight edge are dropped first. An
// outline that crosses itself has no sensible inside, so its convex hull stands in and the problem is
// reported; one with fewer than three distinct points or no area gives no pieces. The result is
// deterministic: the same outline always gives the same pieces in the same order. Pure geometry; it knows
// nothing of Box2D.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct PolygonPieces {
  std::vector<std::vector<Vec2>> pieces;  // each convex, counter-clockwise
  std::string problem;                    // empty when the outline was used as it is
};

PolygonPieces DecomposePolygon(const std::vector<Vec2>& outline, int maxPoints = 8);

// The area of the convex hull of the points (0 when they are fewer than three or all in a line).
float ConvexHullArea(const std::vector<Vec2>& points);

}  // namespace engine
