#pragma once
// Where the player's own data lives: $XDG_DATA_HOME/grumblenook, else ~/.local/share/grumblenook, unless a run
// overrides it (--data-dir). Holds the save store, the log and screenshots.
#include <filesystem>
#include <optional>

namespace engine {

class UserPaths {
 public:
  // Creates the folder when missing; throws std::runtime_error naming the folder when that fails.
  explicit UserPaths(const std::optional<std::filesystem::path>& dataDirOverride);

  const std::filesystem::path& dataDirectory() const { return data_; }
  // The persistent-data folder of the game (the data directory itself).
  const std::filesystem::path& persistentDataPath() const { return data_; }
  std::filesystem::path storeFile() const { return data_ / "prefs.sqlite"; }
  std::filesystem::path logFile() const { return data_ / "grumblenook.log"; }

  static std::filesystem::path DefaultDataDirectory();

 private:
  std::filesystem::path data_;
};

}  // namespace engine
