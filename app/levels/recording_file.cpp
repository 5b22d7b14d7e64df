/*
 * Writes the shots under a temporary name beside the destination, has the runner play that file in
 * full, and renames it into place once the replay agrees with the shot list. A replay that throws
 * or disagrees has its temporary file deleted before the error reaches the caller.
 */
#include "app/levels/recording_file.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

namespace levels {

namespace fs = std::filesystem;

LevelSnapshot WriteProvenRecording(ShotRunner& runner, const ShotSchedule& schedule,
                                   const std::vector<AimPoint>& shots, const fs::path& destination) {
  if (!destination.parent_path().empty()) fs::create_directories(destination.parent_path());
  const fs::path pending = destination.string() + ".unproven";
  {
    // This block closes the stream, flushing it, before the game opens the file.
    std::ofstream out(pending, std::ios::trunc);
    out << schedule.Recording(shots).dump(1) << "\n";  // one value a line, as the recordings have always been kept
    if (!out) throw std::runtime_error("cannot write " + pending.string());
  }
  LevelSnapshot replayed;
  try {
    replayed = runner.Replay(pending);
  } catch (...) {
    std::error_code ec;
    fs::remove(pending, ec);
    throw;
  }
  const int bombs = static_cast<int>(shots.size());
  // Three shots that win after two bombs are refused too.
  if (!replayed.won || replayed.bombsFired != bombs) {
    std::error_code ec;
    fs::remove(pending, ec);
    throw std::runtime_error("the recording of " + ToText(shots) + " does not replay to a win with " +
                             std::to_string(bombs) + " bombs (it " + (replayed.won ? "won" : "lost") + " with " +
                             std::to_string(replayed.bombsFired) + "); " + destination.string() + " is unchanged");
  }
  fs::rename(pending, destination);
  return replayed;
}

}  // namespace levels
