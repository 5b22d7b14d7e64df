#pragma once
// Writes a winning recording where the game's tests and the report read it, only once it has been proven: the file
// is written beside its destination, replayed from scratch by the real game (to the game's own end, not stopping at
// the win), and moved into place only if that replay wins with the bombs the search counted. A recording that
// fails is removed and the old file, if any, stays.
#include <filesystem>
#include <vector>

#include "app/levels/level_snapshot.h"
#include "app/levels/shot_plan.h"
#include "app/levels/shot_runner.h"

namespace levels {

// Returns the replay's final state; throws std::runtime_error when the replay does not win with shots.size() bombs
// or the file cannot be written.
LevelSnapshot WriteProvenRecording(ShotRunner& runner, const ShotSchedule& schedule,
                                   const std::vector<AimPoint>& shots, const std::filesystem::path& destination);

}  // namespace levels
