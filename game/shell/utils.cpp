#include "game/shell/utils.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "game/shell/services.h"

namespace game::Utils {

namespace {
constexpr float kVisibleHalfWidth = 8.195556f;
constexpr std::string_view kRoomLevelFolder = "Assets/scenes/";
constexpr std::string_view kEliminatorPrefix = "Assets/scenesEliminator/E";

// A whole decimal number and nothing else.
std::optional<int> ParseDecimal(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

LevelTables Tables() {
  InitGame* root = InitGame::Instance.get();
  return root ? root->levelTables() : LevelTables{};
}
}  // namespace

float GetSizeForCamera(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return Constants::MIN_FOR_CAMERA;
  float x = kVisibleHalfWidth / (static_cast<float>(screenWidth) / static_cast<float>(screenHeight));
  return x < Constants::MIN_FOR_CAMERA ? Constants::MIN_FOR_CAMERA : std::min(x, Constants::MAX_FOR_CAMERA);
}

float GetSizeForCamera() {
  const auto& app = Engine().app();
  return GetSizeForCamera(app.screenWidth(), app.screenHeight());
}

LevelTables CountLevels(const std::vector<engine::SceneEntry>& scenes) {
  LevelTables t;
  for (const auto& scene : scenes) {
    std::string_view path = scene.buildPath;
    if (path.starts_with(kRoomLevelFolder)) {
      std::string name = std::filesystem::path(path.substr(kRoomLevelFolder.size())).stem().string();
      auto dash = name.find('-');
      if (dash == std::string::npos || name.find('-', dash + 1) != std::string::npos) continue;
      auto room = ParseDecimal(std::string_view(name).substr(0, dash));
      auto level = ParseDecimal(std::string_view(name).substr(dash + 1));
      if (!room || !level) {
        engine::log::Error("level scene \"{}\" is not named room-level; it is not counted", path);
        continue;
      }
      auto [it, added] = t.roomsWithLevelCount.emplace(*room, *level);
      if (!added) it->second = std::max(it->second, *level);
      ++t.cannonLevelCount;
    } else if (path.starts_with(kEliminatorPrefix)) {
      ++t.eliminatorLevelCount;
    }
  }
  return t;
}

bool CheckStateLevelsOfRoom(const std::string& pRoom, LevelState pLevelState) {
  auto room = ParseDecimal(pRoom);
  LevelTables tables = Tables();
  int count = 1;
  if (room) {
    auto it = tables.roomsWithLevelCount.find(*room);
    if (it != tables.roomsWithLevelCount.end()) count = it->second;
  }
  if (count <= 0) return true;
  auto& store = Store();
  for (int level = 1; level <= count; ++level) {
    // A room that is not a number has no level keys, so it cannot pass.
    const std::string key = Constants::LevelKey(room.value_or(0), level);
    if (!room || !store.HasKey(key) || store.GetInt(key) < static_cast<int>(pLevelState)) return false;
  }
  return true;
}

std::pair<int, int> HowMuchScullsAndPechatsEarned() {
  int skulls = 0, medals = 0;
  auto& store = Store();
  for (const auto& [room, count] : Tables().roomsWithLevelCount) {
    if (room > Constants::lastCannonRoom) continue;
    for (int level = 1; level <= count; ++level) {
      int state = store.GetInt(Constants::LevelKey(room, level));
      if (state == static_cast<int>(LevelState::PASSED_1)) skulls += 1;
      if (state == static_cast<int>(LevelState::PASSED_2)) skulls += 2;
      if (state >= static_cast<int>(LevelState::PASSED_3)) skulls += 3;
      if (state == static_cast<int>(LevelState::PASSED_4)) medals += 1;
    }
  }
  engine::log::Info("Total sculls earned: {}", skulls);
  return {skulls, medals};
}

int PassedEliminatorLevels() {
  int passed = 0;
  auto& store = Store();
  for (int n = 1; n <= Tables().eliminatorLevelCount; ++n) {
    if (store.GetInt(Constants::EliminatorLevelKey(n)) > static_cast<int>(LevelState::OPENED)) ++passed;
  }
  return passed;
}

std::pair<int, std::string> GetPlainLevelNumber(std::string_view name) {
  if (name.starts_with("E")) return {ParseDecimal(name.substr(1)).value_or(0), "puzzle"};
  auto dash = name.find('-');
  if (dash != std::string_view::npos) {
    int room = ParseDecimal(name.substr(0, dash)).value_or(0);
    int level = ParseDecimal(name.substr(dash + 1)).value_or(0);
    return {(room - 1) * 20 + level, "cannon"};
  }
  return {0, "nolevel"};
}

std::pair<int, std::string> GetPlainLevelNumberCurrentScene() {
  return GetPlainLevelNumber(Scenes().activeSceneName());
}

bool IsCommonLevelExists(int room, int level) {
  return Scenes().Exists(std::to_string(room) + "-" + std::to_string(level));
}

bool IsEliminatorLevelExists(int level) { return Scenes().Exists("E" + std::to_string(level)); }

std::string getNumOfThis() {
  auto& store = Store();
  if (!store.HasKey(Constants::HASH_DEVICE_KEY)) {
    store.SetString(Constants::HASH_DEVICE_KEY, engine::NewGuid());
    store.Save();
  }
  return store.GetString(Constants::HASH_DEVICE_KEY);
}

}  // namespace game::Utils
