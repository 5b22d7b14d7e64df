/*
 * Turns the build's scene list into level tables, reads the player's progress from the save store,
 * and makes sprites from PNG files. The progress questions fetch the LevelTables from the root
 * InitGame object through Tables(), then look up one store key per level, so before that object
 * exists they work on empty tables. CountLevels needs nothing but its argument. A picture request
 * goes from GetSpriteFromPng to GetPathForLoadFromFile, which checks the name and picks the
 * folder; a refused name or an unreadable file ends in a null sprite.
 */
#include "game/shell/utils.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "game/shell/services.h"

namespace game::Utils {

namespace {
// Half the visible width in world units. Divided by the aspect ratio it gives half the visible
// height, which is what an orthographic size measures.
constexpr float kVisibleHalfWidth = 8.195556f;
// The closing slash keeps the two folders apart: without it "Assets/scenesEliminator/E1" would
// match this prefix too, and CountLevels tests this one first.
constexpr std::string_view kRoomLevelFolder = "Assets/scenes/";
constexpr std::string_view kEliminatorPrefix = "Assets/scenesEliminator/E";

// A whole decimal number and nothing else.
std::optional<int> ParseDecimal(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  // from_chars takes a leading minus but no plus sign or spaces, and reports a number too big for
  // int as an error. Comparing end with the end of the text refuses trailing characters: "12a"
  // gives nothing, "012" gives 12.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Hands out a copy. With no root object it is empty, so callers find no rooms and an Eliminator
// count of 0.
LevelTables Tables() {
  InitGame* root = InitGame::Instance.get();
  return root ? root->levelTables() : LevelTables{};
}
}  // namespace

float GetSizeForCamera(int screenWidth, int screenHeight) {
  // Guards the divisions below: a zero height would be a divisor itself, and a zero width would
  // make the ratio zero.
  if (screenWidth <= 0 || screenHeight <= 0) return Constants::MIN_FOR_CAMERA;
  // The casts keep the ratio fractional. For 1920x1080 it is 1.7778 and x is about 4.61; for
  // 1024x768 it is 1.3333 and x is about 6.15, both before the limits apply.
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
      // stem() drops folders and extension, so "Assets/scenes/2-5.json" gives "2-5".
      std::string name = std::filesystem::path(path.substr(kRoomLevelFolder.size())).stem().string();
      auto dash = name.find('-');
      // Names with no dash or several dashes are passed over in silence; one dash with something
      // else than a number beside it, such as "2-x", is logged below.
      if (dash == std::string::npos || name.find('-', dash + 1) != std::string::npos) continue;
      auto room = ParseDecimal(std::string_view(name).substr(0, dash));
      auto level = ParseDecimal(std::string_view(name).substr(dash + 1));
      if (!room || !level) {
        engine::log::Error("level scene \"{}\" is not named room-level; it is not counted", path);
        continue;
      }
      // The map keeps the highest level number while cannonLevelCount counts scenes. With just 1-1
      // and 1-3, room 1 gets 3 and the count is 2, so loops up to the map's value also ask about
      // 1-2.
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
    // HasKey is asked before GetInt so that a level with no stored state fails, whatever state is
    // wanted.
    if (!room || !store.HasKey(key) || store.GetInt(key) < static_cast<int>(pLevelState)) return false;
  }
  return true;
}

std::pair<int, int> HowMuchScullsAndPechatsEarned() {
  int skulls = 0, medals = 0;
  auto& store = Store();
  // The loop binds to a member of the returned temporary, which keeps the whole table alive until
  // the loop ends. Reaching the map through a function that returns a reference would lose that.
  for (const auto& [room, count] : Tables().roomsWithLevelCount) {
    if (room > Constants::lastCannonRoom) continue;
    for (int level = 1; level <= count; ++level) {
      int state = store.GetInt(Constants::LevelKey(room, level));
      if (state == static_cast<int>(LevelState::PASSED_1)) skulls += 1;
      if (state == static_cast<int>(LevelState::PASSED_2)) skulls += 2;
      // A level at PASSED_4 meets this test and the next, so it gives three skulls and a medal.
      // Levels at PASSED_1, PASSED_3 and PASSED_4 together give 7 skulls and 1 medal.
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
  // Tested before the dash, so a name starting with E is a puzzle whatever follows, with number 0
  // when the rest is not a number.
  if (name.starts_with("E")) return {ParseDecimal(name.substr(1)).value_or(0), "puzzle"};
  auto dash = name.find('-');
  if (dash != std::string_view::npos) {
    int room = ParseDecimal(name.substr(0, dash)).value_or(0);
    int level = ParseDecimal(name.substr(dash + 1)).value_or(0);
    // Each room takes a block of 20 numbers: "1-20" gives 20, "2-1" gives 21 and "3-5" gives 45.
    // The numbers stay distinct while no room goes above level 20.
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

bool IsEliminatorLevelExists(int level) {
  return Scenes().Exists("E" + std::to_string(level));
}

std::string getNumOfThis() {
  auto& store = Store();
  if (!store.HasKey(Constants::HASH_DEVICE_KEY)) {
    store.SetString(Constants::HASH_DEVICE_KEY, engine::NewGuid());
    store.Save();
  }
  return store.GetString(Constants::HASH_DEVICE_KEY);
}

// ---- Pictures loaded from PNG files at run time ----

namespace {

// A picture name must stay inside the folder: ".." or a backslash (a separator on other systems) would not.
bool IsSafePictureName(std::string_view name) {
  if (name.empty() || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
    if (name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..")
      return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

std::filesystem::path GetPathForLoadFromFile(std::string_view pName) {
  // Joining a path that starts with a slash would replace the content root instead of extending
  // it, so the slashes go first. A name made of slashes alone ends up empty and is refused below.
  while (!pName.empty() && pName.front() == '/')
    pName.remove_prefix(1);
  if (!IsSafePictureName(pName)) {
    engine::log::Error("picture \"{}\": a picture name must stay inside the content folder", pName);
    return {};
  }
  if (!engine::Engine::exists()) {
    engine::log::Error("picture \"{}\": no engine runs, so there is no content folder to look in", pName);
    return {};
  }
  const engine::Resources& resources = Engine().resources();
  const std::filesystem::path relative = std::string(pName) + ".png";
  const std::filesystem::path inContent = resources.contentRoot() / relative;
  std::error_code ec;
  // The error_code form does not throw: a file that cannot be examined counts as not found.
  if (std::filesystem::is_regular_file(inContent, ec)) return inContent;
  if (resources.generatedRoot()) {
    std::filesystem::path inGenerated = *resources.generatedRoot() / relative;
    if (std::filesystem::is_regular_file(inGenerated, ec)) return inGenerated;
  }
  return inContent;
}

engine::SpriteRef GetSpriteFromPng(std::string_view pName, int width, int height) {
  const std::filesystem::path file = GetPathForLoadFromFile(pName);
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  if (width <= 0 || height <= 0) {
    engine::log::Error("picture {}: asked for {}x{} texels; both must be above 0", file.string(), width, height);
    return nullptr;
  }
  std::string error;
  const std::string name = std::filesystem::path(std::string(pName)).filename().string();
  std::shared_ptr<engine::Texture> texture = engine::Texture::LoadPng(file, name, &error);
  if (!texture) {
    engine::log::Error("picture: {}", error);
    return nullptr;
  }
  // A region outside the picture would draw texels that are not there.
  if (texture->width() < width || texture->height() < height) {
    engine::log::Error("picture {}: is {}x{} texels, smaller than the {}x{} asked for", file.string(),
                       texture->width(), texture->height(), width, height);
    return nullptr;
  }
  // The region is counted from the picture's bottom-left corner, as the game's pictures are laid out; texel rows run
  // from the top, so a larger picture gives its lower-left width x height.
  const engine::RectI region{0, texture->height() - height, width, height};
  // The texture is moved away here, so its size has to be read beforehand. For a picture 512
  // texels high and a height of 256, the region starts at row 512 - 256 = 256, the lower half.
  return engine::Sprite::Create(std::move(texture), region, {0.5f, 0.5f}, 100.0f, name);
}

}  // namespace game::Utils
