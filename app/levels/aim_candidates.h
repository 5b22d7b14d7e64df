#pragma once
// The aim points worth trying from a level's state, in a fixed order: for each live monster, at it, just above it,
// and the arcs that drop a bomb onto it, a little short of it and a little beyond it (ArcAim); the arcs dropping
// between neighbouring monsters; for each other target (a monster box, a breakable, a barrel, a bomb lying
// ready), at it and dropping onto it; then straight shots from the barrel at several speeds, level ones that skim
// the ground and ones dipping into it in front of the cannon. In a tutorial level, only the waiting hand's spot.
// Points the cannon ignores (behind and below its muzzle, or too close to it) and repeats are left out.
//
// The order is part of the search's determinism: ties between equally good shots go to the earlier point.
#include <vector>

#include "app/levels/level_snapshot.h"
#include "app/levels/shot_plan.h"

namespace levels {

std::vector<AimPoint> CandidateShots(const LevelSnapshot& state);
// The eight moves of a good shot by step along and across, for the razor-thin shots a coarse set steps over.
std::vector<AimPoint> NearbyShots(const LevelSnapshot& state, const AimPoint& shot, double step);
// The level and dipping straight shots alone, as a player rolling a bomb along the ground would try them.
std::vector<AimPoint> FlatShots(const LevelSnapshot& state);
// The cannon fires at this point (it ignores points behind and below the muzzle and points too close to it).
bool CannonFiresAt(const LevelSnapshot& state, const AimPoint& p);

}  // namespace levels
