/*
 * Rounds aim points, prints them, and turns a shot list into press and release events.
 */
#include "app/levels/shot_plan.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace levels {

namespace {

double Hundredths(double v) {
  // 2.346 becomes 234.6, then 235, then 2.35; -0.004 rounds to -0, which equals 0 and is replaced
  // by plain 0.0.
  const double r = std::round(v * 100) / 100;
  return r == 0 ? 0.0 : r;
}

std::string Number(double v) {
  return nlohmann::json(v).dump();
}

}  // namespace

AimPoint Rounded(double x, double y) {
  return {Hundredths(x), Hundredths(y)};
}

std::string ToText(const AimPoint& p) {
  return "(" + Number(p.x) + ", " + Number(p.y) + ")";
}

std::string ToText(const std::vector<AimPoint>& ps) {
  std::string out;
  for (const AimPoint& p : ps)
    out += (out.empty() ? "" : " ") + ToText(p);
  return out;
}

nlohmann::json ShotSchedule::Recording(const std::vector<AimPoint>& shots) const {
  nlohmann::json events = nlohmann::json::array();
  // With the default schedule the second shot (i = 1) is pressed at frame 240 and released at 242
  // on the same point.
  for (size_t i = 0; i < shots.size(); ++i) {
    const nlohmann::json world = nlohmann::json::array({shots[i].x, shots[i].y});
    events.push_back({{"frame", FrameOf(i)}, {"type", "down"}, {"world", world}});
    events.push_back({{"frame", FrameOf(i) + kReleaseAfter}, {"type", "up"}, {"world", world}});
  }
  return {{"events", std::move(events)}};
}

}  // namespace levels
