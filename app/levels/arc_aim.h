#pragma once
// Where the cannon's bombs fly if nothing is in their way, so that the search can aim at where a bomb comes down
// rather than at the point it is released on. For a low point the game's arc solver does not pass through the
// point at all (it tops out near it), and a monster behind a wall is reached only by an arc that drops onto it.
//
// Each aim point of a fine grid over the view is solved with the game's own CannonPath, and its flight from the
// cannon's pivot is stepped as the physics does (velocity, then position, every 1/60 s) until it leaves the view.
// Walls, bounces and the fuse are not modelled: the real game judges every candidate; this only proposes them.
#include <vector>

#include "app/levels/level_snapshot.h"
#include "app/levels/shot_plan.h"

namespace levels {

class ArcAim {
 public:
  explicit ArcAim(const LevelSnapshot& state);
  // Aim points whose flight comes down through the spot (within kReach), at most one for each way of getting there:
  // a low arc, a middle one and a lob from high above (the closest pass of each). In that order; empty when no arc
  // reaches the spot.
  std::vector<AimPoint> DroppingOnto(Point spot) const;

  static constexpr double kReach = 0.35;

 private:
  struct Flight {
    AimPoint aim;
    double apex = 0;
    std::vector<Point> path;  // one sample a step, from the launch until it leaves the view
  };
  std::vector<Flight> flights_;
};

}  // namespace levels
