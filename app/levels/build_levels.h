#pragma once
// The room levels of a build: the scenes of the content folder's project.json named "<room>-<level>" (both whole
// numbers, as the game's level tables count them), in room and level order, and what a level's file puts in it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levels {

struct LevelScene {
  std::string name;  // "1-4"
  int room = 0, number = 0;
  std::filesystem::path file;  // the scene file
};

// Throws engine::ContentError naming project.json when it cannot be read.
std::vector<LevelScene> BuildLevels(const std::filesystem::path& contentDir);
const LevelScene* FindLevel(const std::vector<LevelScene>& levels, const std::string& name);
// "1-1, 1-2, ..., 1-12", for messages.
std::string LevelNames(const std::vector<LevelScene>& levels);

// The object templates a scene file places (at any depth, without looking into the templates), sorted and
// without repeats. Throws engine::ContentError naming the file when it cannot be read.
std::vector<std::string> PlacedTemplates(const std::filesystem::path& sceneFile);

}  // namespace levels
