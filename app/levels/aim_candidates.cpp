#include "app/levels/aim_candidates.h"

#include <algorithm>
#include <cmath>

#include "app/levels/arc_aim.h"
#include "game/level/cannon_controller.h"

namespace levels {

namespace {

// A monster is aimed at directly and from just above it, and bombs are dropped onto it, a little short of it and
// a little beyond it; other targets are aimed at and dropped onto.
constexpr Point kAimedAtMonster[] = {{0, 0}, {0, 0.7}};
constexpr double kDroppedNearMonster[] = {0, -0.6, 0.6};
// Moves of a shot, in units of the step.
constexpr Point kNearby[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// Straight shots: how far in front of the muzzle the released point is sets the speed (a tap on the ground right by
// the monsters is the fastest), how far below it the dip: level, skimming the ground, and bouncing off it.
constexpr double kFlatReach[] = {1, 1.5, 2.25, 3, 4, 5, 6.5, 8, 10, 12.5, 15};
constexpr double kFlatDips[] = {0, -0.35, -0.7};

double Distance(Point a, double x, double y) {
  return std::hypot(a.x - x, a.y - y);
}

class PointList {
 public:
  explicit PointList(const LevelSnapshot& state) : state_(state) {}
  void Add(double x, double y) {
    // Inside the camera's view only: a player cannot release a finger beyond the screen.
    x = std::clamp(x, state_.viewLeft, state_.viewRight);
    y = std::clamp(y, state_.viewBottom, state_.viewTop);
    const AimPoint p = Rounded(x, y);
    if (!CannonFiresAt(state_, p)) return;
    if (std::find(points_.begin(), points_.end(), p) != points_.end()) return;
    points_.push_back(p);
  }
  std::vector<AimPoint> Take() { return std::move(points_); }

 private:
  const LevelSnapshot& state_;
  std::vector<AimPoint> points_;
};

void AddDropped(PointList& list, const ArcAim& arcs, Point spot) {
  for (const AimPoint& p : arcs.DroppingOnto(spot))
    list.Add(p.x, p.y);
}

void AddAimed(PointList& list, const LevelSnapshot& state) {
  const ArcAim arcs(state);
  for (const Point& m : state.monsters) {
    for (const Point& d : kAimedAtMonster)
      list.Add(m.x + d.x, m.y + d.y);
    for (double dx : kDroppedNearMonster)
      AddDropped(list, arcs, {m.x + dx, m.y});
  }
  // Between neighbours, one blast may reach both.
  std::vector<Point> byX = state.monsters;
  std::stable_sort(byX.begin(), byX.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  for (size_t i = 1; i < byX.size(); ++i)
    AddDropped(list, arcs, {(byX[i - 1].x + byX[i].x) / 2, (byX[i - 1].y + byX[i].y) / 2});
  for (const Target& t : state.targets) {
    list.Add(t.at.x, t.at.y);
    AddDropped(list, arcs, t.at);
  }
}

void AddFlat(PointList& list, const LevelSnapshot& state) {
  for (double dip : kFlatDips)
    for (double reach : kFlatReach)
      if (state.muzzle.x + reach <= state.viewRight) list.Add(state.muzzle.x + reach, state.pivot.y + dip);
}

}  // namespace

bool CannonFiresAt(const LevelSnapshot& state, const AimPoint& p) {
  if (p.x < state.muzzle.x && p.y < state.muzzle.y) return false;
  return Distance(state.muzzle, p.x, p.y) >= game::CannonController::kTooCloseToMuzzle ||
         Distance(state.pivot, p.x, p.y) >= game::CannonController::kTooCloseToPivot;
}

std::vector<AimPoint> CandidateShots(const LevelSnapshot& state) {
  PointList list(state);
  if (state.tutorial) {
    // The player does not aim here: a tap on the waiting hand's spot fires, a tap anywhere else does nothing.
    for (const Target& t : state.targets)
      if (t.kind == "hand") list.Add(t.at.x, t.at.y);
    return list.Take();
  }
  AddAimed(list, state);
  AddFlat(list, state);
  return list.Take();
}

std::vector<AimPoint> NearbyShots(const LevelSnapshot& state, const AimPoint& shot, double step) {
  PointList list(state);
  if (state.tutorial) return list.Take();
  for (const Point& d : kNearby)
    list.Add(shot.x + d.x * step, shot.y + d.y * step);
  return list.Take();
}

std::vector<AimPoint> FlatShots(const LevelSnapshot& state) {
  PointList list(state);
  AddFlat(list, state);
  return list.Take();
}

}  // namespace levels
