#pragma once
// A copy of the game's content whose build has the real start-up and menu scenes and, as its only levels, fixture
// scenes from tests/fixtures/levels under level names ("open_monster" played as "1-1"), with no recordings.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/test_files.h"

namespace levels_test {

inline void WriteFixtureContent(const std::filesystem::path& into,
                                const std::vector<std::pair<std::string, std::string>>& fixtureAsLevel) {
  namespace fs = std::filesystem;
  fs::copy(GRUMBLENOOK_CONTENT_DIR, into, fs::copy_options::recursive);
  fs::remove_all(into / "replays");
  fs::create_directories(into / "replays");
  nlohmann::json project;
  {
    std::ifstream in(into / "project.json");
    in >> project;
  }
  nlohmann::json scenes = nlohmann::json::array();
  for (const auto& path : project["scenes"])
    if (fs::path(path.get<std::string>()).filename().string().front() == '_') scenes.push_back(path);
  for (const auto& [fixture, level] : fixtureAsLevel) {
    fs::copy_file(fs::path(GRUMBLENOOK_FIXTURES_DIR) / "levels" / (fixture + ".json"),
                  into / "scenes" / (level + ".json"), fs::copy_options::overwrite_existing);
    scenes.push_back("scenes/" + level + ".json");
  }
  project["scenes"] = scenes;
  testing_support::WriteBytes(into / "project.json", project.dump(2));
}

}  // namespace levels_test
