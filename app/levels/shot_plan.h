#pragma once
// A player's shots as a recording the game plays: for each aim point, a press there and the release two frames
// later (the bomb flies along the arc through the released point), one shot every `spacing` frames from the first.
//
// Aim points are kept to the hundredth of a unit, so a recording reads as a designer would write it and a point
// printed in a report is exactly the point that was played.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace levels {

struct AimPoint {
  double x = 0, y = 0;
  bool operator==(const AimPoint&) const = default;
};

// The point to the hundredth (and never a negative zero, which would print as "-0.0").
AimPoint Rounded(double x, double y);
std::string ToText(const AimPoint& p);                // "(2.35, -1.4)"
std::string ToText(const std::vector<AimPoint>& ps);  // the points, space-separated

struct ShotSchedule {
  int firstFrame = 40;  // the cannon unlocks about 0.3 s into a level
  int spacing = 200;    // flight, fuse and blasts settle before the next shot
  static constexpr int kReleaseAfter = 2;

  int FrameOf(size_t shot) const { return firstFrame + static_cast<int>(shot) * spacing; }
  // The recording of these shots: {"events": [{"frame", "type": "down" | "up", "world": [x, y]}, ...]}.
  nlohmann::json Recording(const std::vector<AimPoint>& shots) const;
};

}  // namespace levels
