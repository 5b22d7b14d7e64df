// Cutting outlines into convex pieces: every piece convex and small enough, nothing gained or lost in area.
#include "engine/physics/polygon_decomposition.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// The shoelace sum. The sign gives the winding: a unit square is 1 counter-clockwise and -1
// clockwise.
float Area(const std::vector<Vec2>& p) {
  float twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

// Every three corners in a row must turn left or run straight, within rounding. Points all on one
// line pass that test with cross products of 0, so the area check is needed to reject them.
bool ConvexCounterClockwise(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-6f) return false;
  }
  return Area(p) > 0;
}

std::vector<Vec2> Circle(int n, float r) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

TEST(PolygonDecompositionTest, PiecesAreConvexSmallAndCoverTheOutline) {
  // An area of 0 tells the loop to measure the outline itself. A problem can come with a piece, as
  // for the bow tie, or with none, as for two points.
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    size_t minPieces, maxPieces;
    float area;
    bool problem;
  };
  // For the 20-gon: a convex polygon of n corners is n - 2 triangles, so 18 here, and a piece of
  // eight corners holds 6 of them, which makes 3 pieces the least. Its area is 20 triangles of
  // half the sine of 18 degrees, about 3.09.
  const std::vector<Case> cases = {
      {"a square stays whole", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, 1, false},
      {"clockwise is turned round", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1, 1, false},
      {"repeats and straight-run points are dropped",
       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}},
       1,
       1,
       1,
       false},
      {"an L is cut", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2, 3, false},
      // 3 x 2 less the 2 x 1.5 hollow.
      {"a cup is cut",
       {{-1.5f, 0}, {1.5f, 0}, {1.5f, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-1.5f, 2}},
       3,
       3,
       3,
       false},
      {"a convex 20-gon needs several pieces of eight", Circle(20, 1), 3, 4, 20 * 0.5f * std::sin(6.2831853f / 20),
       false},
      {"a star",
       {{0, 3},
        {0.7f, 1},
        {3, 1},
        {1.1f, -0.4f},
        {1.9f, -2.6f},
        {0, -1.2f},
        {-1.9f, -2.6f},
        {-1.1f, -0.4f},
        {-3, 1},
        {-0.7f, 1}},
       3,
       6,
       0,
       false},
      {"a bow tie crosses itself: its hull stands in", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 1, 1, 4, true},
      {"two points are no polygon", {{0, 0}, {1, 1}}, 0, 0, 0, true},
      {"all in a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    const auto result = engine::DecomposePolygon(c.outline, 8);
    EXPECT_EQ(!result.problem.empty(), c.problem) << c.name << ": " << result.problem;
    EXPECT_GE(result.pieces.size(), c.minPieces) << c.name;
    EXPECT_LE(result.pieces.size(), c.maxPieces) << c.name;
    float total = 0;
    for (const auto& piece : result.pieces) {
      EXPECT_GE(piece.size(), 3u) << c.name;
      EXPECT_LE(piece.size(), 8u) << c.name;
      EXPECT_TRUE(ConvexCounterClockwise(piece)) << c.name;
      total += Area(piece);
    }
    // The star is listed clockwise, so its signed area is negative and needs fabs. The outlines
    // that give no pieces measure 0, which matches their empty total.
    const float expected = c.area > 0 ? c.area : std::fabs(Area(c.outline));
    // Areas above 1 get a tolerance in proportion to their size; smaller ones keep a fixed 1e-4.
    EXPECT_NEAR(total, expected, 1e-4f * std::max(1.0f, expected)) << c.name;
    // Compares order, corners and coordinates exactly, so the cut must be repeatable and not
    // merely equivalent.
    EXPECT_EQ(engine::DecomposePolygon(c.outline, 8).pieces, result.pieces) << c.name << ": same outline, same cut";
  }
}

}  // namespace
