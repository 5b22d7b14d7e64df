#include "app/levels/arc_aim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/level/cannon_path.h"

namespace levels {

namespace {

constexpr double kGridStep = 0.25;
constexpr double kStep = 1.0 / 60;
constexpr int kMostSteps = 600;
// Points this close above the pivot or lower get a straight shot, not an arc (the cannon's own rule).
constexpr double kArcAbovePivot = 0.2;
// How far above the spot an arc tops out: below the first figure it is low, above the second a lob.
constexpr double kLowArc = 1.5, kHighArc = 4;

}  // namespace

ArcAim::ArcAim(const LevelSnapshot& s) {
  const engine::Vec2 pivot{static_cast<float>(s.pivot.x), static_cast<float>(s.pivot.y)};
  for (double y = s.pivot.y + kArcAbovePivot; y <= s.viewTop; y += kGridStep) {
    for (double x = s.muzzle.x + kGridStep; x <= s.viewRight; x += kGridStep) {
      const AimPoint aim = Rounded(x, y);
      // A fresh solver for each point: its answer depends only on the point, as in the game (a press solves once).
      game::CannonPath path(pivot, static_cast<float>(s.gravity.y));
      path.GetMouseDownVelocity({static_cast<float>(aim.x), static_cast<float>(aim.y)}, true);
      Flight f{aim, s.pivot.y, {}};
      Point p = s.pivot, v{path._ballSpeed.x, path._ballSpeed.y};
      for (int i = 0; i < kMostSteps; ++i) {
        v = {v.x + s.gravity.x * kStep, v.y + s.gravity.y * kStep};
        p = {p.x + v.x * kStep, p.y + v.y * kStep};
        if (p.x > s.viewRight + 1 || p.x < s.viewLeft - 1 || p.y < s.viewBottom - 1) break;
        f.apex = std::max(f.apex, p.y);
        f.path.push_back(p);
      }
      flights_.push_back(std::move(f));
    }
  }
}

std::vector<AimPoint> ArcAim::DroppingOnto(Point spot) const {
  struct Best {
    double miss = std::numeric_limits<double>::infinity();
    const Flight* flight = nullptr;
  };
  Best bands[3];
  for (const Flight& f : flights_) {
    // The first pass near the spot on the way down is where the bomb would arrive.
    for (size_t i = 1; i < f.path.size(); ++i) {
      if (f.path[i].y >= f.path[i - 1].y) continue;
      const double miss = std::hypot(f.path[i].x - spot.x, f.path[i].y - spot.y);
      if (miss > kReach) continue;
      const double rise = f.apex - spot.y;
      Best& band = bands[rise < kLowArc ? 0 : rise < kHighArc ? 1 : 2];
      if (miss < band.miss) band = {miss, &f};
      break;
    }
  }
  std::vector<AimPoint> out;
  for (const Best& b : bands)
    if (b.flight) out.push_back(b.flight->aim);
  return out;
}

}  // namespace levels
