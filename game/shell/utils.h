#pragma once
// The shell's static helpers: the camera-size rule, the level tables counted from the build's scene list, and the
// progress questions asked of the save store (skulls earned, rooms finished, Eliminator levels passed).
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/project.h"
#include "game/shell/game_enums.h"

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

}  // namespace Utils
}  // namespace game
