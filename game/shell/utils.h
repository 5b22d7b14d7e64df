#pragma once
// The shell's static helpers: the camera-size rule, the level tables counted from the build's scene list, and the
// progress questions asked of the save store (skulls earned, rooms finished, Eliminator levels passed).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/project.h"
#include "game/shell/game_enums.h"

namespace engine {
struct Sprite;
}

namespace game {

// For each room its number of levels (the highest level number found), and the counts of both kinds of level.
struct LevelTables {
  std::map<int, int> roomsWithLevelCount;
  int cannonLevelCount = 0;
  int eliminatorLevelCount = 0;
};

namespace Utils {

// The game camera's orthographic size for a screen: a visible half-width of 8.195556 units, kept between
// MIN_FOR_CAMERA and MAX_FOR_CAMERA.
float GetSizeForCamera(int screenWidth, int screenHeight);
float GetSizeForCamera();  // for the current screen

// Counts room levels ("Assets/scenes/<room>-<level>.*") and Eliminator levels ("Assets/scenesEliminator/E*").
LevelTables CountLevels(const std::vector<engine::SceneEntry>& scenes);

// Every level of the room (given as text) has at least the state. A room missing from the tables, or text that is
// not a number, counts as one level.
bool CheckStateLevelsOfRoom(const std::string& pRoom, LevelState pLevelState);
// (skulls, medals) over every room level of rooms 1..7.
std::pair<int, int> HowMuchScullsAndPechatsEarned();
int PassedEliminatorLevels();
// (plain level number, "cannon" | "puzzle" | "nolevel") for a scene name.
std::pair<int, std::string> GetPlainLevelNumber(std::string_view levelSceneName);
std::pair<int, std::string> GetPlainLevelNumberCurrentScene();
bool IsCommonLevelExists(int room, int level);
bool IsEliminatorLevelExists(int level);
// The device identifier: made (a GUID) and saved on first use.
std::string getNumOfThis();

// ---- Pictures loaded from PNG files at run time ----
// The streaming-assets folder of this desktop build is the run's content folder, then the build's generated folder
// (where the content build writes rasterised pictures), looked up in that order like every other resource. Phones
// that keep the folder inside their package fetch the file first; a desktop file is opened where it is.

// The file for picture pName (a path inside the folder, without ".png"; a leading "/" is allowed): the first of
// content/pName.png and generated/pName.png that exists, else the content one (which does not exist). Empty, with
// an error logged, for a name that would leave the folder ("..", a backslash) or when no engine runs.
std::filesystem::path GetPathForLoadFromFile(std::string_view pName);
// A new sprite of the width x height texels at the bottom-left of picture pName (the whole picture when it has that
// size), pivot in the middle, 100 texels per unit, its texture named after pName's last component; nothing, and
// nothing logged, when there is no such file. A file that is not a readable PNG, or is smaller than asked, logs an
// error naming it and gives nothing. Every call reads the file anew: large pictures are not kept by a cache.
std::shared_ptr<const engine::Sprite> GetSpriteFromPng(std::string_view pName, int width, int height);

}  // namespace Utils
}  // namespace game
